/*
 * Takes one cash offer from its opening arguments to a single answer for the opener.
 * OnPreOpenWithParams checks and stores the arguments, and OnPreOpen either shows them or closes
 * the window at once. Collecting plays the ad and closing skips it, and both buttons end in
 * Finish, which reports 0 or -1. The adPending flag and a request number tell the current ad's
 * answer from a late one.
 */
#include "ads/RandomCashWindow.h"

#include <algorithm>
#include <limits>

#include "ads/RewardWindowArgs.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "sdk/GameSDK.h"
#include "sdk/VuxaMessages.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(RandomCashWindow)

void RandomCashWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  txtCash.Reset(EngineExt::NeedChildControl<engine::Text>(root, "cashReward/txtCash", "RandomCashWindow", "Text"));
  btnCollect.Reset(
      EngineExt::NeedChildControl<engine::Button>(root, "cashReward/btnCollect", "RandomCashWindow", "Button"));
  btnClose.Reset(
      EngineExt::NeedChildControl<engine::Button>(root, "cashReward/btnClose", "RandomCashWindow", "Button"));
  closeDelay.Bind(btnClose.Get());
}

void RandomCashWindow::OnPreOpenWithParams(const MsgArgs& parms) {
  const RewardWindowArgs opening(parms, "RandomCashWindow");
  // Cleared first, so a refused opening cannot leave the previous offer's close action behind.
  callback = {};
  const std::optional<std::string> id = opening.Str(0, "ad id");
  const std::optional<int> amount = opening.Cash(1, "amount");
  // No third argument gives an empty action, which is allowed. One of another type gives nothing,
  // and the offer is refused.
  std::optional<CloseAction> onClose = opening.Has(2) ? opening.Obj<CloseAction>(2, "close action") : CloseAction{};
  // Str logs a missing or wrongly typed id itself, but lets an empty one through, so that is
  // logged here.
  if (id && id->empty()) opening.Refuse(0, "ad id", "is empty");
  refused_ = !id || id->empty() || !amount || !onClose;
  // adId and cashAmount still hold the previous offer's values here; refused_ keeps OnPreOpen from
  // showing them.
  if (refused_) return;
  adId = *id;
  cashAmount = *amount;
  callback = std::move(*onClose);
}

void RandomCashWindow::OnOpenWhileOpen(const MsgArgs& parms) {
  engine::log::Info("RandomCashWindow: a cash offer came while another one shows; it is dropped (" +
                    std::to_string(parms.size()) + " arguments)");
}

void RandomCashWindow::OnPreOpen() {
  adPending = false;
  closeDelay.Hide();
  if (refused_) {
    CloseWindow();
    return;
  }
  Util::SetText(txtCash.Get(), "{0}", {cashAmount});
  // The previous offer may have left the button disabled after its ad was started.
  if (engine::Button* b = btnCollect.Get()) b->SetInteractable(true);
}

void RandomCashWindow::OnOpen() {
  closeDelay.Start(this);
  WindowKit::TriggerPoint("openCashWin");
}

void RandomCashWindow::OnClose() {
  BaseWindow::OnClose();
  closeDelay.Stop(this);
  // From here on, an answer to a running ad counts as late and cannot finish a later offer.
  adPending = false;
}

void RandomCashWindow::InitMsg() {
  if (!hasOpen) return;  // refused while opening
  WindowKit::Hook(btnCollect.Get(), this, [this] { OnCollectClick(); });
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void RandomCashWindow::ClearMsg() {
  WindowKit::Unhook(btnCollect.Get(), this);
  WindowKit::Unhook(btnClose.Get(), this);
}

void RandomCashWindow::OnCollectClick() {
  WindowKit::PlayClick();
  WindowKit::TriggerPoint("cashCollectClick");
  // Without the SDK the offer ends like a failed ad, so the opener still gets its answer.
  if (!Vuxa::PelkoSDK::HasInstance()) {
    engine::log::Warn("RandomCashWindow: no SDK to play the offer's advertisement");
    Finish(-1);
    return;
  }
  if (engine::Button* b = btnCollect.Get()) b->SetInteractable(false);
  adPending = true;
  // Tells presses apart. Say ad 1 still runs when its offer is dismissed, and a new offer is
  // opened and pressed as 2: answer 1 finds the window open and adPending true, but its number is
  // not 2, so it does not settle the new offer.
  const uint64_t request = ++adRequest_;
  engine::Weak<RandomCashWindow> self(this);
  Vuxa::PelkoSDK::Instance()->showAds(adId, [self, request](std::shared_ptr<Vuxa::ShowAdReturn> answer) {
    // A null answer counts as a failed ad.
    const int code = answer ? answer->code : -1;
    RandomCashWindow* w = self.Get();
    if (!w || !w->hasOpen || !w->adPending || w->adRequest_ != request) {
      // The window was dismissed meanwhile and its close action has had its answer; a watched ad
      // was still credited by the SDK, so the balance is read again.
      if (code == 0) Vuxa::GameSDK::UpdateUserInfo();
      return;
    }
    w->OnAdAnswer(code);
  });
}

void RandomCashWindow::OnAdAnswer(int code) {
  adPending = false;
  if (code != 0) {
    Finish(-1);
    return;
  }
  // The sum is made in 64 bits and capped: 2147483000 plus 1000 is sent as 2147483647 instead of
  // overflowing. Without a cached record no CashChange is sent, and the new balance waits for
  // UpdateUserInfo.
  if (std::shared_ptr<Vuxa::UserInfo> user = Vuxa::GameSDK::user()) {
    // The SDK credits the offer itself; the new total shows at once, before the record is read again.
    const int64_t total = std::min<int64_t>(static_cast<int64_t>(user->cashCoin) + cashAmount,
                                            std::numeric_limits<int32_t>::max());
    Vuxa::Send::SendMsg(Vuxa::msg::CashChange{static_cast<int>(total), cashAmount});
  }
  Vuxa::GameSDK::UpdateUserInfo();
  Finish(0);
}

void RandomCashWindow::OnCloseClick() {
  WindowKit::PlayClick();
  Finish(-1);
}

void RandomCashWindow::Finish(int result) {
  // Taken out of the member before the window closes, so a second Finish finds nothing to run. The
  // explicit reset is needed because a moved-from std::function may still hold something.
  CloseAction cb = std::move(callback);
  callback = {};
  // Closed first, so that whatever the close action opens is not hidden by this window closing.
  CloseWindow();
  if (cb) cb(result);
}
