/*
 * Turns an item's condition list into a key-to-target map and measures the player against it,
 * walking the fixed key table so that progress lines come out in display order. The overloads that
 * take a record hold the rules; the shorter ones fetch the record, and the level where needed,
 * from PlayerSource and delegate. The affordability check looks at the coin balance and the item's
 * own exchange state instead of the conditions.
 */
#include "sdk/ExtendBaseShopItem.h"

#include "engine/Log.h"
#include "sdk/PlayerSource.h"

namespace Vuxa {
namespace {

// Any key besides the two tested here reads usePropNum, so a key added to kShopConditionKeys needs
// its own branch.
int PlayerValue(std::string_view key, const UserInfo& user, int level) {
  if (key == "onlineDayNum") return user.onlineDayNum;
  if (key == "userLevel") return level;
  return user.usePropNum;
}

std::shared_ptr<UserInfo> RequireUser(const char* rule) {
  auto user = PlayerSource::CurrentUser();
  if (!user)
    engine::log::Error(std::string("shop rule ") + rule + " needs the SDK account record, which has not arrived");
  return user;
}

}  // namespace

std::map<std::string, int> ExtendBaseShopItem::_Change2Dict(const std::vector<ConditionItem>& itemList) {
  std::map<std::string, int> dict;
  // emplace leaves an existing key alone; assigning by index would let the last duplicate win.
  for (const auto& c : itemList) dict.emplace(c.key, c.value);
  return dict;
}

int ExtendBaseShopItem::GetOrDefault(const std::map<std::string, int>* dictionary, const std::string& key,
                                     int defaultValue) {
  if (!dictionary) return defaultValue;
  auto it = dictionary->find(key);
  return it == dictionary->end() ? defaultValue : it->second;
}

std::vector<ProgEnt> ExtendBaseShopItem::GetProgress(const BaseShopItem& shopItem, const UserInfo& user, int level) {
  auto dict = _Change2Dict(shopItem.conditions);
  std::vector<ProgEnt> lines;
  for (const auto& k : kShopConditionKeys) {
    auto it = dict.find(std::string(k.key));
    if (it == dict.end()) continue;
    lines.emplace_back(std::string(k.label), PlayerValue(k.key, user, level), it->second);
  }
  return lines;
}

bool ExtendBaseShopItem::CanRedeem(const BaseShopItem& shopItem, const UserInfo& user, int level) {
  if (shopItem.reviewing) return false;
  auto dict = _Change2Dict(shopItem.conditions);
  // A key the item does not list gets target 0, which any non-negative value meets. With a
  // userLevel target of 5, level 4 fails and level 5 passes.
  for (const auto& k : kShopConditionKeys)
    if (PlayerValue(k.key, user, level) < GetOrDefault(&dict, std::string(k.key), 0)) return false;
  return true;
}

bool ExtendBaseShopItem::CanBuy(const std::vector<BaseShopGroup>& shopGroupList, const UserInfo& user) {
  for (const auto& group : shopGroupList)
    for (const auto& item : group.taskList) {
      // front() below needs at least one element.
      if (item.consumes.empty()) continue;
      if (item.CanExchange(group.taskList) && !item.reviewing && user.cashCoin >= item.consumes.front().value)
        return true;
    }
  return false;
}

std::vector<ProgEnt> ExtendBaseShopItem::GetProgress(const BaseShopItem& shopItem) {
  auto user = RequireUser("GetProgress");
  // An empty record stands in for a missing one, so the lines still appear with their targets.
  return GetProgress(shopItem, user ? *user : UserInfo{}, PlayerSource::CurrentLevel());
}

bool ExtendBaseShopItem::CanRedeem(const BaseShopItem& shopItem) {
  auto user = RequireUser("CanRedeem");
  return user && CanRedeem(shopItem, *user, PlayerSource::CurrentLevel());
}

bool ExtendBaseShopItem::CanBuy(const std::vector<BaseShopGroup>& shopGroupList) {
  auto user = RequireUser("CanBuy");
  return user && CanBuy(shopGroupList, *user);
}

}  // namespace Vuxa
