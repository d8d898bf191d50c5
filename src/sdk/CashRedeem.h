#pragma once
// One gift card of the mall: its logo and face value, its requirements with the player's progress
// (red where not met), and the way on to the exchange (CashConfirm) and to its history
// (CashExchangeStatus), both opened with the card's taskId. Opened with [BaseShopItem, new-player
// (bool)]; an opening without a card logs and closes again. An exchange made meanwhile
// (UpdateExchangeView) closes it.
#include <array>
#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/Send.h"
#include "sdk/SDKRecords.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {

struct CardLogo {
  std::string_view cashType;
  std::string_view sprite;
  engine::Color costColour;
};

inline constexpr const char* kCardLogoAtlas = "UI/CashExchange";
inline constexpr engine::Color kCardDarkGrey{40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1};
inline constexpr std::array<CardLogo, 5> kCardLogos = {{
    {"AMAZON", "card_01", engine::Color::White()},
    {"GOOGLE", "card_02", kCardDarkGrey},
    {"PAYPAL", "card_03", kCardDarkGrey},
    {"STEAM", "card_04", engine::Color::White()},
    {"STARBUCKS", "card_05", engine::Color::White()},
}};

class CashRedeem : public BaseWindowWrapper<CashRedeem> {
 public:
  static constexpr const char* kTypeName = "Vuxa.CashRedeem";
  const char* TypeName() const override { return kTypeName; }
  static constexpr engine::Color kUnmet{250 / 255.0f, 16 / 255.0f, 0, 1};

  engine::Weak<engine::GameObject> taskItem;
  engine::Weak<engine::Image> imgLogo;
  engine::Weak<engine::Text> txtCost;
  engine::Weak<engine::Button> btnHistory;
  engine::Weak<engine::Button> btnRedeem;
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> content;
  engine::Weak<engine::GameObject> txtTipNewbee;
  std::optional<BaseShopItem> task;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnHistoryClick();
  void OnRedeemClick();
  void OnCloseClick();
  void OnUpdateExchangeView();

 private:
  void Show(const BaseShopItem& item, bool isNew);
  void AddLine(const ProgEnt& line);
  Subscriptions subs_;
};

}  // namespace Vuxa
