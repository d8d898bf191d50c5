/*
 * Drives the pooled figure of one departing passenger. Move updates the animation and stores the
 * place, and ApplyPlace later puts the figure there.
 */
#include "city/LeaveProxy.h"

#include "city/PeopleProxy.h"
#include "framework/ObjectPool.h"
#include "framework/ToolMgr.h"

LeaveProxy::LeaveProxy(engine::GameObject* object) : go(object) {
  if (!object) return;
  m_rig.Reset(object->GetComponent<engine::Rigidbody>());
  anim.Reset(object->GetComponent<engine::Animator>());
  object->SetActive(true);
  if (engine::Animator* a = anim.Get()) {
    a->speed = 1;
    // A pooled object may still be in the state its last use left.
    a->Restart();
    a->SetInteger("WalkType", ToolMgr::RangeWithMax(0, 3));
  }
}

void LeaveProxy::Move(engine::Vec3 pos, engine::Vec3 euler, float speed, bool idle) {
  engine::Animator* a = anim.Get();
  if (a) {
    if (idle) {
      a->SetBool("Idle", true);
      a->SetInteger("IdleType", 1);
    } else if (a->GetBool("Idle")) {
      a->SetBool("Idle", false);
      a->SetInteger("WalkType", ToolMgr::RangeWithMax(0, 3));
    }
  }
  place_.Set(pos, euler.y);
  if (a) a->speed = speed;
}

void LeaveProxy::ApplyPlace() {
  if (place_.pending()) place_.ApplyTo(go.Get(), m_rig.Get());
}

void LeaveProxy::Recycle() {
  // Once recycled, the figure is no longer reached by LeaveCtrl::Update, so a pending place is
  // applied now.
  ApplyPlace();
  engine::GameObject* g = go.Get();
  if (!g) return;
  g->SetActive(false);
  if (ObjectPool* pool = ObjectPool::Instance.Get()) pool->Reclaim(g);
}
