#pragma once
// The display of one arriving passenger, and its last 0.25 s walking into a car.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/ui/Animator.h"

// Places a figure through its physics body (or its transform when it has none), turned to `yaw`.
void PlaceFigure(engine::GameObject* go, engine::Rigidbody* rig, engine::Vec3 pos, float yaw);

// Where a figure's last move sent it, put in place once a frame (a frame may hold several steps).
class PendingPlace {
 public:
  void Set(engine::Vec3 pos, float yaw) {
    pending_ = true;
    pos_ = pos;
    yaw_ = yaw;
  }
  bool pending() const { return pending_; }
  // Places the figure if a move is still to be shown.
  void ApplyTo(engine::GameObject* go, engine::Rigidbody* rig);

 private:
  bool pending_ = false;
  engine::Vec3 pos_{};
  float yaw_ = 0;
};

class PeopleProxy {
 public:
  static constexpr float kRemoveTime = 0.25f;

  explicit PeopleProxy(engine::GameObject* go);

  engine::Weak<engine::GameObject> go;
  engine::Weak<engine::Rigidbody> m_rig;
  engine::Weak<engine::Animator> anim;
  bool init = false;
  int trainID = 0;
  float curTime = 0;
  float removeTime = kRemoveTime;
  engine::Vec3 lastPos, targetPos;

  // The first call places the figure at once; later calls move a walking figure (where it is shown
  // once per frame, by ApplyPlace: a frame may hold several steps) and turn a waiting one idle.
  void Move(engine::Vec3 pos, engine::Vec3 euler, bool waiting, float speed);
  // Puts the figure where the last walking move sent it, if it has not been put there yet.
  void ApplyPlace();
  void RefreshAnim(bool idle, float speed);
  // Starts walking into car `train` from where it stands.
  void SetTarget(int train);
  // One frame of walking into the car; true once it is inside.
  bool UpdateRemove(float deltaTime, engine::Vec3 carPos);
  // Back to the pool.
  void Recycle();

 private:
  PendingPlace place_;
};
