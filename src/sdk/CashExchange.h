#pragma once
// The exchange mall: the gift cards of the facade's shop by shop group, under a ticker of other
// players' redemptions. Groups and cards are shown by `sort` (the facade's list is sorted in
// place); a group shows when its key is one of TITLE_TYPE and it has cards, a card when its brand
// is one of SHOP_TYPE and the window has that brand's template. A card shows its face value, the
// exchanges left and its cost in cash, or "Sold out" / "Proceeding"; pressing its cost opens
// CashRedeem with the card and whether it is a new-player card, or the tip "Not enough cash".
// Pressing the card's face opens the card's history (CashExchangeStatus), whatever its stock and
// the cash: a card the player just redeemed is often sold out or out of reach, and its history is
// how the player follows the withdrawal.
//
// Opening uses the facade's cached shop when there is one and asks the SDK otherwise; an
// UpdateExchangeView asks the SDK again (at once while open, at the next opening while closed).
// Cards the back-end got wrong (no cost, a negative cost, face value or stock, an unknown brand)
// are left out with a warning.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/Send.h"
#include "sdk/SDKRecords.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {

struct NamePair {
  std::string_view key;
  std::string_view value;
};

// Card brand (`cashType`) -> the template child of the window.
inline constexpr std::array<NamePair, 5> SHOP_TYPE = {{
    {"AMAZON", "btnExchangeItem_Amazon"},
    {"GOOGLE", "btnExchangeItem_Google"},
    {"PAYPAL", "btnExchangeItem_Paypal"},
    {"STEAM", "btnExchangeItem_Steam"},
    {"STARBUCKS", "btnExchangeItem_Starbucks"},
}};

// Shop group key (`taskType`) -> title.
inline constexpr std::array<NamePair, 6> TITLE_TYPE = {{
    {"newUser", "Novice benefits (only once)"},
    {"googleShop", "Google"},
    {"paypalShop", "Paypal"},
    {"steamShop", "Steam"},
    {"starbucksShop", "Starbucks"},
    {"amazonShop", "Amazon"},
}};

// The value of `key` in `table`, or nothing.
template <size_t N>
constexpr const std::string_view* Lookup(const std::array<NamePair, N>& table, std::string_view key) {
  for (const auto& p : table)
    if (p.key == key) return &p.value;
  return nullptr;
}

class CashExchange : public BaseWindowWrapper<CashExchange> {
 public:
  static constexpr const char* kTypeName = "Vuxa.CashExchange";
  const char* TypeName() const override { return kTypeName; }
  static constexpr float kTickerFrom = -75.0f;
  static constexpr float kTickerTo = -30.0f;
  static constexpr float kTickerMove = 2.0f;
  static constexpr float kTickerHold = 3.0f;

  engine::Weak<engine::GameObject> cashExchangeItem;
  engine::Weak<engine::GameObject> cashExchangeItemNew;
  engine::Weak<engine::GameObject> content;
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> btnStatus;
  engine::Weak<engine::Text> txtCash;
  engine::Weak<engine::Text> txtPlayer;
  std::shared_ptr<std::vector<BaseShopGroup>> shopData;

  // Whether the card can be listed at all; `why` (when given) says what is wrong with it.
  static bool Listable(const BaseShopItem& item, std::string* why = nullptr);
  // The groups with only their listable cards.
  static std::vector<BaseShopGroup> ListableGroups(const std::vector<BaseShopGroup>& groups);

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnPreClose() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnDestroy() override;

  void RefreshShopData(bool force);
  void RefreshView();
  void StartTicker();
  void StopTicker();
  void OnCloseClick();
  void OnUpdateExchangeView();

  // A card of the list as shown: its face (opens the history) and its cost button.
  struct Card {
    std::string taskId;
    engine::Weak<engine::Button> face;
    engine::Weak<engine::Button> exchange;
  };
  const std::vector<Card>& Cards() const { return cards_; }
  // The shown card of that item, or none.
  const Card* CardOf(const std::string& taskId) const;

 private:
  void MakeCard(engine::GameObject* group, const BaseShopItem& item, bool canExchange, bool isNew);
  void OnExchangeClick(const BaseShopItem& item, bool isNew);
  void OnCardClick(const std::string& taskId);

  engine::Sequence ticker_;
  std::vector<Card> cards_;
  bool stale_ = false;  // the shop changed while the window was closed
  Subscriptions subs_;  // for the window's lifetime
};

}  // namespace Vuxa
