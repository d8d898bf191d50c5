/*
 * Resolves tunable timings and limits from the SDK's current parameter record, falling back to
 * constants or random draws. The record is fetched anew on each call, so a later update takes
 * effect without a restart. Timings pass through Remote and Or, which treat a missing value and
 * one of 0 or below alike. The PP tally is kept in the local save under a key per day, and both
 * the check and the booking take the day from Today.
 */
#include "economy/OnlineControl.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/BattleMgr.h"
#include "engine/Random.h"
#include "framework/LocalSave.h"
#include "sdk/GameSDK.h"

namespace {

// The member's value when present and above 0.
int Remote(const std::optional<GameControl>& c, int GameControl::*member) {
  return c && (*c).*member > 0 ? (*c).*member : 0;
}

template <class Pick>
int Or(const Pick& pick, int fallback) {
  // The local shared pointer keeps the record alive while pick reads it.
  auto p = OnlineControl::Params();
  int v = p ? pick(*p) : 0;
  return v > 0 ? v : fallback;
}

// Range excludes its upper bound, hence the + 1: Draw(15, 19) can return 19.
int Draw(int minInclusive, int maxInclusive) { return engine::Random::Range(minInclusive, maxInclusive + 1); }

// A clock set back before the first start counts as day 0.
int Today() { return std::max(BattleMgr::Instance().KeepDays(), 0); }

}  // namespace

std::shared_ptr<OnlineParams> OnlineControl::Params() { return Vuxa::GameSDK::onlineParams<OnlineParams>(); }

int OnlineControl::GetMaxDoubleTime() const {
  return Or([](const OnlineParams& p) { return Remote(p.doubleCoin, &GameControl::countDown); }, kMaxDoubleTime);
}

int OnlineControl::GetMaxDoubleTime15() const {
  return Or([](const OnlineParams& p) { return Remote(p.doubleCoin2, &GameControl::countDown); }, kMaxDoubleTime15);
}

int OnlineControl::GetBalloonDurationTime() const {
  // Fallback 0 marks "no remote value", so a random number is drawn only when one is needed.
  int v = Or([](const OnlineParams& p) { return Remote(p.balloonShow, &GameControl::duration); }, 0);
  return v > 0 ? v : Draw(15, 19);
}

int OnlineControl::GetRandomToolDurationTime() const {
  int v = Or([](const OnlineParams& p) { return Remote(p.randomTool, &GameControl::duration); }, 0);
  return v > 0 ? v : Draw(10, 11);
}

int OnlineControl::GetRandomToolCountDownTime() const {
  return Or([](const OnlineParams& p) { return Remote(p.randomTool, &GameControl::countDown); }, kRandomToolCountDown);
}

int OnlineControl::GetPPToolDurationTime() const {
  int v = Or([](const OnlineParams& p) { return Remote(p.ppTool, &GameControl::duration); }, 0);
  return v > 0 ? v : Draw(25, 34);
}

int OnlineControl::GetPPToolCountDownTime() const {
  return Or([](const OnlineParams& p) { return Remote(p.ppTool, &GameControl::countDown); }, kPPToolCountDown);
}

int OnlineControl::GetPPMaxLimit() const {
  return Or([](const OnlineParams& p) { return p.ppLimitConf ? p.ppLimitConf->withdrawAmount : 0; }, kPPMaxLimit);
}

std::string OnlineControl::GetRandomRecord() const {
  auto p = Params();
  if (!p || !p->revolvingMsg || p->revolvingMsg->empty()) return {};
  const auto& list = *p->revolvingMsg;
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

int OnlineControl::Collected(int day) {
  return LocalSave::GetIntIn(CollectKey(day), 0, std::numeric_limits<int>::max(), 0);
}

bool OnlineControl::IsPPCanCollect() const {
  const int day = Today();
  const int collected = Collected(day);
  auto p = Params();
  // No record or no limits means no daily cap.
  if (!p || !p->ppLimitConf || !p->ppLimitConf->dayLimits) return true;
  const auto& limits = *p->ppLimitConf->dayLimits;
  // Three listed limits cover days 0 to 2; from day 3 on, collecting is unlimited.
  if (static_cast<size_t>(day) >= limits.size()) return true;
  // With a limit of 54, a tally of 53 still allows a collection of any size, and 54 does not.
  return collected < limits[static_cast<size_t>(day)];
}

void OnlineControl::CollectPP(int price) {
  const int day = Today();
  // Added in 64 bits so the sum can't overflow before it is clamped to the int range for saving.
  const int64_t total = static_cast<int64_t>(Collected(day)) + price;
  LocalSave::SetInt(CollectKey(day), static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                                          std::numeric_limits<int>::max())));
}
