/*
 * Shows what the bank holds and pays it out, directly or after an advertisement. OnPreOpen fixes
 * for the whole opening whether an ad is due by showing or hiding the marker, and OnCollectClick
 * follows that marker; both routes end in Pay. adPending links the ad callbacks to the opening
 * that asked for them, and Refresh reads it to block the collect button while an answer is
 * awaited.
 */
#include "ads/BankWindow.h"

#include <algorithm>
#include <limits>

#include "city/SceneMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(BankWindow)

int BankWindow::BankShowTimes() {
  // One below the top, so that counting one more showing never overflows.
  return LocalSave::GetIntIn(BANK_SHOW_TIMES_KEY, 0, std::numeric_limits<int>::max() - 1, 0);
}

void BankWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  txtBank.Reset(EngineExt::NeedChildControl<engine::Text>(root, "bankReward/txtBank", "BankWindow", "Text"));
  imgIcon.Reset(EngineExt::NeedChildControl<engine::Image>(root, "bankReward/imgIcon", "BankWindow", "Image"));
  imgPlay.Reset(
      EngineExt::NeedChildControl<engine::Image>(root, "bankReward/btnCollect/imgPlay", "BankWindow", "Image"));
  btnCollect.Reset(EngineExt::NeedChildControl<engine::Button>(root, "bankReward/btnCollect", "BankWindow", "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "bankReward/btnClose", "BankWindow", "Button"));
  closeDelay.Bind(btnClose.Get());
}

void BankWindow::OnPreOpen() {
  // Reset before Refresh, which reads the flag to decide whether collect can be pressed.
  adPending = false;
  closeDelay.Hide();
  Refresh(SceneMgr::Instance().GetBankCount());
  // With 0 to 4 saved collections the marker stays hidden; from 5 on it shows.
  WindowKit::SetActive(imgPlay.Get(), NeedsAd());
}

void BankWindow::OnOpen() {
  closeDelay.Start(this);
  WindowKit::TriggerPoint("openBankWin");
}

void BankWindow::OnClose() {
  BaseWindow::OnClose();
  closeDelay.Stop(this);
  adPending = false;
}

void BankWindow::InitMsg() {
  subs.Listen<msg::BankChange>(this, &BankWindow::BankChange);
  WindowKit::Hook(btnCollect.Get(), this, [this] { OnCollectClick(); });
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void BankWindow::ClearMsg() {
  subs.Clear();
  WindowKit::Unhook(btnCollect.Get(), this);
  WindowKit::Unhook(btnClose.Get(), this);
}

void BankWindow::Refresh(int count) {
  Util::SetText(txtBank.Get(), "{0}", {count});
  ToolMgr::SetSprite(imgIcon.Get(), SceneMgr::Instance().GetBankSprite());
  if (engine::Button* b = btnCollect.Get()) {
    const bool usable = count > 0 && !adPending && !SceneMgr::Instance().IsBankPaying();
    b->SetInteractable(usable);
    ToolMgr::SetSprite(b->GetComponent<engine::Image>(), usable ? "bt_green" : "bt_grey");
  }
}

void BankWindow::BankChange(const msg::BankChange& m) { Refresh(m.bank); }

void BankWindow::OnCollectClick() {
  WindowKit::PlayClick();
  const engine::Image* marker = imgPlay.Get();
  // A missing marker counts as a hidden one, so the collection is then free.
  if (!marker || !marker->gameObject()->activeSelf()) {
    Pay();
    return;
  }
  // Set before Refresh so that the button greys out, and before TriggerAd so that a callback
  // answering at once already finds it.
  adPending = true;
  Refresh(SceneMgr::Instance().GetBankCount());
  engine::Weak<BankWindow> self(this);
  WindowKit::TriggerAd(
      kAdEvent,
      [self] {
        BankWindow* w = self.Get();
        // An ad answered after the window was closed pays nothing.
        if (!w || !w->hasOpen || !w->adPending) return;
        // Cleared before paying, so a repeated answer stops at the check above.
        w->adPending = false;
        w->Pay();
      },
      [self] {
        BankWindow* w = self.Get();
        if (!w || !w->hasOpen || !w->adPending) return;
        // Without a reward the bank stays full; dropping the flag first lets Refresh make the
        // button usable again.
        w->adPending = false;
        w->Refresh(SceneMgr::Instance().GetBankCount());
      });
}

void BankWindow::OnCloseClick() {
  WindowKit::PlayClick();
  WindowKit::TriggerAd("closeWindow");
  CloseWindow();
}

void BankWindow::Pay() {
  SceneMgr::Instance().ClearBank();
  CloseWindow();
  // Counts free and ad-funded collections alike: a saved 4 becomes 5 here, and the next opening
  // shows the ad marker.
  LocalSave::SetInt(BANK_SHOW_TIMES_KEY, BankShowTimes() + 1);
  WindowKit::PlaySound("cost");
  WindowKit::Vibrate(VibrateType::GetCoin);
}
