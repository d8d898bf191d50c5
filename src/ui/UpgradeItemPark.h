#pragma once
// A button of the upgrade panel that buys one level of a train upgrade of the current city.
// Besides the base controls it has "imgBG/imgCanUp", the marker shown while the level can be bought.
#include <optional>

#include "economy/UpgradeInfo.h"
#include "economy/UpgradeType.h"
#include "framework/BigNumber.h"
#include "ui/UpgradeItem.h"

class ParkUpgrade : public UpgradeBtn {
  ZR_COMPONENT(ParkUpgrade)
 public:
  UpgradeType type = UpgradeType::Price;
  engine::Weak<engine::GameObject> imgCanUp;

  void InitCtrl() override;
  // State from the gold and the stored level, then the texts.
  void Refresh() override;
  void OnClick() override;
  void GetDate(const UpgradeInfo& info);

  // Title key and icon sprite of a type ("PRICE"/"ticket", "SPEED"/"train", "TRAIN"/"car").
  static const char* TitleOf(UpgradeType type);
  static const char* IconOf(UpgradeType type);

 private:
  // What the button last showed. Gold changes many times a second; while they leave the level,
  // the state and the language as they were, the button already shows the right thing.
  struct Shown {
    const UpgradeInfo* info = nullptr;
    int sceneID = 0;
    int lv = 0;
    int lang = 0;
    UpgradeBtnState state = UpgradeBtnState::Lock;
    BigNumber cost;
  };
  std::optional<Shown> shown_;
};
