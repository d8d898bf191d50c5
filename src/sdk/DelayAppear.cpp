/*
 * Counts game time down in Update and activates the target when the count runs out, after Awake
 * has resolved the target from the path that Deserialize read.
 */
#include "sdk/DelayAppear.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"
#include "framework/EngineExt.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(DelayAppear)

void DelayAppear::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadString(fields, "appearObject", appearPath_);
  engine::uijson::ReadFloat(fields, "delayTime", delayTime);
}

void DelayAppear::Awake() {
  // A target that is already set takes precedence over the path.
  if (appearObject.Get() || appearPath_.empty()) return;
  appearObject.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(gameObject(), appearPath_, "DelayAppear", "object"));
  if (appearObject.Get() == gameObject()) {
    // Hiding its own object would stop it for good.
    engine::log::Warn("DelayAppear: the object to show carries the component itself");
    appearObject.Reset(nullptr);
  }
}

void DelayAppear::Start() { Reset(); }

// With delayTime 1 and frames of 0.4 s the count goes 0.6, 0.2, -0.2, and the third update shows
// the object.
void DelayAppear::Update() {
  delayCount -= engine::Time::deltaTime;
  if (delayCount > 0) return;
  if (engine::GameObject* go = appearObject.Get(); go && !go->activeSelf()) go->SetActive(true);
}

void DelayAppear::Reset() {
  delayCount = delayTime;
  if (engine::GameObject* go = appearObject.Get()) go->SetActive(false);
}

}  // namespace Vuxa
