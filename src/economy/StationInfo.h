#pragma once
// The station upgrades of one city. Levels live only in the store ("Station_<city>_<type>",
// default 1), each clamped to 1…its maximum when read. The place of a level in the store is kept
// while the store's keys are unchanged (PrefStore::KeysVersion), a cost while its level and city are.
#include <array>
#include <cstdint>
#include <string>

#include "economy/KeptLevel.h"
#include "economy/StationType.h"
#include "engine/PrefStore.h"
#include "framework/BigNumber.h"

class StationInfo {
 public:
  explicit StationInfo(int sceneID) : sceneID(sceneID) {}

  int sceneID;

  int GetLv(StationType type) const;
  // (step * (L - 1) + base) * 1000^(city id - 1).
  BigNumber GetCost(StationType type) const;
  // What GetCost gives while the stored level of `type` is `level`.
  BigNumber CostAt(StationType type, int level) const;
  bool IsMax(StationType type) const;
  int GetMax(StationType type) const;
  // Gold covers the cost and the level is below the maximum.
  bool CanLvUp(StationType type) const;
  // "L/max", e.g. "3/20".
  std::string GetProgress(StationType type) const;
  // Buys one level; the station window has checked gold and the maximum.
  void LvUp(StationType type);

  std::string LevelKey(StationType type) const;

 private:
  BigNumber WorkOutCost(StationType type, int level) const;
  mutable std::array<KeptLevel, 4> known_;
};
