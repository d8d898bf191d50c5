#pragma once
// The level and experience bar of the main screen: "LEVEL n" and a fill that follows the experience
// towards the next level, plus the "x2" badge that flies in while the experience boost runs.
// Controls (relative to its object): "exp_empty/exp_fill", "txtLv", "exp_empty/txtDouble".
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Messages.h"
#include "framework/Send.h"

class GradeUI : public engine::Component {
  ZR_COMPONENT(GradeUI)
 public:
  // The x2 badge starts its flight at the height of this object under the window root.
  static constexpr const char* AD_PANEL_PATH = "ingame/AdRewardPlane";

  engine::Weak<engine::Image> imgFill;
  engine::Weak<engine::Text> txtLv;
  engine::Weak<engine::GameObject> txtDouble;
  float offsetY = -1000;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void ExpChange(const msg::ExpChange&);
  void GradeChange(const msg::GradeChange&);
  void ExpFX(const msg::ExpFX&);

 private:
  void ShowLevel(int level);
  void FillTo(float value, float duration);
  // The local height of the ad-reward panel in txtDouble's parent, or txtDouble's own height.
  float AdPanelHeight() const;
  Subscriptions subs;
};
