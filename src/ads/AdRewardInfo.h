#pragma once
// One timed offer: Ready → Show (offered) → InUse (a 30 s boost after a watched ad) → Cooling (1 s)
// → Ready; Show → Cooling when the offer runs out unpressed; Show → Ready when withdrawn. While
// `inWatching` is set (the player pressed the offer and its ad runs) the record stands still.
#include "ads/AdRewardTypes.h"

class AdRewardMgr;

class AdRewardInfo {
 public:
  static constexpr float kBoostTime = 30;
  static constexpr float kCoolingTime = 1;

  AdRewardInfo(AdRewardType type, AdRewardMgr* owner) : type(type), owner_(owner) {}

  AdRewardType type;
  float curTime = 0;      // boost left while InUse
  float showTime = 0;     // how long the offer button still stays while Show
  float coolingTime = 0;  // cooling left while Cooling
  AdState state = AdState::Ready;
  bool inWatching = false;

  // One step of `delta` seconds.
  void m_update(float delta);
  // From Ready: offers the record (sends `ShowADBtn`).
  void Show();
  // The offer's ad was watched: from Show, the boost starts.
  void StartRewardTime();
  // From Show: withdraws the offer; the record is Ready again at once.
  void Reset();
  // Starts (true) or ends (false) the boost's multiplier.
  void GetReward(bool open);

 private:
  void ToCooling();
  AdRewardMgr* owner_;
};
