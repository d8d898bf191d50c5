#pragma once
// The layout the level-up and offline reward windows share, under "offlineearnings": the reward
// text and title, the icon, the ad collect button (with its animator and image) that pays three
// times, and the close button that appears after 1.5 s and pays the plain reward.
#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/DelayedCloseButton.h"

class RewardPanel {
 public:
  static constexpr int kAdMultiple = 3;

  void Bind(engine::GameObject* root);

  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::Button> btnAD;
  engine::Weak<engine::Text> txtCoin;
  engine::Weak<engine::Text> txtTitle;
  engine::Weak<engine::Image> imgIcon;
  DelayedCloseButton closeDelay;
  // An ad asked for by the collect button has not answered yet.
  bool adPending = false;

  // "+" and the reward; the title through the text table.
  void Show(const std::string& title, const std::string& reward);
  // The collect button usable again: its "imgTip" (when `showTip`), the yellow sprite, its
  // animator restarted and the button enabled.
  void RestoreCollect(bool showTip);
  // The ad was refused: the collect button usable again, and the player told so through the tip
  // ("Ad not ready — try again"), so a press never ends in nothing.
  void AdRefused(bool showTip);
  // Every frame: a collect button left disabled with no ad on its way is restored.
  void KeepCollectUsable(bool showTip);
  // A press of the collect button: disabled until the ad answers.
  void DisableCollect();
  engine::GameObject* Child(const char* path) const;

 private:
  engine::Weak<engine::GameObject> root_;
};
