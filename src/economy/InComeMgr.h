#pragma once
// The two lump-sum gold rewards (the level-up reward and the offline reward) and the clock that
// offline earnings are measured with. Gold earned while playing does not pass through here.
//
// Going to the background or quitting stamps the time (`OnQuitGame`); a start or a return gathers
// the absence since the stamp (`GetOffTime`) when it exceeded `offlineLimit`, adding it to the
// uncollected offline seconds (at most two hours). Collecting pays the reward and clears both.
#include <cstdint>

#include "framework/BigNumber.h"
#include "framework/Singleton.h"

class InComeMgr : public Singleton<InComeMgr> {
 public:
  static constexpr const char* LAST_TIME_KEY = "LastTimeKey";
  static constexpr const char* OFFLINE_TIME_KEY = "OfflineTime";
  static constexpr int64_t kMaxOfflineTime = 7200;
  // The offline share of the income rate: the single-precision 0.05 widened to double.
  static constexpr double kOfflineRate = static_cast<double>(0.05f);

  // Reads the stamp (default: now, so a first start counts no absence) and the uncollected
  // seconds, registers the `--state-json` section, then gathers the absence.
  void Init();
  void Clear() {}

  // Measures the absence that has just ended and gathers it.
  void GetOffTime();
  // Stamps the current time as the moment the player left.
  void OnQuitGame();
  // Seconds since the stamp; 0 while there is none (after collecting).
  int64_t CountOffTime() const;
  // The offline window is due: uncollected seconds and an absence of at least `offlineLimit`.
  bool CanShow() const;
  // Pays `mul` times the offline reward and clears the offline clock.
  void GetOfflineReward(int mul);

  // Gold per second that a city's trains bring at one fare per lap: price × trains ÷ lap time.
  BigNumber GetSceneIncome(int sceneID) const;
  // The offline income per second: the unlocked cities' income times `kOfflineRate`.
  BigNumber GetBaseOfflineIncom() const;
  // The gold of the current level's level-up reward: trunc(level^1.2 × 1000) in single precision.
  BigNumber GetLevelUpReward() const;
  static int64_t LevelUpRewardFor(int grade);
  // Pays `mul` times the level-up reward, then sends `LevelUp` (the level rises after paying).
  void LevelUp(int mul);

  int64_t LastTime() const { return m_lastTime; }
  void LastTime(int64_t value);
  int64_t OffLineTime() const { return m_offlineTime; }
  void OffLineTime(int64_t value);

  BigNumber OffLineReward;
  float offlineLimit = 120.0f;

 private:
  void GatherOffTime(int64_t elapsed);

  int64_t m_lastTime = 0;
  int64_t m_offlineTime = 0;
};
