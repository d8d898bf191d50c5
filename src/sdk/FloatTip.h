#pragma once
// A short message that pops up, rises and goes: opened (through Vuxa::WindowMgr::ShowFloatTip, which
// replaces a tip that shows) with [text]. Its plate "bg" starts at local height 0, swells to 1.2
// over 0.2 s and back to 1 over 0.2 s, waits 1 s, rises to local height 300 over 1 s, and then
// the window closes. Game time drives it; closing the window stops it.
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"

namespace Vuxa {

class FloatTip : public BaseWindowWrapper<FloatTip> {
 public:
  static constexpr const char* kTypeName = "Vuxa.FloatTip";
  const char* TypeName() const override { return kTypeName; }
  static constexpr float kPopScale = 1.2f;
  static constexpr float kPopTime = 0.2f;
  static constexpr float kStayTime = 1.0f;
  static constexpr float kRiseHeight = 300.0f;
  static constexpr float kRiseTime = 1.0f;

  engine::Weak<engine::Text> txtTip;
  engine::Weak<engine::GameObject> bg;
  engine::Sequence sequence;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnOpen() override;
  void OnClose() override;
};

}  // namespace Vuxa
