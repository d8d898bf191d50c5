/*
 * Turns time away from the game into gold and pays the level-up reward. Init restores the saved
 * stamp and uncollected seconds, then GetOffTime measures the absence and GatherOffTime turns it
 * into a reward at the current income rate. GetOfflineReward pays that reward and resets the
 * state. The LastTime and OffLineTime setters write through to the save, while the reward itself
 * is only held in memory.
 */
#include "economy/InComeMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "city/SceneMgr.h"
#include "economy/CityScale.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OfflineReport.h"
#include "economy/SavedTime.h"
#include "economy/UpgradeMgr.h"
#include "engine/Log.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "refdata/RefEnums.h"

void InComeMgr::Init() {
  const int64_t now = SavedTime::Now();
  // 0 is the mark of a collected reward; a time after now (the clock was set back) counts as now.
  m_lastTime = SavedTime::Read(LAST_TIME_KEY, 0, now, now);
  m_offlineTime = SavedTime::Read(OFFLINE_TIME_KEY, 0, kMaxOfflineTime, 0);
  OfflineReport::Register();
  // Needs both values read above, and the cities and train upgrades ready, because gathering
  // computes the income at once.
  GetOffTime();
}

void InComeMgr::GetOffTime() {
  const int64_t elapsed = CountOffTime();
  // The very first start only marks that the offline clock has started.
  if (LocalSave::GetIntIn(TaskType::GameTimes, 0, std::numeric_limits<int>::max(), 0) == 0) {
    LocalSave::SetInt(TaskType::GameTimes, 1);
    return;
  }
  if (static_cast<float>(elapsed) <= offlineLimit) return;
  // m_lastTime isn't moved here, so each gathering needs a new OnQuitGame stamp; a repeated call
  // would add the same absence again.
  GatherOffTime(elapsed);
}

void InComeMgr::GatherOffTime(int64_t elapsed) {
  const BigNumber base = GetBaseOfflineIncom();
  // Without a positive rate, the uncollected seconds and the reward stay as they were.
  if (!(base.Number() > 0)) return;
  // With 7000 s uncollected and 600 s away, the sum of 7600 is cut to 7200.
  const float total = std::clamp(static_cast<float>(m_offlineTime + elapsed), 0.0f,
                                 static_cast<float>(kMaxOfflineTime));
  OffLineTime(static_cast<int64_t>(total));
  // Replaces the reward instead of adding to it, as m_offlineTime already includes the earlier
  // seconds. It must therefore follow the OffLineTime call.
  OffLineReward = base * static_cast<double>(m_offlineTime);
  engine::log::Info("offline " + std::to_string(elapsed) + " s gathered, " + std::to_string(m_offlineTime) +
                    " s uncollected, reward " + OffLineReward.ToString());
}

void InComeMgr::OnQuitGame() { LastTime(SavedTime::Now()); }

int64_t InComeMgr::CountOffTime() const { return m_lastTime != 0 ? SavedTime::Now() - m_lastTime : 0; }

bool InComeMgr::CanShow() const {
  const float elapsed = static_cast<float>(CountOffTime());
  return m_offlineTime >= 1 && offlineLimit <= elapsed;
}

void InComeMgr::GetOfflineReward(int mul) {
  CurrencyMgr::Instance().AddGold(OffLineReward * static_cast<double>(mul));
  OffLineTime(0);
  OffLineReward = BigNumber();
  // Zero means no stamp: CountOffTime then returns 0 until OnQuitGame stamps again.
  LastTime(0);
}

BigNumber InComeMgr::GetSceneIncome(int sceneID) const {
  const UpgradeInfo* upgrade = UpgradeMgr::Instance().GetUpgradeInfo(sceneID);
  if (!upgrade) {
    engine::log::Warn("no train upgrades for city " + std::to_string(sceneID) + ": its income counts as 0");
    return BigNumber();
  }
  const float lap = upgrade->GetRoundTime();
  // Written as a negated comparison so that NaN is rejected along with zero and negative laps
  // before the division.
  if (!(lap > 0)) {
    engine::log::Error("lap time " + std::to_string(lap) + " s of city " + std::to_string(sceneID) +
                       " is not positive: its income counts as 0");
    return BigNumber();
  }
  const BigNumber price = upgrade->GetPriceValue();
  // A price of 100 with 3 trains and a 60 s lap gives 5 gold per second.
  return price * static_cast<double>(upgrade->GetCarCount()) / lap;
}

BigNumber InComeMgr::GetBaseOfflineIncom() const {
  BigNumber sum;
  for (const auto& city : SceneMgr::Instance().infoList)
    if (city->IsUnlock()) sum.Add(GetSceneIncome(city->Index()));
  return sum * kOfflineRate;
}

int64_t InComeMgr::LevelUpRewardFor(int grade) {
  // Level 10 gives about 15.849, which becomes 15848 after scaling and truncation.
  const float power = std::pow(static_cast<float>(grade), 1.2f);
  return TruncToInt64(power * 1000.0f);
}

BigNumber InComeMgr::GetLevelUpReward() const {
  return BigNumber(static_cast<double>(LevelUpRewardFor(GradeMgr::Instance().CurGrade())));
}

void InComeMgr::LevelUp(int mul) {
  CurrencyMgr::Instance().AddGold(GetLevelUpReward() * static_cast<double>(mul));
  Send::SendMsg(msg::LevelUp{});
}

void InComeMgr::LastTime(int64_t value) {
  m_lastTime = value;
  SavedTime::Write(LAST_TIME_KEY, m_lastTime);
}

void InComeMgr::OffLineTime(int64_t value) {
  m_offlineTime = value;
  SavedTime::Write(OFFLINE_TIME_KEY, m_offlineTime);
}
