#pragma once
// "WELCOME BACK !": pays the offline earnings. The collect button plays an ad and pays three times
// the gold plus a cash bonus; the close button, shown after 1.5 s, pays them once. Opened with one
// argument, the action to run when the window closes (std::function<void()>).
#include <functional>

#include "engine/Object.h"
#include "framework/BaseWindow.h"
#include "framework/MsgArgs.h"
#include "ui/RewardPanel.h"

class OffLineWindow : public BaseWindowWrapper<OffLineWindow> {
  ZR_COMPONENT(OffLineWindow)
 public:
  static constexpr const char* kAdEvent = "offlineReward";
  static constexpr int kAdCash = 60;

  RewardPanel panel;
  std::function<void()> closeCb;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnPreOpen() override;
  void OnOpen() override;
  // After the base closing: runs the close action once.
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;
  void Update() override;

  void Refresh();
  void OnADClick();
  void OnCloseClick();
  // Pays `multiple` times the offline reward (60 cash with the ad) and closes.
  void Collect(int multiple);
};
