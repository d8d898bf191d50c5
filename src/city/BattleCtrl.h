#pragma once
// The fixed-step driver of the city simulation: at every physics step it moves the trains, the
// arriving passengers, the departing passengers and the ad timers, in that order.
#include <cstdint>

#include "framework/Singleton.h"

class BattleCtrl : public SingletonMonoBehavior<BattleCtrl> {
  ZR_COMPONENT(BattleCtrl)
 public:
  static constexpr int kDevExpKey = 'g';
  static constexpr int kDevExp = 5000;

  void Awake() override;
  void FixedUpdate() override;

 private:
  uint64_t devKeyFrame_ = 0;  // the frame whose key press was handled
};
