#pragma once
// The SDK layer's message box: one text and one button that closes it. Opened (through
// Vuxa::WindowMgr::ShowConfirm, which replaces a box that shows) with [text]; anything but a
// string shows an empty text.
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"

namespace Vuxa {

class Confirm : public BaseWindowWrapper<Confirm> {
 public:
  static constexpr const char* kTypeName = "Vuxa.Confirm";
  const char* TypeName() const override { return kTypeName; }

  engine::Weak<engine::Text> txtTip;
  engine::Weak<engine::Button> btnOk;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;
};

}  // namespace Vuxa
