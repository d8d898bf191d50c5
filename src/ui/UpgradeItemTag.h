#pragma once
// A tab of the upgrade panel: shows its tag's name and switches the panel to that tag when tapped.
// Controls: the Button on its object, "imgBG", "imgTip" (hidden), "txtTitle". The panel makes no
// tabs while it has a single tag.
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UpgradeItem.h"

class TagButton : public engine::Component {
  ZR_COMPONENT(TagButton)
 public:
  static constexpr const char* kSelectedBG = "FFFFFF";
  static constexpr const char* kNormalBG = "E3E3E3";
  static constexpr const char* kSelectedTitle = "5E5D72";
  static constexpr const char* kNormalTitle = "ABABAB";

  TagType tagType = TagType::PARK;
  engine::Weak<engine::Button> button;
  engine::Weak<engine::Image> imgBG;
  engine::Weak<engine::GameObject> imgTip;
  engine::Weak<engine::Text> txtTitle;

  void Awake() override;
  void OnDestroy() override;
  // Colours for the panel's selected tag.
  void Refresh(TagType selected);
  void OnClick();
};
