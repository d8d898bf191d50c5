#pragma once
// The simulator's cash-out desk: withdrawals, their history, verification codes and the
// PayPal-card tasks, kept in the simulator's store so that they survive restarts.
//
// An exchange of a gift card of the fixed shop costs its first consume in simulated cash
// ("Simu_increaseProperty"); one of a PayPal-card task costs the task's reward in the simulated
// PayPal-card balance ("Simu_ppCoin"). The answer code follows the address: no "@" gives 403; a
// local part starting with "limit" gives 402, as does a balance that does not cover the cost or an
// unknown item; one starting with "wrongcode" gives 404, as does a verification code when none was
// sent or one that is not four to eight digits (the simulated mail cannot be read, so any such
// code passes, once); anything else 0. Every accepted exchange joins the item's history as
// "Redeeming" and settles a minute of real time later (or after the set settle time): as
// "Success", or for one in five (or the set share) as "Failed" (half of those with an explanation
// of their own), which pays the cost back.
// Addresses and codes are not kept.
#include <cstdint>
#include <string>

#include "sdk/SDKSimulator.h"

namespace Vuxa::SimuExchange {

inline constexpr const char* kHistoryKey = "Simu_exchangeHistory";
inline constexpr const char* kPPCoinKey = "Simu_ppCoin";
// Milliseconds an exchange stays "Redeeming" unless set otherwise.
inline constexpr int64_t kSettleMs = 60'000;
// The time an exchange stays "Redeeming", in seconds of real time (0 to a day; others are ignored).
void SetSettleSeconds(double seconds);
int64_t SettleMs();
// The share of exchanges that fail, in percent (0 to 100; others are ignored).
inline constexpr int kFailPercent = 20;
void SetFailPercent(int percent);
int FailPercent();
// The explanation a failed exchange carries when it has one.
inline constexpr const char* kFailedTips =
    "The gift card could not be sent to this address. Please check it and try again.";

// Answer data texts.
std::string Exchange(const std::string& account, const std::string& taskId, const std::string& captcha);
std::string ExchangeList(const std::string& taskId);
std::string SendCaptcha(const std::string& account);
// The simulated PayPal-card tasks: records of the registered type (from `f`) with the fixed
// tasks' ids, order, rewards and requirements, their state following their history; none
// without a factory.
std::string TaskList(const SDKSimulator::SimulateATaskFunc& f);

// Exchanges kept in the history, all items together.
int HistoryLength();
// The history's exchanges by state, those whose time is over settled first.
struct StatusCounts {
  int redeeming = 0;
  int success = 0;
  int failed = 0;
};
StatusCounts CountStatuses();
// Forgets that a verification code was sent (tests).
void ResetCaptcha();

}  // namespace Vuxa::SimuExchange
