/*
 * Drives a passenger's figure from its first placing to its return to the pool. Simulation steps
 * call Move, which for a walker only records the place, and ApplyPlace puts the last one on the
 * figure once per frame. SetTarget fixes the start of the walk into a car, UpdateRemove advances
 * it each frame until it returns true, and the owner then calls Recycle.
 */
#include "city/PeopleProxy.h"

#include <algorithm>

#include "city/TurnMemo.h"
#include "framework/ObjectPool.h"
#include "framework/ToolMgr.h"

namespace {

// Through the figure's physics body when it has one, else its transform `t`.
void MoveFigure(engine::Transform& t, engine::Rigidbody* rig, engine::Vec3 pos) {
  if (rig)
    rig->MovePosition(pos);
  else
    t.SetPosition(pos);
}
void TurnFigure(engine::Transform& t, engine::Rigidbody* rig, float yaw) {
  const engine::Quat turn = engine::Quat::Euler({0, yaw, 0});
  if (rig)
    rig->MoveRotation(turn);
  else
    t.SetRotation(turn);
}

}  // namespace

void PlaceFigure(engine::GameObject* go, engine::Rigidbody* rig, engine::Vec3 pos, float yaw) {
  engine::Transform* t = rig ? &rig->transform() : go ? &go->transform() : nullptr;
  if (!t) return;
  MoveFigure(*t, rig, pos);
  TurnFigure(*t, rig, yaw);
}

void PendingPlace::ApplyTo(engine::GameObject* go, engine::Rigidbody* rig) {
  if (!pending_) return;
  // Cleared before the object is looked up, so a move for a figure that is gone is dropped and not
  // tried again each frame.
  pending_ = false;
  engine::Transform* t = rig ? &rig->transform() : go ? &go->transform() : nullptr;
  if (!t) return;
  MoveFigure(*t, rig, pos_);
  // The yaw alone is the key, since TurnFigure sets the other two angles to zero.
  TurnMemo<1>::Turn(*t, {yaw_}, [&] { TurnFigure(*t, rig, yaw_); });
}

PeopleProxy::PeopleProxy(engine::GameObject* object) : go(object) {
  if (!object) return;
  m_rig.Reset(object->GetComponent<engine::Rigidbody>());
  anim.Reset(object->GetComponent<engine::Animator>());
  object->SetActive(true);
  if (auto* a = anim.Get()) a->Restart();
}

void PeopleProxy::Move(engine::Vec3 pos, engine::Vec3 euler, bool waiting, float speed) {
  // Once placed, the figure is not looked up for a move: its animator and its place go with it.
  if (!init) {
    engine::GameObject* g = go.Get();
    if (!g) return;
    init = true;
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles(euler);
    RefreshAnim(waiting, speed);
  }
  if (waiting) {
    // RefreshAnim draws new random variants, so it runs only when the figure is not idle yet;
    // otherwise a waiting passenger would change its pose at every step.
    if (auto* a = anim.Get(); a && !a->GetBool("Idle")) RefreshAnim(true, speed);
  } else {
    place_.Set(pos, euler.y);
  }
}

void PeopleProxy::ApplyPlace() {
  if (!place_.pending()) return;  // a waiting figure: nothing to look up
  engine::GameObject* g = go.Get();
  place_.ApplyTo(g, g ? m_rig.Get() : nullptr);
}

void PeopleProxy::RefreshAnim(bool idle, float speed) {
  engine::Animator* a = anim.Get();
  if (!a) return;
  // Slow walkers still animate at normal rate: a speed of 0.4 gives 1, and 2.5 stays 2.5.
  a->speed = std::max(speed, 1.0f);
  a->SetBool("Idle", idle);
  a->SetInteger("WalkType", ToolMgr::RangeWithMax(0, 3));
  a->SetInteger("IdleType", ToolMgr::RangeWithMax(0, 3));
}

void PeopleProxy::SetTarget(int train) {
  // The owner stops calling ApplyPlace once the figure is in its removal list, so a move still
  // pending has to go out now.
  ApplyPlace();
  trainID = train;
  curTime = 0;
  if (engine::GameObject* g = go.Get()) lastPos = g->transform().position();
}

bool PeopleProxy::UpdateRemove(float deltaTime, engine::Vec3 carPos) {
  // Time runs on even when the object is gone, so the owner's entry still comes to its end.
  curTime += deltaTime;
  targetPos = carPos;
  if (engine::GameObject* g = go.Get())
    g->transform().SetPosition(engine::Vec3::Lerp(lastPos, targetPos, std::min(curTime / removeTime, 1.0f)));
  return curTime >= removeTime;
}

void PeopleProxy::Recycle() {
  engine::GameObject* g = go.Get();
  if (!g) return;
  g->SetActive(false);
  if (ObjectPool* pool = ObjectPool::Instance.Get()) pool->Reclaim(g);
}
