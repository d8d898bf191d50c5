#pragma once
// A point that follows a path by distance: a car, an arriving or a departing passenger. Its
// distance grows by the fixed step times its speed; its position, angles and direction are read
// from the path at that distance (beyond the ends the path's end points stand).
#include <cstddef>
#include <memory>

#include "engine/Math.h"
#include "engine/Path.h"
#include "engine/Time.h"

using PathPtr = std::shared_ptr<const engine::VertexPath>;

class PointInfo {
 public:
  virtual ~PointInfo() = default;

  int index = 0;
  PathPtr path;
  engine::Vec3 pos;
  engine::Vec3 euler;
  engine::Vec3 m_dir;
  float curTime = 0;
  float speed = 1;

  // Move, then CountPos.
  virtual void Update();
  // With a path: the distance grows by the step × speed; at the path's length, ArriveFinal.
  virtual void Move() {
    if (!path) return;
    curTime += StepTime() * speed;
    if (curTime >= path->length()) ArriveFinal();
  }
  virtual void ArriveFinal() { curTime = 0; }
  virtual void SetPath(PathPtr p) { path = std::move(p); }
  virtual void Reset() { curTime = 0; }
  virtual void SetSpeed() {}
  // With a path: position, Euler angles and direction at the current distance. Without
  // `withAngles` only the position is updated: angles and direction matter only to a point on
  // display, and working them out is most of the cost of a step.
  void CountPos(bool withAngles = true);
  // With a path: only the Euler angles and direction at the current distance.
  void CountAngles();

  // The duration of one simulation step: the engine's fixed step.
  static float StepTime() { return engine::Time::fixedDeltaTime; }

 private:
  void SetAngles(engine::Vec3 dir);
  // SetAngles for a direction the headings' memory does not hold (out of line: it is rare).
  [[gnu::noinline]] void TurnAfresh(engine::Vec3 dir);

  size_t pathHint_ = 0;  // where on the path the last CountPos found the point
  // The direction the angles were last worked out for, and what they came to.
  engine::Vec3 anglesDir_, anglesEuler_;
};
