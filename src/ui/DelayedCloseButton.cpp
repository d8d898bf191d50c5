/*
 * Reveals a button some time after its window opens, using a delayed call on the owner followed by
 * a scale tween. Bind comes first, because it records the scale that Appear grows back to.
 */
#include "ui/DelayedCloseButton.h"

#include "engine/Tween.h"
#include "framework/EngineExt.h"

void DelayedCloseButton::Bind(engine::Button* button) {
  button_.Reset(button);
  if (button) closeScale_ = button->transform().localScale;
}

void DelayedCloseButton::Hide() {
  if (engine::Button* b = button_.Get()) b->gameObject()->SetActive(false);
}

void DelayedCloseButton::Start(engine::Component* owner) {
  Stop(owner);
  if (!owner || !owner->gameObject()->activeInHierarchy()) return;
  coDelay_ = EngineExt::DelayCall(
      owner, [this] { Appear(); }, kDelay);
}

void DelayedCloseButton::Stop(engine::Component* owner) {
  if (owner && coDelay_.Valid() && !coDelay_.IsDone()) owner->StopCoroutine(coDelay_);
  coDelay_ = {};
}

void DelayedCloseButton::Appear() {
  engine::Button* b = button_.Get();
  if (!b) return;
  engine::Transform& t = b->transform();
  engine::Tweens::Kill(b->gameObject());
  // Shrunk before it is activated, so the button does not flash at full size.
  t.localScale = engine::Vec3::Zero();
  b->gameObject()->SetActive(true);
  engine::DOScale(t, closeScale_, kGrowTime);
}
