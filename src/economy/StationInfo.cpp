/*
 * Works out levels, prices and purchases for the station upgrades of one city. A level is read
 * from the local save through its entry in known_, and CostAt turns it into a price from the
 * type's StationRule and the city scale. LvUp is the one method here that writes a level, and it
 * leaves the gold and maximum checks to its caller.
 */
#include "economy/StationInfo.h"

#include <cstdint>

#include "economy/IAdRewards.h"
#include "economy/CityScale.h"
#include "economy/CurrencyMgr.h"
#include "engine/PrefRead.h"
#include "engine/Prefs.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"

std::string StationInfo::LevelKey(StationType type) const {
  return "Station_" + std::to_string(sceneID) + "_" + std::string(EnumName(type));
}

int StationInfo::GetLv(StationType type) const {
  const auto i = static_cast<size_t>(type);
  const int max = GetMax(type);
  // A value outside the enumeration has no slot in known_, so it is read straight from the save
  // instead of indexing past the array.
  if (i >= known_.size()) return LocalSave::GetIntIn(LevelKey(type), 1, max, 1);
  return known_[i].Read(sceneID, max, [&] { return LevelKey(type); });
}

BigNumber StationInfo::GetCost(StationType type) const { return CostAt(type, GetLv(type)); }

BigNumber StationInfo::CostAt(StationType type, int level) const {
  const auto i = static_cast<size_t>(type);
  if (i >= known_.size()) return WorkOutCost(type, level);
  return known_[i].Cost(level, sceneID, [&] { return WorkOutCost(type, level); });
}

BigNumber StationInfo::WorkOutCost(StationType type, int level) const {
  const StationRule rule = GetStationRule(type);
  // The level part is a 32-bit value; it wraps like one would, without undefined behaviour.
  const int32_t part = static_cast<int32_t>(static_cast<uint32_t>(rule.step) * static_cast<uint32_t>(level - 1) +
                                            static_cast<uint32_t>(rule.base));
  // BusSpeed at level 3 gives 1000 * 2 + 500 = 2500 before the city scale.
  return ScaledCost(static_cast<double>(part), sceneID);
}

int StationInfo::GetMax(StationType type) const { return GetStationRule(type).maxLevel; }

bool StationInfo::IsMax(StationType type) const { return GetLv(type) >= GetMax(type); }

bool StationInfo::CanLvUp(StationType type) const {
  // One read of the level; at the maximum the cost does not matter.
  const int lv = GetLv(type);
  if (lv >= GetMax(type)) return false;
  return CurrencyMgr::Instance().CurGold() >= CostAt(type, lv);
}

std::string StationInfo::GetProgress(StationType type) const {
  return std::to_string(GetLv(type)) + "/" + std::to_string(GetMax(type));
}

void StationInfo::LvUp(StationType type) {
  // The cost must be read before the new level is saved, because GetCost follows the saved level.
  // Read afterwards, the first BusSpeed purchase would charge 1500 instead of 500.
  const BigNumber cost = GetCost(type);
  const int level = GetLv(type);
  LocalSave::SetInt(LevelKey(type), level + 1);
  CurrencyMgr::Instance().MinGold(cost);
  Send::SendMsg(msg::StationLvUp{sceneID});
  if (level + 1 >= GetMax(type)) AdRewards::Get().AddExtraParam("isSingleLevelMax", true);
  AdRewards::Get().TriggerExci("stationLevelUp");
}
