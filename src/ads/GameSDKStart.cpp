/*
 * Feeds the SDK facade with made-up account and task records and tracks whether it has answered
 * its start. Run hands the facade one factory for each kind of record. An account mixes values
 * kept in the SDK store, values read from the simulator and fresh draws, so only part of it stays
 * the same from call to call. Run also resets and subscribes a singleton watch, whose flag both
 * Started and the snapshot section read.
 */
#include "ads/GameSDKStart.h"

#include "economy/OnlineControl.h"
#include "economy/OnlineParams.h"
#include "engine/Random.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "framework/StateReport.h"
#include "sdk/CSExt.h"
#include "sdk/CashEntrance.h"
#include "sdk/GameSDK.h"
#include "sdk/RedemptionFeed.h"
#include "sdk/SDKSimulator.h"
#include "sdk/SimuCalendar.h"
#include "sdk/SimuExchange.h"
#include "sdk/SDK_API_Caller.h"
#include "sdk/VuxaMessages.h"
#include "sdk/WebAd.h"

namespace GameSDKStart {
namespace {

int Rand(int a, int b) { return engine::Random::Range(a, b); }

// Holds the flag behind Started(): InitSDKFinish raises it, and only Run lowers it again.
struct StartWatch : Singleton<StartWatch> {
  bool started = false;
  void OnInitSDKFinish(const Vuxa::msg::InitSDKFinish&) { started = true; }
};

void RegisterReport() {
  StateReport::AddSection("sdk", [](nlohmann::json& j) {
    // Without a live PelkoSDK the entrance counts as off, and the short circuit keeps Instance()
    // from being used.
    const bool on = Vuxa::PelkoSDK::HasInstance() && Vuxa::PelkoSDK::Instance()->showPPEntrance();
    auto user = Vuxa::GameSDK::user();
    // Counted once, before the object is built, so the three status figures come from the same
    // count.
    const Vuxa::SimuExchange::StatusCounts statuses = Vuxa::SimuExchange::CountStatuses();
    // With no account record, cash and ppCoin are null, which a reader can tell from a balance of
    // 0. Missing shop data gives 0 groups, just like an empty shop.
    j["sdk"] = {{"started", Started()},
                {"showPPEntrance", on},
                {"cash", user ? nlohmann::json(user->cashCoin) : nlohmann::json(nullptr)},
                {"shopGroups", Vuxa::GameSDK::shopData() ? Vuxa::GameSDK::shopData()->size() : 0},
                {"ppCoin", user ? nlohmann::json(user->ppCoin) : nlohmann::json(nullptr)},
                {"exchanges", Vuxa::SimuExchange::HistoryLength()},
                {"exchangeStatuses",
                 {{"redeeming", statuses.redeeming}, {"success", statuses.success}, {"failed", statuses.failed}}},
                {"pendingCalls", Vuxa::SDK_API_Caller::PendingCount()},
                {"webAd", Vuxa::WebAd::Report()}};
  });
}

}  // namespace

std::string RandUUID() { return Vuxa::CSExt::RandUUID(); }

// A value of the simulated account that is drawn once and then kept in the SDK store, so every
// refresh and every later start answers for the same account.
int KeptInt(const char* key, int lo, int hi) {
  if (Vuxa::LocalSave::HasKey(key)) {
    // The fallback lies just below the range, so it cannot be mistaken for a kept value. For
    // 100..10000 it is 99, which fails the test below, and a new value is drawn and stored. lo
    // must be above the smallest int, or lo - 1 overflows.
    const int kept = Vuxa::LocalSave::GetIntIn(key, lo, hi, lo - 1);
    if (kept >= lo) return kept;
  }
  const int drawn = Rand(lo, hi);
  Vuxa::LocalSave::SetInt(key, drawn);
  return drawn;
}

// An id that reads back empty is replaced by a fresh one, stored before it is returned so that the
// next call finds it.
std::string KeptAccountId() {
  static constexpr const char* kKey = "Simu_accountId";
  std::string id = Vuxa::LocalSave::GetString(kKey, "");
  if (id.empty()) {
    id = RandUUID();
    Vuxa::LocalSave::SetString(kKey, id);
  }
  return id;
}

// Makes a new record at each call. The counters from adVideoNum to usePropNum are drawn afresh, so
// they can change with every refresh, while the ids and ppCoin go through the store.
std::shared_ptr<Vuxa::UserInfo> SimulateUser() {
  auto u = std::make_shared<Vuxa::UserInfo>();
  u->userId = KeptInt("Simu_userId", 100, 10000);
  u->accountId = KeptAccountId();
  u->adVideoNum = Rand(1, 100);
  u->rewardAdVideoNum = Rand(1, 100);
  u->dataVer = Rand(1, 100);
  u->rewardAmount = Rand(1, 100);
  u->onlineDayNum = Rand(1, 100);
  u->usePropNum = Rand(1, 100);
  // The check-in fields agree with the simulator's calendar.
  u->isTodayCheckIn = Vuxa::SimuCalendar::TodayHasCheckIn();
  u->chekckInDays = Vuxa::SimuCalendar::CheckInDays();
  // Withdrawals in the simulator spend it, down to 0.
  u->ppCoin = KeptInt(Vuxa::SimuExchange::kPPCoinKey, 0, 100);
  u->cashCoin = Vuxa::SDKSimulator::SavedCash();
  return u;
}

// Nothing of a task is kept: each call draws a new one. rewardAmount and targetAmount are drawn
// independently, so neither limits the other.
std::shared_ptr<Vuxa::TaskItem> SimulateTask() {
  auto t = std::make_shared<Vuxa::TaskItem>();
  t->taskId = RandUUID();
  t->taskSort = Rand(1, 10);
  t->exchangeStatus = 0;
  t->rewardAmount = Rand(1, 100);
  t->targetAmount = Rand(1, 100);
  t->onlineDayNum = Rand(1, 10);
  t->gameLevel = Rand(1, 100);
  t->usePropNum = Rand(1, 100);
  return t;
}

// HasInstance is asked first, so a question before Run is answered with false without touching
// Instance().
bool Started() { return StartWatch::HasInstance() && StartWatch::Instance().started; }

void Run() {
  Vuxa::GameSDK::init<Vuxa::UserInfo, Vuxa::TaskItem, OnlineParams>([] { return SimulateUser(); },
                                                                    [] { return SimulateTask(); });
  Vuxa::PPRules::Install([] { return &OnlineControl::Instance(); });
  Vuxa::RedemptionFeed::Install([] { return OnlineControl::Instance().GetRandomRecord(); });
  auto& watch = StartWatch::Instance();
  // Cleared before registering: after a second Run, the answer to the earlier start no longer
  // counts and Started() waits for a new InitSDKFinish.
  watch.started = false;
  Vuxa::Send::RegisterMsg(&watch, &StartWatch::OnInitSDKFinish);
  RegisterReport();
}

}  // namespace GameSDKStart
