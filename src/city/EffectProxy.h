#pragma once
// One floating amount over a car: it rises from the car's position and follows the car sideways.
#include "engine/Object.h"

class EffectProxy {
 public:
  // `go` is placed at `pos` and activated; it rises to local height `riseTo` over `duration` s.
  EffectProxy(engine::GameObject* go, engine::Vec3 pos, engine::Transform* target, float riseTo, float duration);

  engine::Weak<engine::GameObject> go;
  engine::Weak<engine::GameObject> target;  // the car's object

  // Keeps over the car: (car x, own height, car z).
  void Follow();
  // Advances the rise; true once it has reached the top.
  bool Tick(float deltaTime);
  // Deactivated and back to the pool.
  void Recycle();

 private:
  float startY_ = 0, endY_ = 1, duration_ = 1, elapsed_ = 0;
};
