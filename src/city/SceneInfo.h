#pragma once
// One city: its table row, the level from which it may be bought, and its saved state (bought,
// purchasable, road level, bank).
#include <string>

#include "refdata/RefScene.h"

class SceneInfo {
 public:
  static constexpr const char* UNLOCK_KEY = "SceneUnLockKey_";
  static constexpr const char* CAN_BUY_KEY = "SceneCanBuyKey_";
  static constexpr const char* ROAD_LV_KEY = "SceneRoadLvKey_";
  static constexpr const char* BANK_KEY = "SceneBankKey_";

  // The starting city (no unlock task) is stored as bought and purchasable at once.
  explicit SceneInfo(const RefScene& row);

  RefScene refScene;
  int unlockLevel = 0;
  int maxRoadLv = 5;

  // Both flags only ever turn on: a setter stores true and ignores false.
  bool IsUnlock() const { return m_isUnlock; }
  void IsUnlock(bool value);
  bool CanBuy() const { return m_canBuy; }
  void CanBuy(bool value);
  int BankCount() const { return m_bankCount; }
  void BankCount(int value);
  int RoadLv() const { return m_roadLv; }
  void RoadLv(int value);

  int Index() const { return refScene.Index; }
  // Gold covers the city's cost.
  bool CanUnlock() const;
  // Buys the city (the caller has checked gold), closes the city window and makes it current.
  void UnLock();
  // Raises the road level (ignores an unchanged level or one above `maxRoadLv`), shows the orbit
  // tip when asked, sends `NewRoad` and `RoadChange`.
  void RefreshRoadLv(int newLv, bool showTip);

  std::string Key(const char* prefix) const { return prefix + std::to_string(refScene.Index); }

 private:
  bool m_isUnlock = false;
  int m_bankCount = 0;
  bool m_canBuy = false;
  int m_roadLv = 1;
};
