/*
 * Displays the text given at opening and closes on its only button, whose handler is attached in
 * InitMsg and removed in ClearMsg.
 */
#include "sdk/Confirm.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(Confirm)

void Confirm::InitCtrl() {
  engine::GameObject* root = gameObject();
  txtTip.Reset(EngineExt::NeedChildControl<engine::Text>(root, "imgBg/imgTipBg/txtTip", "Confirm", "Text"));
  btnOk.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnOk", "Confirm", "Button"));
}

void Confirm::OnPreOpenWithParams(const MsgArgs& parms) {
  const std::string* tip = SdkWindowKit::StringAt(parms, 0);
  if (!tip) engine::log::Warn("Confirm: opened without a text");
  // Written even when no text was given, so that the message of an earlier opening does not stay
  // in the box.
  SdkWindowKit::SetText(txtTip.Get(), tip ? *tip : std::string());
  SdkWindowKit::LogPlaces("Confirm", {SdkWindowKit::PlaceOf("btnOk", btnOk.Get())});
}

void Confirm::InitMsg() {
  SdkWindowKit::Hook(btnOk.Get(), this, [this] {
    SdkWindowKit::PlayClick();
    CloseWindow();
  });
}

void Confirm::ClearMsg() { SdkWindowKit::Unhook(btnOk.Get(), this); }

}  // namespace Vuxa
