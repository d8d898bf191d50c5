/*
 * Shows one text on a plate and plays a single tween sequence whose last step closes the window.
 * Preparation sets the text and resets the plate, opening builds the sequence from that state, and
 * closing kills it.
 */
#include "sdk/FloatTip.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(FloatTip)

void FloatTip::InitCtrl() {
  engine::GameObject* root = gameObject();
  txtTip.Reset(EngineExt::NeedChildControl<engine::Text>(root, "bg/txtTip", "FloatTip", "Text"));
  bg.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "bg", "FloatTip", "object"));
}

void FloatTip::OnPreOpenWithParams(const MsgArgs& parms) {
  // A sequence left from the replaced tip could otherwise close the window under the new text.
  sequence.Kill();
  const std::string* tip = SdkWindowKit::StringAt(parms, 0);
  if (!tip) engine::log::Warn("FloatTip: opened without a text");
  SdkWindowKit::SetText(txtTip.Get(), tip ? *tip : std::string());
  if (engine::GameObject* plate = bg.Get()) {
    EngineExt::SetPosY(&plate->transform(), 0);
    plate->transform().localScale = engine::Vec3::One();  // a replaced tip may have stopped mid-swell
  }
}

// Started here rather than with the text: opening stops every animation on the window itself.
void FloatTip::OnOpen() {
  engine::GameObject* plate = bg.Get();
  if (!plate) return;
  engine::Transform& t = plate->transform();
  engine::Vec3 top = t.localPosition;
  top.y = kRiseHeight;
  // The callback is due after 0.2 + 0.2 + 1 + 1 = 2.4 s, so it holds the window weakly and does
  // nothing once that is gone.
  engine::Weak<FloatTip> self(this);
  sequence = engine::Tweens::NewSequence();
  sequence.Append(engine::DOScale(t, kPopScale, kPopTime))
      .Append(engine::DOScale(t, 1.0f, kPopTime))
      .AppendInterval(kStayTime)
      .Append(engine::DOLocalMove(t, top, kRiseTime))
      .AppendCallback([self] {
        if (auto* w = self.Get()) w->CloseWindow();
      })
      .SetTarget(plate);
}

void FloatTip::OnClose() {
  // Killed first, so that the pending callback cannot close the window again.
  sequence.Kill();
  BaseWindowWrapper<FloatTip>::OnClose();
}

}  // namespace Vuxa
