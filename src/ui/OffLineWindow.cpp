/*
 * Shows the offline reward and pays it through the ad button or the close button, which meet in
 * Collect. `panel.adPending` ties an ad answer to the press still waiting for it, and `hasOpen`
 * limits payment to an open window. The action taken from the opening arguments runs last, in
 * OnClose.
 */
#include "ui/OffLineWindow.h"

#include <any>

#include "ads/AdRewardMgr.h"
#include "economy/InComeMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/GameSDK.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(OffLineWindow)

void OffLineWindow::InitCtrl() { panel.Bind(gameObject()); }

// Clearing first keeps an action from an earlier opening from running. The any_cast matches only
// an exact std::function<void()>, so a bare lambda inside the std::any is ignored.
void OffLineWindow::OnPreOpenWithParams(const MsgArgs& parms) {
  closeCb = {};
  if (parms.empty()) return;
  if (const auto* a = std::get_if<std::any>(&parms[0]))
    if (const auto* cb = std::any_cast<std::function<void()>>(a)) closeCb = *cb;
}

void OffLineWindow::Refresh() {
  panel.Show("WELCOME BACK !", InComeMgr::Instance().OffLineReward.ToString());
  panel.RestoreCollect(false);
}

void OffLineWindow::OnPreOpen() {
  panel.adPending = false;
  Refresh();
  panel.closeDelay.Hide();
}

void OffLineWindow::OnOpen() {
  panel.closeDelay.Start(this);
  WindowKit::TriggerAd("offlineReward_appear");
  WindowKit::SetActive(panel.Child("offlineearnings/bt_collect/imgTip_2"), WindowKit::CashOutShown());
  WindowKit::TriggerPoint("openOffLineWin");
}

void OffLineWindow::OnClose() {
  BaseWindow::OnClose();
  panel.closeDelay.Stop(this);
  // Moved out and cleared before the call, so an action that sets a new `closeCb` does not have it
  // wiped.
  std::function<void()> cb = std::move(closeCb);
  closeCb = {};
  if (cb) cb();
}

void OffLineWindow::InitMsg() {
  WindowKit::Hook(panel.btnAD.Get(), this, [this] { OnADClick(); });
  WindowKit::Hook(panel.btnClose.Get(), this, [this] { OnCloseClick(); });
}

void OffLineWindow::ClearMsg() {
  WindowKit::Unhook(panel.btnAD.Get(), this);
  WindowKit::Unhook(panel.btnClose.Get(), this);
}

void OffLineWindow::Update() {
  if (hasOpen) panel.KeepCollectUsable(false);
}

void OffLineWindow::OnADClick() {
  WindowKit::PlayClick();
  panel.DisableCollect();
  // Set before the request, so that even an answer given during the call is accepted.
  panel.adPending = true;
  engine::Weak<OffLineWindow> self(this);
  WindowKit::TriggerAd(
      kAdEvent,
      [self] {
        OffLineWindow* w = self.Get();
        // An answer after the window was closed (or for an older press) pays nothing.
        if (!w || !w->hasOpen || !w->panel.adPending) return;
        w->panel.adPending = false;
        w->Collect(RewardPanel::kAdMultiple);
        Send::SendMsg(msg::CheckAD{});
      },
      [self] {
        OffLineWindow* w = self.Get();
        if (!w || !w->panel.adPending) return;
        w->panel.adPending = false;
        w->panel.AdRefused(false);
      });
}

void OffLineWindow::OnCloseClick() {
  WindowKit::PlayClick();
  Collect(1);
  WindowKit::TriggerAd("closeWindow");
}

void OffLineWindow::Collect(int multiple) {
  if (!hasOpen) return;
  // Closing while an ad is pending withdraws that press: its later answer finds the flag down and
  // returns.
  panel.adPending = false;
  WindowKit::PlaySound("cost");
  int mask = AdRewardMgr::kMaskGold;
  // The cash is a fixed 60 and needs an SDK user; without one the gold is still multiplied and the
  // mask stays gold only.
  if (multiple > 1)
    if (auto user = Vuxa::GameSDK::user()) {
      user->AddCash(kAdCash, "offLine");
      mask |= AdRewardMgr::kMaskCash;
    }
  InComeMgr::Instance().GetOfflineReward(multiple);
  WindowKit::Vibrate(VibrateType::GetCoin);
  Send::SendMsg(msg::ShowCoin{mask});
  CloseWindow();
}
