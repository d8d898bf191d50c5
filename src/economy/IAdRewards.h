#pragma once
// What the economy and the city ask of the ad manager (ads/AdRewardMgr, which implements it):
// its excitation trigger points, its extra ad parameters, the multipliers of the running offers
// and the step of its offer timers. Reached as AdRewards::Get().
#include <string>

#include "framework/Installed.h"

class IAdRewards {
 public:
  static constexpr const char* kInterfaceName = "IAdRewards";
  virtual ~IAdRewards() = default;

  // Asks the SDK for the reward offer of a trigger point ("trainLevelUp", "changeCountry", ...).
  virtual void TriggerExci(const std::string& point) = 0;
  // A key that travels with the next ad request only.
  virtual void AddExtraParam(const std::string& key, bool value) = 0;
  // The experience multiplier of the "Exp x2" offer, truncated to an integer.
  virtual int ExpMultiple() const = 0;
  // The gold multiplier of a fare: the income offer's multiplier × the double-gold boost.
  virtual float GoldMultiple() const = 0;
  virtual int SpeedMultiple() const = 0;
  // The offer timers' fixed step.
  virtual void Update() = 0;
};

using AdRewards = Installed<IAdRewards>;
template <>
IAdRewards& Installed<IAdRewards>::Unset();
