/*
 * Builds the shop's records from a fixed table of cards and the stock counts in the local store.
 * Groups walks the table and MakeItem turns each row into a record, reading its count as it goes,
 * so no stock is held in memory and a change shows at the next call. Document wraps the same
 * groups as an answer text. TakeStock and ResetStock are the two writers, with one store key per
 * card.
 */
#include "sdk/SimuShop.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/Log.h"
#include "framework/LocalSave.h"
#include "sdk/SDKJson.h"

namespace Vuxa::SimuShop {
namespace {

// The group and itemSort together form the card's id and so its store key. Changing either one
// leaves the saved stock behind under the old key, and the card starts again from its opening
// stock.
struct Card {
  const char* group;
  int groupSort;
  int itemSort;
  int cost;  // cash
  const char* cashType;
  int cashAmount;  // cents
  int stock;
  const char* mutexId;  // empty: none
  bool reviewing;
  // Requirements (0: not asked).
  int onlineDayNum;
  int userLevel;
  int usePropNum;
};

constexpr const char* kNewUserMutex = "newUser-mutex-1";

// Rows of one group must stand next to each other, because Groups opens a new group whenever the
// name differs from the row before. The last three numbers are the requirements in field order: 7,
// 10, 0 asks for onlineDayNum 7 and userLevel 10.
constexpr std::array<Card, 17> kCatalogue = {{
    {"newUser", 1, 1, 1, "AMAZON", 500, 1, kNewUserMutex, false, 0, 0, 0},
    {"newUser", 1, 2, 2000, "GOOGLE", 500, 1, kNewUserMutex, false, 0, 2, 0},
    {"newUser", 1, 3, 3000, "PAYPAL", 1000, 1, kNewUserMutex, false, 1, 3, 0},
    {"amazonShop", 2, 1, 5000, "AMAZON", 500, 120, "", false, 3, 0, 0},
    {"amazonShop", 2, 2, 9000, "AMAZON", 1000, 60, "", false, 7, 10, 0},
    {"amazonShop", 2, 3, 40000, "AMAZON", 5000, 8, "", false, 14, 25, 50},
    {"googleShop", 3, 1, 5000, "GOOGLE", 500, 200, "", false, 2, 0, 0},
    {"googleShop", 3, 2, 22000, "GOOGLE", 2500, 30, "", false, 0, 15, 0},
    {"paypalShop", 4, 1, 2500, "PAYPAL", 250, 300, "", false, 0, 0, 5},
    {"paypalShop", 4, 2, 10000, "PAYPAL", 1000, 80, "", false, 5, 0, 0},
    {"paypalShop", 4, 3, 24000, "PAYPAL", 2500, 20, "", true, 0, 20, 0},
    {"steamShop", 5, 1, 20000, "STEAM", 2000, 40, "", false, 0, 0, 20},
    {"steamShop", 5, 2, 48000, "STEAM", 5000, 0, "", false, 0, 30, 0},
    {"steamShop", 5, 3, 12000, "STEAM", 1025, 25, "", true, 4, 0, 0},
    {"starbucksShop", 6, 1, 4000, "STARBUCKS", 400, 150, "", false, 0, 0, 0},
    {"starbucksShop", 6, 2, 9500, "STARBUCKS", 1000, 50, "", false, 10, 0, 0},
    {"starbucksShop", 6, 3, 15000, "STARBUCKS", 1500, 35, "", false, 0, 12, 10},
}};

std::string ItemId(const Card& c) { return std::string("vuxa-simu-") + c.group + "-" + std::to_string(c.itemSort); }
std::string StockKey(const Card& c) { return kStockKeyPrefix + ItemId(c); }

int SavedStock(const Card& c) {
  // A damaged value never hands out more than the opening stock.
  return Vuxa::LocalSave::GetIntIn(StockKey(c), 0, c.stock, c.stock);
}

// The result points into the constant table, so it stays valid while the program runs; null means
// no row has this id.
const Card* Find(const std::string& itemId) {
  for (const auto& c : kCatalogue)
    if (ItemId(c) == itemId) return &c;
  return nullptr;
}

BaseShopItem MakeItem(const Card& c) {
  BaseShopItem item;
  item.taskId = ItemId(c);
  // Tests the first character, so a row without a mutex needs an empty string here, not a null
  // pointer.
  if (*c.mutexId) item.mutexId = c.mutexId;
  item.restExchangeTimes = SavedStock(c);
  item.sort = c.itemSort;
  const std::pair<const char*, int> needs[] = {
      {"onlineDayNum", c.onlineDayNum}, {"userLevel", c.userLevel}, {"usePropNum", c.usePropNum}};
  int sort = 1;
  for (const auto& [key, target] : needs) {
    // Requirements that are not asked take no number, which keeps sort free of gaps: a row with 0,
    // 15, 0 gives a single userLevel condition with sort 1.
    if (target <= 0) continue;
    ConditionItem cond;
    cond.key = key;
    cond.value = target;
    cond.sort = sort++;
    item.conditions.push_back(cond);
  }
  Item cost;
  cost.key = "cashCoin";
  cost.value = c.cost;
  cost.sort = 1;
  item.consumes.push_back(cost);
  item.cashReward.cashType = c.cashType;
  item.cashReward.cashAmount = c.cashAmount;
  item.reviewing = c.reviewing;
  return item;
}

}  // namespace

std::vector<BaseShopGroup> Groups() {
  std::vector<BaseShopGroup> groups;
  for (const auto& c : kCatalogue) {
    if (groups.empty() || groups.back().taskType != c.group) {
      BaseShopGroup g;
      g.taskType = c.group;
      g.sort = c.groupSort;
      groups.push_back(std::move(g));
    }
    groups.back().taskList.push_back(MakeItem(c));
  }
  return groups;
}

std::string Document() {
  OrderedJson doc = OrderedJson::object();
  doc["code"] = 0;
  doc["data"] = WriteValue(Groups());
  return DumpJson(doc);
}

bool TakeStock(const std::string& itemId) {
  const Card* card = Find(itemId);
  if (!card) {
    engine::log::Warn("SimuShop: no item " + itemId + " to take stock from");
    return false;
  }
  // Every refusal comes before the first write, so a false result leaves the store as it was.
  if (card->reviewing || SavedStock(*card) <= 0) return false;
  if (!*card->mutexId) {
    Vuxa::LocalSave::SetInt(StockKey(*card), SavedStock(*card) - 1);
    return true;
  }
  // The loop also meets the taken card itself, so it needs no step of its own. Mutexes are
  // compared as text within the same group, and the floor of 0 covers a partner already used up.
  const std::string_view mutex = card->mutexId;
  for (const auto& c : kCatalogue)
    if (std::string_view(c.group) == card->group && mutex == c.mutexId)
      Vuxa::LocalSave::SetInt(StockKey(c), std::max(SavedStock(c) - 1, 0));
  return true;
}

int Stock(const std::string& itemId) {
  const Card* card = Find(itemId);
  // A known card that is sold out gives 0, which keeps it apart from the -1 of an unknown id.
  return card ? SavedStock(*card) : -1;
}

void ResetStock() {
  for (const auto& c : kCatalogue) Vuxa::LocalSave::SetInt(StockKey(c), c.stock);
}

}  // namespace Vuxa::SimuShop
