#pragma once
// The train upgrades of one city. Levels live only in the store ("<city>_<type>", default 1), each
// clamped to 1…its maximum when read. The place of a level in the store is kept while the store's
// keys are unchanged (PrefStore::KeysVersion), a cost while its level and city are.
#include <array>
#include <cstdint>
#include <string>

#include "economy/KeptLevel.h"
#include "economy/UpgradeType.h"
#include "engine/PrefStore.h"
#include "framework/BigNumber.h"

class UpgradeInfo {
 public:
  explicit UpgradeInfo(int sceneID) : sceneID(sceneID) {}

  int sceneID;

  int GetLv(UpgradeType type) const;
  // Price of the next level.
  BigNumber GetCost(UpgradeType type) const;
  // What GetCost gives while the stored level of `type` is `level`.
  BigNumber CostAt(UpgradeType type, int level) const;
  // The smallest of the three costs; on a tie the earlier type.
  BigNumber GetMinCost() const;
  bool IsMax(UpgradeType type) const;
  // Text of the value now in effect: `Train` cars, `Speed` seconds per round, `Price` empty.
  std::string GetValue(UpgradeType type, int extra = 0) const;
  static std::string GetCount(UpgradeType type, int level);
  // Ticket price including the ornament and facility ticket bonuses of the city.
  BigNumber GetPriceValue() const;
  // Buys one level; the caller has checked gold and the maximum.
  void LvUp(UpgradeType type);

  // Numeric forms of `GetValue(Train, 0)` and `GetValue(Speed, 0)` for the simulation.
  int GetCarCount() const;
  float GetRoundTime() const;

  std::string LevelKey(UpgradeType type) const;
  // The cost curve before the city factor: L steps of d = b + m * d in single precision.
  static int64_t LevelCost(UpgradeType type, int level);
  // The ticket price before bonuses and city factor at a `Price` level.
  static int64_t TicketBase(int level);

 private:
  BigNumber WorkOutCost(UpgradeType type, int level) const;
  mutable std::array<KeptLevel, 3> known_;
};
