/*
 * Shows the withdrawal limit as a dollar amount and answers two buttons, both of which close the
 * window. The text is set on opening, from the argument, and the click handlers live from InitMsg
 * to ClearMsg.
 */
#include "sdk/PPMain.h"

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "framework/WindowMgr.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(PPMain)

void PPMain::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnCollect.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnCollect", "PPMain", "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnClose", "PPMain", "Button"));
  txtAmount.Reset(EngineExt::NeedChildControl<engine::Text>(root, "imgBg/txtAmount", "PPMain", "Text"));
}

void PPMain::OnPreOpenWithParams(const MsgArgs& parms) {
  // An absent limit is accepted silently, while one that is not an int is logged; both leave the
  // label untouched.
  if (!SdkWindowKit::Has(parms, 0)) return;
  const std::optional<int64_t> limit = SdkWindowKit::IntAt(parms, 0);
  if (!limit) {
    engine::log::Warn("PPMain: the limit is not an int; the text stays");
    return;
  }
  // Integer division drops the cents, so a limit of 99 reads $0.
  const int64_t dollars = *limit / 100;
  SdkWindowKit::SetText(txtAmount.Get(), fmt::format("Play Zanbury Rails to win ${0} Paypal card!", dollars));
}

void PPMain::InitMsg() {
  SdkWindowKit::Hook(btnCollect.Get(), this, [this] { OnCollectClick(); });
  SdkWindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

// The handlers capture this window as a raw pointer, so both hooks are taken off by the same owner
// key.
void PPMain::ClearMsg() {
  SdkWindowKit::Unhook(btnCollect.Get(), this);
  SdkWindowKit::Unhook(btnClose.Get(), this);
}

void PPMain::OnCollectClick() {
  SdkWindowKit::PlayClick();
  CloseWindow();
  WindowMgr::Instance().ShowFloatTip("Not Enough PPCash");
}

void PPMain::OnCloseClick() {
  SdkWindowKit::PlayClick();
  CloseWindow();
}

}  // namespace Vuxa
