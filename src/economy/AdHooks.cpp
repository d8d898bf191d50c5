/*
 * Each static call is forwarded to the matching callback held by the singleton; an empty callback
 * turns an action into nothing and a multiplier into 1.
 */
#include "economy/AdHooks.h"

void AdHooks::TriggerExci(const std::string& point) {
  auto& h = Instance();
  if (h.triggerExci) h.triggerExci(point);
}

void AdHooks::AddExtraParam(const std::string& key, bool value) {
  auto& h = Instance();
  if (h.addExtraParam) h.addExtraParam(key, value);
}

int AdHooks::ExpMultiple() {
  auto& h = Instance();
  return h.expMultiple ? static_cast<int>(h.expMultiple()) : 1;
}

float AdHooks::GoldMultiple() {
  auto& h = Instance();
  // Each factor falls back to 1 separately: 1.5 here with no doubleGold gives 1.5.
  const float mul = h.goldRewardMul ? h.goldRewardMul() : 1.0f;
  const int dbl = h.doubleGold ? h.doubleGold() : 1;
  return mul * static_cast<float>(dbl);
}

int AdHooks::SpeedMultiple() {
  auto& h = Instance();
  return h.speedMultiple ? h.speedMultiple() : 1;
}

void AdHooks::Update() {
  auto& h = Instance();
  if (h.update) h.update();
}
