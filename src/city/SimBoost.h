#pragma once
// The tap boost shared by the train, passenger and departure managers: every press gives 0.5 s in
// which the current city steps twice per fixed step (the "Speed x2" offer does the same while it
// runs). Every city steps once per fixed step; locked cities' groups do nothing in their step.
#include <map>
#include <memory>

#include "city/SceneMgr.h"
#include "economy/IAdRewards.h"

class SimBoost {
 public:
  float curTime = 0;     // boost time left
  float maxTime = 0.5f;  // what one press gives
  bool doubleTimes = false;
  bool addSpeed = false;  // the current city was boosted in the last step

  void Press() {
    doubleTimes = true;
    curTime = maxTime;
  }

  // `dic`: the groups by city id, in id order (a map of them, or a flat list of id and group).
  template <class Dic>
  void StepAll(const Dic& dic, float stepTime) {
    if (curTime > 0) {
      curTime -= stepTime;
      if (curTime <= 0) doubleTimes = false;
    }
    for (const auto& [id, group] : dic) {
      group->Update();
      if (SceneMgr::Instance().IsThisScene(id)) {
        addSpeed = AdRewards::Get().SpeedMultiple() >= 2 || doubleTimes;
        if (addSpeed) group->Update();
      }
    }
  }
};
