#pragma once
// An effect object that plays again from the start every time it is activated: its timer restarts
// and every Animator in its subtree restarts its state. Pooled effects (tap rings, coin bursts) rely
// on this: activate to replay.
// Template fields: "duration" (1 s), "loop" (false), "disableWhenDone" (false: deactivates the object
// once a non-looping play ends, so a pool finds it free), "unscaledTime" (false).
#include "engine/Object.h"

namespace engine {

class EffectReplay : public Component {
  ZR_COMPONENT(EffectReplay)
 public:
  float duration = 1;
  bool loop = false;
  bool disableWhenDone = false;
  bool unscaledTime = false;

  void Deserialize(const nlohmann::json& fields) override;
  void OnEnable() override;
  void Update() override;

  void Replay();
  float elapsed() const { return elapsed_; }
  float normalizedTime() const;  // 0..1 within the current play (wraps while looping)
  bool isPlaying() const { return loop || elapsed_ < duration; }
  int replayCount() const { return replayCount_; }

 private:
  float elapsed_ = 0;
  int replayCount_ = 0;
};

}  // namespace engine
