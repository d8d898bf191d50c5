/*
 * Pays a survey reward into a user record once the player collects it. OnPreOpenWithParams checks
 * the arguments and only notes a refusal in refused_; OnPreOpen then acts on it, closing the
 * window or showing the amount. Collecting, dismissing and refusing all leave through Done, which
 * also marks the survey wall as closed.
 */
#include "ads/CashWindow.h"

#include <fmt/format.h>

#include <algorithm>

#include "ads/RewardWindowArgs.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "framework/Util.h"
#include "sdk/GameSDK.h"
#include "sdk/ParamTable.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"
#include "ui/IMainWindowServices.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(CashWindow)

void CashWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  btn_get.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/#btnGet", "CashWindow", "Button"));
  btn_close.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/#btnClose", "CashWindow", "Button"));
  txt_amount.Reset(
      EngineExt::NeedChildControl<engine::Text>(root, "imgBg/#imgRotateBg/#itemTempl/txtAmount", "CashWindow", "Text"));
}

void CashWindow::OnPreOpenWithParams(const MsgArgs& parms) {
  const RewardWindowArgs opening(parms, "CashWindow");
  // Lets go of the record from an earlier opening, even if this one is refused.
  user = nullptr;
  const std::optional<int> amount = opening.Cash(0, "amount");
  // Two levels of absence: an empty optional means the second argument was unusable and refuses
  // the opening, while a null pointer inside it means no record is known yet, which is allowed.
  std::optional<std::shared_ptr<Vuxa::UserInfo>> record = opening.Has(1) ? opening.Obj<std::shared_ptr<Vuxa::UserInfo>>(
                                                                               1, "user record")
                                                                         : Vuxa::GameSDK::user();
  refused_ = !amount || !record;
  if (refused_) return;
  value = *amount;
  user = std::move(*record);
  if (!user)
    engine::log::Warn("CashWindow: opened without a user record and the SDK has none yet; the reward of " +
                      std::to_string(value) + " can be paid only once it has");
}

void CashWindow::OnOpenWhileOpen(const MsgArgs& parms) {
  // A second survey finished before this reward was collected: it is added, not lost.
  const std::optional<int> amount = RewardWindowArgs(parms, "CashWindow").Cash(0, "amount");
  // A bad further amount is dropped and leaves the reward on show as it was.
  if (!amount) return;
  // 30 on show plus 20 more gives 50; the cap keeps the sum within the range a single opening
  // accepts.
  value = std::min(value + *amount, RewardWindowArgs::kMaxCash);
  engine::log::Info("CashWindow: another survey reward of " + std::to_string(*amount) + " joins this one");
  Util::SetText(txt_amount.Get(), fmt::format("+{}", value));
}

void CashWindow::OnPreOpen() {
  if (refused_) {
    Done();
    return;
  }
  Util::SetText(txt_amount.Get(), fmt::format("+{}", value));
}

void CashWindow::InitMsg() {
  if (!hasOpen) return;  // refused while opening
  WindowKit::Hook(btn_get.Get(), this, [this] { OnGetClick(); });
  WindowKit::Hook(btn_close.Get(), this, [this] { OnCloseClick(); });
}

void CashWindow::ClearMsg() {
  WindowKit::Unhook(btn_get.Get(), this);
  WindowKit::Unhook(btn_close.Get(), this);
}

void CashWindow::OnGetClick() {
  WindowKit::PlayClick();
  if (Vuxa::PelkoSDK::HasInstance()) Vuxa::GameSDK::TriggerPoint("tp_reward", Vuxa::ParamTable().Set("value", value));
  // Second try for an opening that had no record: the SDK may have received one since.
  if (!user) user = Vuxa::GameSDK::user();
  if (user)
    user->AddCash(value, kCashEvent);
  else
    engine::log::Error("CashWindow: no user record to pay the survey reward of " + std::to_string(value) + " into");
  Done();
}

void CashWindow::OnCloseClick() {
  WindowKit::PlayClick();
  Done();
}

void CashWindow::Done() {
  MainWindowServices::Get().SetPollra(false);
  CloseWindow();
}
