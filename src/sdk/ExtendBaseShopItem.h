#pragma once
// The game's rules over shop items: progress towards an item's conditions, whether it can be
// redeemed, and whether anything in the shop is affordable (the red dot of the cash entrance).
// The one-argument forms read the player from PlayerSource; without an account record they log
// an error and answer as for a player with nothing (no progress, nothing redeemable).
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SDKRecords.h"

namespace Vuxa {

struct ShopConditionKey {
  std::string_view key;
  std::string_view label;
};
// The condition keys the game knows, in display order.
inline constexpr std::array<ShopConditionKey, 3> kShopConditionKeys = {{
    {"onlineDayNum", "Active days"},
    {"userLevel", "User level"},
    {"usePropNum", "Number of using item"},
}};

class ExtendBaseShopItem {
 public:
  static std::vector<ProgEnt> GetProgress(const BaseShopItem& shopItem);
  static bool CanRedeem(const BaseShopItem& shopItem);
  static bool CanBuy(const std::vector<BaseShopGroup>& shopGroupList);

  static std::vector<ProgEnt> GetProgress(const BaseShopItem& shopItem, const UserInfo& user, int level);
  static bool CanRedeem(const BaseShopItem& shopItem, const UserInfo& user, int level);
  static bool CanBuy(const std::vector<BaseShopGroup>& shopGroupList, const UserInfo& user);

  // Condition key -> target. A key listed twice keeps its first target.
  static std::map<std::string, int> _Change2Dict(const std::vector<ConditionItem>& itemList);
  static int GetOrDefault(const std::map<std::string, int>* dictionary, const std::string& key, int defaultValue);
};

}  // namespace Vuxa
