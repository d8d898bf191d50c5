#pragma once
// The display of one departing passenger.
#include "city/PeopleProxy.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/ui/Animator.h"

class LeaveProxy {
 public:
  // Activates the object, restarts its animation at speed 1 with a random walk.
  explicit LeaveProxy(engine::GameObject* go);

  engine::Weak<engine::GameObject> go;
  engine::Weak<engine::Rigidbody> m_rig;
  engine::Weak<engine::Animator> anim;

  // The animation follows at once; the figure is placed by ApplyPlace, once a frame.
  void Move(engine::Vec3 pos, engine::Vec3 euler, float speed, bool idle);
  void ApplyPlace();
  void Recycle();

 private:
  PendingPlace place_;
};
