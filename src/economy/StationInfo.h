#pragma once
// The station upgrades of one city. Levels live only in the store ("Station_<city>_<type>",
// default 1), each clamped to 1…its maximum when read. The place of a level in the store is kept
// while the store's keys are unchanged (PrefStore::KeysVersion), a cost while its level and city are.
#include <array>
#include <cstdint>
#include <string>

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
  // The keys of the four levels, made once per city id: the levels are read at every change of
  // the gold.
  const std::string& CachedKey(StationType type) const;
  BigNumber WorkOutCost(StationType type, int level) const;
  mutable std::array<std::string, 4> keys_;
  mutable int keysFor_ = 0;
  mutable bool keysMade_ = false;
  struct Known {
    uint64_t keys = 0;  // the store's keys version `value` was found at; 0: not looked up
    int sceneID = 0;
    const engine::PrefValue* value = nullptr;  // the stored level, or nothing
    bool costMade = false;
    int costLevel = 0;  // the level and city `cost` was worked out for
    int costScene = 0;
    BigNumber cost;
  };
  mutable std::array<Known, 4> known_;
};
