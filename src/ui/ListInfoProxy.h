#pragma once
// The shared part of a purchase list row: the controls of one copied row object, its state, and
// what a tap does in each state. The rows (cities, station upgrades, facilities, ornaments) fill
// in the texts and what buying or selecting means.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// 0: locked by the player's level; 1: available but not affordable; 2: affordable (a tap buys);
// 3: city: bought, a tap makes it current; upgrades: at the maximum; 4: city: the current one.
enum class ItemState : int { LockAndCantBuy = 0, LockAndCanBuy = 1, CanUnlock = 2, Ready = 3, Select = 4 };

class ListInfoProxy {
 public:
  // Colour of the button text by state.
  static constexpr const char* kGreyText = "808080FF";
  static constexpr const char* kWhiteText = "FFFFFFFF";

  explicit ListInfoProxy(engine::GameObject* row);
  virtual ~ListInfoProxy();
  ListInfoProxy(const ListInfoProxy&) = delete;
  ListInfoProxy& operator=(const ListInfoProxy&) = delete;

  engine::Weak<engine::GameObject> go;
  engine::Weak<engine::Image> imgBG;
  engine::Weak<engine::Image> imgIcon;
  engine::Weak<engine::Text> txtTitle;
  engine::Weak<engine::Text> txtDesc;
  engine::Weak<engine::Button> button;
  engine::Weak<engine::Text> txtCost;
  engine::Weak<engine::Text> txtBtnDesc;
  engine::Weak<engine::Image> imgCoin;
  ItemState state = ItemState::LockAndCantBuy;

  // Binds the children and makes OnClick the button's click listener.
  void InitCtrl();
  // 0 or 1: "warning"; 2: Unlock; 3: Select; 4: "click".
  virtual void OnClick();
  virtual void Unlock();  // plays "cost"
  virtual void Select();  // plays "click"

  // Title and description through the text table; cost and button text as given; icon and button
  // sprites from the "UI" atlas; the row's own sprite when `bg` is not empty. Shows the cost in
  // states 1 and 2, the button text in 0, 3 and 4, and colours them by `state`.
  void RefreshData(const std::string& title, const std::string& desc, const std::string& cost,
                   const std::string& btnDesc, const std::string& icon, const std::string& btnSprite,
                   const std::string& bg);

  // A row at its maximum offers nothing to buy: its "Max" button is grey, never the green of a buy.
  static constexpr const char* kMaxSprite = "bt_grey";
  // The button sprite of a state (a bought city's "Ready" button is yellow: `readySprite`).
  static const char* ButtonSprite(ItemState s, const char* readySprite = kMaxSprite);
  // The button text colour of a state.
  static engine::Color ButtonTextColor(ItemState s);
  // "Lv.{0}" with the level, through the text table.
  static std::string LevelText(int level);
};
