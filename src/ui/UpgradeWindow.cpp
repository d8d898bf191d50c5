/*
 * Shows the level-up reward and pays it once or multiplied, depending on the button pressed. The
 * ad button sets adPending and waits for the ad's answer, while the close button collects at once.
 * Both end in Collect, which pays, raises the level and closes the window. The adPending flag ties
 * an answer to the press that asked for it.
 */
#include "ui/UpgradeWindow.h"

#include "ads/AdRewardMgr.h"
#include "economy/InComeMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/GameSDK.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(UpgradeWindow)

void UpgradeWindow::InitCtrl() { panel.Bind(gameObject()); }

void UpgradeWindow::Refresh() {
  panel.Show("Level Up !", InComeMgr::Instance().GetLevelUpReward().ToString());
  panel.RestoreCollect(true);
}

void UpgradeWindow::OnPreOpen() {
  panel.adPending = false;
  Refresh();
  panel.closeDelay.Hide();
}

void UpgradeWindow::OnOpen() {
  panel.closeDelay.Start(this);
  WindowKit::SetActive(panel.Child("offlineearnings/txtCash"), WindowKit::CashOutShown());
  WindowKit::TriggerPoint("openLevelUpWin");
}

void UpgradeWindow::OnClose() {
  BaseWindow::OnClose();
  panel.closeDelay.Stop(this);
}

void UpgradeWindow::InitMsg() {
  WindowKit::Hook(panel.btnAD.Get(), this, [this] { OnADClick(); });
  WindowKit::Hook(panel.btnClose.Get(), this, [this] { OnCloseClick(); });
}

void UpgradeWindow::ClearMsg() {
  WindowKit::Unhook(panel.btnAD.Get(), this);
  WindowKit::Unhook(panel.btnClose.Get(), this);
}

void UpgradeWindow::Update() {
  if (hasOpen) panel.KeepCollectUsable(true);
}

void UpgradeWindow::OnADClick() {
  WindowKit::PlayClick();
  // The button is disabled and adPending set before the request, because TriggerAd can call the
  // failure action before it returns.
  panel.DisableCollect();
  panel.adPending = true;
  // The answer may come after the window is destroyed, so the actions hold a weak handle instead
  // of this.
  engine::Weak<UpgradeWindow> self(this);
  WindowKit::TriggerAd(
      kAdEvent,
      [self] {
        UpgradeWindow* w = self.Get();
        // An answer after the window was closed (or for an older press) pays nothing.
        if (!w || !w->hasOpen || !w->panel.adPending) return;
        w->panel.adPending = false;
        w->Collect(RewardPanel::kAdMultiple);
        Send::SendMsg(msg::CheckAD{});
      },
      [self] {
        UpgradeWindow* w = self.Get();
        if (!w || !w->panel.adPending) return;
        w->panel.adPending = false;
        w->panel.AdRefused(true);
      });
}

void UpgradeWindow::OnCloseClick() {
  WindowKit::PlayClick();
  // Collect sends its own ad and offer triggers first, so "closeWindow" is the last of them.
  Collect(1);
  WindowKit::TriggerAd("closeWindow");
}

void UpgradeWindow::Collect(int multiple) {
  if (!hasOpen) return;
  // Clearing the flag here makes a late ad answer pay nothing once the close button has collected.
  panel.adPending = false;
  WindowKit::PlaySound("cost");
  if (auto user = Vuxa::GameSDK::user()) user->AddCash(kCashPerMultiple * multiple, "Upgrade");
  InComeMgr::Instance().LevelUp(multiple);
  WindowKit::TriggerAd("levelUp_close");
  WindowKit::Vibrate(VibrateType::GetCoin);
  Send::SendMsg(msg::ShowCoin{AdRewardMgr::kMaskGold | AdRewardMgr::kMaskCash});
  CloseWindow();
  WindowKit::TriggerExci("levelUpClose");
}
