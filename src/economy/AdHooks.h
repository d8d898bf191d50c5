#pragma once
// The ad manager's side of a purchase, a city change and an experience gain: its excitation trigger
// points, its extra ad parameters and the experience multiplier of the "Exp x2" offer. The ad
// manager fills these in when it starts; until then nothing is raised and experience counts once.
#include <functional>
#include <string>

#include "framework/Singleton.h"

class AdHooks : public Singleton<AdHooks> {
 public:
  std::function<void(const std::string&)> triggerExci;
  std::function<void(const std::string&, bool)> addExtraParam;
  std::function<float()> expMultiple;
  // The fare and speed multipliers the city simulation reads, and the ad timers' step.
  std::function<float()> goldRewardMul;
  std::function<int()> doubleGold;
  std::function<int()> speedMultiple;
  std::function<void()> update;

  static void TriggerExci(const std::string& point);
  static void AddExtraParam(const std::string& key, bool value);
  // The multiplier truncated to an integer; 1 while no ad manager is attached.
  static int ExpMultiple();
  // goldRewardMul × doubleGold (the gold multiplier of a fare); 1 while no ad manager is attached.
  static float GoldMultiple();
  static int SpeedMultiple();
  // The ad manager's fixed-step update (its offer timers); nothing while none is attached.
  static void Update();
};
