#pragma once
// A cash offer of the SDK (a cash balloon or a cash reward popup): the player collects it by
// watching the offer's ad. Opened with [ad id (string), amount (int), close action
// (AdRewardMgr::PopupClose, optional)]; the close action learns the result: 0 when the ad was
// watched, -1 when the ad failed or the window was dismissed with its close button.
//
// An offer opened with a missing or empty ad id, an amount outside 0..RewardWindowArgs::kMaxCash
// or a close action of another type is logged and the window closes at once without running
// the close action: the player never saw that offer.
#include <cstdint>
#include <string>

#include "ads/AdRewardMgr.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/MsgArgs.h"
#include "ui/DelayedCloseButton.h"

class RandomCashWindow : public BaseWindowWrapper<RandomCashWindow> {
  ZR_COMPONENT(RandomCashWindow)
 public:
  using CloseAction = AdRewardMgr::PopupClose;

  engine::Weak<engine::Text> txtCash;
  engine::Weak<engine::Button> btnCollect;
  engine::Weak<engine::Button> btnClose;
  DelayedCloseButton closeDelay;  // the close button's scale (closeScale) and delay (coDelay)
  std::string adId;
  int cashAmount = 0;
  CloseAction callback;
  // The collect button's ad is playing; the button stays disabled until it answers.
  bool adPending = false;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnOpenWhileOpen(const MsgArgs& parms) override;
  void OnPreOpen() override;
  void OnOpen() override;
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCollectClick();
  void OnCloseClick();

 private:
  void OnAdAnswer(int code);
  // Closes the window, then runs the close action once with `result`.
  void Finish(int result);
  bool refused_ = false;
  uint64_t adRequest_ = 0;  // which press the pending ad belongs to
};
