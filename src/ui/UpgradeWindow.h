#pragma once
// "Level Up !": pays the level-up reward and raises the level. The collect button plays an ad and
// pays three times the gold plus a cash bonus; the close button, shown after 1.5 s, pays it once.
#include "engine/Object.h"
#include "framework/BaseWindow.h"
#include "ui/RewardPanel.h"

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
  ZR_COMPONENT(UpgradeWindow)
 public:
  static constexpr const char* kAdEvent = "levelUp_plus";
  static constexpr int kCashPerMultiple = 30;

  RewardPanel panel;

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override;
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;
  void Update() override;

  void Refresh();
  void OnADClick();
  void OnCloseClick();
  // Pays `multiple` times the reward (and 30 × multiple cash), raises the level and closes.
  void Collect(int multiple);
};
