#pragma once
// One button of the upgrade panel: title, icon, level line, cost, and the overlays that say whether
// it can buy now. Subclasses say what it buys (ParkUpgrade: a train upgrade of the current city).
//
// Controls (relative to the button's object): "imgBG" (what bounces on a tap), "imgBG/imgIcon",
// "imgBG/txtCost/imgCoin", "imgBG/imgCantBuy", "imgBG/txtTitle", "imgBG/txtDesc", "imgBG/txtAdd",
// "imgBG/txtCost", "imgBG/txtLv"; the Button on the object itself.
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

enum class UpgradeBtnState { Lock = 0, CantUpgrade = 1, CanUpgrade = 2, Max = 3 };
enum class TagType { PARK = 0 };
std::string_view EnumName(UpgradeBtnState s);
std::string_view EnumName(TagType t);

class UpgradeBtn : public engine::Component {
 public:
  engine::Weak<engine::Button> btnClick;
  engine::Weak<engine::Image> imgBG;
  engine::Weak<engine::Image> imgIcon;
  engine::Weak<engine::Image> imgCoin;
  engine::Weak<engine::GameObject> imgCantBuy;
  engine::Weak<engine::Text> txtTitle;
  engine::Weak<engine::Text> txtDesc;
  engine::Weak<engine::Text> txtAdd;
  engine::Weak<engine::Text> txtCost;
  engine::Weak<engine::Text> txtLv;
  TagType tagType = TagType::PARK;
  UpgradeBtnState state = UpgradeBtnState::Lock;
  engine::Vec3 scale{1, 1, 1};

  // Runs InitCtrl and InitMsg.
  void Awake() override;
  void OnDestroy() override;

  virtual void InitCtrl();
  virtual void DestroyUI() {}
  virtual void InitMsg();
  virtual void ClearMsg();
  virtual void Refresh() {}
  virtual void RefreshState(UpgradeBtnState newState);
  virtual void RefreshDate(const std::string& title, const std::string& icon, const std::string& desc,
                           const std::string& add, const std::string& coin, const std::string& unlockLv);
  // The bounce of the background.
  virtual void OnClick();

 private:
  engine::Sequence bounce_;
};
