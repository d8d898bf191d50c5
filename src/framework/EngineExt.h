#pragma once
// Small helpers over the engine: delayed calls and control lookup.
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"

class EngineExt {
 public:
  // A routine that waits `delayTime` seconds of game time (0: the next frame), calls `func` once
  // and ends.
  static engine::Routine InvokeCoroutine(std::function<void()> func, float delayTime);
  // Runs that routine on `mo`, so it is dropped when mo's object is deactivated or destroyed first.
  static engine::RoutineHandle DelayCall(engine::Component* mo, std::function<void()> func, float delayTime);
};
