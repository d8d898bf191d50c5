#pragma once
// The close button of a reward window, which appears only a while after the window opened: hidden
// before opening, then 1.5 s after the opening it grows from nothing to its own scale in 0.25 s.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"

class DelayedCloseButton {
 public:
  static constexpr float kDelay = 1.5f;
  static constexpr float kGrowTime = 0.25f;

  // Remembers the button and its scale as built (closeScale_x/y/z).
  void Bind(engine::Button* button);
  engine::Button* button() const { return button_.Get(); }
  const engine::Vec3& closeScale() const { return closeScale_; }

  void Hide();
  // Starts the delayed appearance (coDelay) on `owner`, replacing one still waiting.
  void Start(engine::Component* owner);
  void Stop(engine::Component* owner);

 private:
  void Appear();
  engine::Weak<engine::Button> button_;
  engine::Vec3 closeScale_{1, 1, 1};
  engine::RoutineHandle coDelay_;
};
