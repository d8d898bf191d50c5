/*
 * Places a pooled object at a start position, lifts it along an eased curve while keeping it over
 * its car, and returns it to the pool at the end.
 */
#include "city/EffectProxy.h"

#include <algorithm>

#include "framework/ObjectPool.h"

EffectProxy::EffectProxy(engine::GameObject* object, engine::Vec3 pos, engine::Transform* car, float riseTo,
                         float duration)
    : go(object), endY_(riseTo), duration_(duration > 0 ? duration : 0) {
  if (car) target.Reset(car->gameObject());
  if (!object) return;
  object->transform().SetPosition(pos);
  // Read back after the world position is set, because the rise runs in local height, as endY_
  // does.
  startY_ = object->transform().localPosition.y;
  object->SetActive(true);
}

void EffectProxy::Follow() {
  engine::GameObject* g = go.Get();
  engine::GameObject* car = target.Get();
  if (!g || !car) return;
  const engine::Vec3 c = car->transform().position();
  const engine::Vec3 own = g->transform().position();
  g->transform().SetPosition({c.x, own.y, c.z});
}

bool EffectProxy::Tick(float deltaTime) {
  elapsed_ += deltaTime;
  // A zero duration finishes on the first tick without a division. Halfway through, t = 0.5 gives
  // eased = 0.75.
  const float t = duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
  const float eased = 1 - (1 - t) * (1 - t);  // out-quad: fast at first, settling at the top
  if (engine::GameObject* g = go.Get()) g->transform().localPosition.y = startY_ + (endY_ - startY_) * eased;
  return t >= 1.0f;
}

void EffectProxy::Recycle() {
  engine::GameObject* g = go.Get();
  if (!g) return;
  g->SetActive(false);
  if (ObjectPool* pool = ObjectPool::Instance.Get()) pool->Reclaim(g);
}
