/*
 * Prices and applies the train upgrades of one city and derives what they yield: car count, round
 * time and ticket price. Saved levels are read through known_, whose entries also keep the last
 * cost. LevelCost and TicketBase turn a level into a plain number, which CityScale then raises to
 * the city's range. LvUp ties these together by saving the level, charging the gold and announcing
 * the purchase.
 */
#include "economy/UpgradeInfo.h"

#include <charconv>
#include <limits>

#include "city/SceneMgr.h"
#include "economy/IAdRewards.h"
#include "economy/CityScale.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/OrnamentMgr.h"
#include "engine/PrefRead.h"
#include "engine/Prefs.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"

std::string UpgradeInfo::LevelKey(UpgradeType type) const {
  return std::to_string(sceneID) + "_" + std::string(EnumName(type));
}

int UpgradeInfo::GetLv(UpgradeType type) const {
  const auto i = static_cast<size_t>(type);
  const int max = GetUpgradeRule(type).maxLevel;
  if (i >= known_.size()) return LocalSave::GetIntIn(LevelKey(type), 1, max, 1);
  return known_[i].Read(sceneID, max, [&] { return LevelKey(type); });
}

int64_t UpgradeInfo::LevelCost(UpgradeType type, int level) {
  const UpgradeRule rule = GetUpgradeRule(type);
  int64_t d = 0;
  // Each step cuts its result to a whole number and feeds that into the next, so a closed formula
  // or double precision could give other prices. Level 1 yields the base, and level 2 the base
  // plus multiplier times base, cut.
  for (int i = 0; i < level; ++i) {
    const float product = rule.multiplier * static_cast<float>(d);
    const float sum = static_cast<float>(rule.base) + product;
    d = TruncToInt64(sum);
    if (d == std::numeric_limits<int64_t>::max()) break;  // saturated; further steps change nothing
  }
  return d;
}

BigNumber UpgradeInfo::GetCost(UpgradeType type) const { return CostAt(type, GetLv(type)); }

BigNumber UpgradeInfo::CostAt(UpgradeType type, int level) const {
  const auto i = static_cast<size_t>(type);
  if (i >= known_.size()) return WorkOutCost(type, level);
  return known_[i].Cost(level, sceneID, [&] { return WorkOutCost(type, level); });
}

BigNumber UpgradeInfo::WorkOutCost(UpgradeType type, int level) const {
  BigNumber cost = CityScale(sceneID);
  cost.Times(static_cast<double>(LevelCost(type, level)));
  return cost;
}

BigNumber UpgradeInfo::GetMinCost() const {
  BigNumber best = GetCost(kUpgradeTypes[0]);
  for (size_t i = 1; i < kUpgradeTypes.size(); ++i) {
    BigNumber c = GetCost(kUpgradeTypes[i]);
    if (c < best) best = c;
  }
  return best;
}

bool UpgradeInfo::IsMax(UpgradeType type) const { return GetLv(type) >= GetUpgradeRule(type).maxLevel; }

std::string UpgradeInfo::GetValue(UpgradeType type, int extra) const {
  // Train ignores extra, so its text always matches GetCarCount.
  const int level = type == UpgradeType::Train ? GetLv(type) : GetLv(type) + extra;
  return GetCount(type, level);
}

std::string UpgradeInfo::GetCount(UpgradeType type, int level) {
  switch (type) {
    case UpgradeType::Train: return std::to_string(level + 1);
    case UpgradeType::Speed: {
      // Level 1 gives 20 seconds and level 5 gives 18. GetRoundTime repeats this formula, so the
      // two must change together or the text will differ from the simulation.
      const float seconds = 20.0f - 0.5f * static_cast<float>(level - 1);
      char buf[32];
      // to_chars writes the shortest form, such as 18 or 19.5, and no terminating zero, so the
      // string is built up to the returned end.
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
      return ec == std::errc{} ? std::string(buf, end) : std::string();
    }
    case UpgradeType::Price: break;
  }
  return {};
}

int UpgradeInfo::GetCarCount() const { return GetLv(UpgradeType::Train) + 1; }

float UpgradeInfo::GetRoundTime() const { return 20.0f - 0.5f * static_cast<float>(GetLv(UpgradeType::Speed) - 1); }

int64_t UpgradeInfo::TicketBase(int level) {
  int64_t t = 50;
  int64_t d = 50;
  // The increment itself grows: level 1 skips the loop and gives 50, level 2 adds 55 for 105, and
  // level 3 adds 61 for 166.
  for (int j = 0; j <= level - 2; ++j) {
    d += 5 + j;
    t += d;
  }
  return t;
}

BigNumber UpgradeInfo::GetPriceValue() const {
  const float ornament = OrnamentMgr::Instance().GetOrnTypeAdd(sceneID, OrnUpgrade::Ticket);
  const float facility = FacilityMgr::Instance().GetFacTypeAdd(sceneID, FacUpgrade::Ticket);
  // The two bonuses are added and not compounded: 0.1 and 0.2 give a factor of about 1.3, not
  // 1.32.
  const float bonus = (ornament + 1.0f) + facility;
  BigNumber price = CityScale(sceneID);
  price.Times(static_cast<double>(TicketBase(GetLv(UpgradeType::Price))));
  price.Times(static_cast<double>(bonus));
  return price;
}

void UpgradeInfo::LvUp(UpgradeType type) {
  const int level = GetLv(type);
  // Read before the save below, because GetCost follows the saved level and would otherwise charge
  // for the level after this one.
  const BigNumber cost = GetCost(type);
  LocalSave::SetInt(LevelKey(type), level + 1);
  CurrencyMgr::Instance().MinGold(cost);
  Send::SendMsg(msg::Upgrade{sceneID, type});
  if (type == UpgradeType::Train) {
    // GetCarCount already sees the level saved above. Integer division then gives one road level
    // per two cars: 2 or 3 cars give 1, and 4 or 5 give 2.
    const int cars = GetCarCount();
    if (SceneInfo* city = SceneMgr::Instance().GetInfo(sceneID)) city->RefreshRoadLv((cars - 2) / 2 + 1, true);
  }
  // The level just bought is level + 1, so the purchase that reaches the maximum is the one that
  // sets this parameter.
  if (level + 1 >= GetUpgradeRule(type).maxLevel) AdRewards::Get().AddExtraParam("isSingleLevelMax", true);
  AdRewards::Get().TriggerExci("trainLevelUp");
}
