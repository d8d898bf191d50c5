/*
 * Times one play of an effect and restarts it on each enable. Replay() zeroes the clock and
 * rebinds the animators below, then Update() advances the clock until a non-looping play reaches
 * its duration, when it may deactivate the object.
 */
#include "engine/ui/EffectReplay.h"

#include <cmath>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(EffectReplay)

void EffectReplay::Deserialize(const nlohmann::json& f) {
  uijson::ReadFloat(f, "duration", duration);
  uijson::ReadBool(f, "loop", loop);
  uijson::ReadBool(f, "disableWhenDone", disableWhenDone);
  uijson::ReadBool(f, "unscaledTime", unscaledTime);
  if (duration < 0) duration = 0;
}

void EffectReplay::OnEnable() { Replay(); }

void EffectReplay::Replay() {
  elapsed_ = 0;
  ++replayCount_;
  if (!gameObject()) return;
  std::vector<Animator*> anims;
  gameObject()->GetComponentsInChildren(anims, true);
  for (Animator* a : anims) a->Rebind();
}

void EffectReplay::Update() {
  if (!isPlaying()) return;
  elapsed_ += unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  if (!loop && elapsed_ >= duration && disableWhenDone) gameObject()->SetActive(false);
}

float EffectReplay::normalizedTime() const {
  if (duration <= 0) return 1;
  // At 2.5 s with a duration of 1, a loop reads 0.5 while a single play stays at 1.
  if (loop) return std::fmod(elapsed_, duration) / duration;
  return std::min(elapsed_ / duration, 1.0f);
}

}  // namespace engine
