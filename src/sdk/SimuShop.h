#pragma once
// The simulated exchange shop: gift cards of every brand in their shop groups, with prices in
// cash, face values, requirements, stock and cards whose last exchange is still being reviewed.
// Stock is kept in the SDK layer's store ("Simu_shopStock_" + item id), so an exchange made in
// the simulator still counts after a restart. The new-player cards share one stock: taking any
// of them takes all of them.
#include <string>
#include <vector>

#include "sdk/SDKRecords.h"

namespace Vuxa::SimuShop {

inline constexpr const char* kStockKeyPrefix = "Simu_shopStock_";

// The groups as they stand, in catalogue order (unsorted, as a back-end would send them).
std::vector<BaseShopGroup> Groups();
// The shop answer: {"code":0,"data":[groups]}.
std::string Document();
// Books one exchange of `itemId`: false, and nothing changes, when the item is unknown, reviewing
// or has no exchange left.
bool TakeStock(const std::string& itemId);
// Exchanges left of `itemId`; -1 when the shop has no such item.
int Stock(const std::string& itemId);
// Every item back to its opening stock.
void ResetStock();

}  // namespace Vuxa::SimuShop
