#pragma once
// One departing passenger: waits its turn at a spot near the terminus, then walks an exit path
// and vanishes at its end.
#include "city/PointInfo.h"

class LeaveGroup;

class LeaveInfo : public PointInfo {
 public:
  static constexpr float kStartRadius = 0.5f;

  // Starts `delay` distance units before the path's start, at a random spot near it.
  LeaveInfo(int index, LeaveGroup* group, PathPtr path, float delay, int colorNum);

  LeaveGroup* group;
  bool remove = false;
  engine::Vec3 curPos;
  int colorNum = 1;

  void Update() override;
  void ArriveFinal() override;
  void SetSpeed() override;
  void RandomPos();

 private:
  // The display message of a step (out of the step itself, which most passengers, hidden, end
  // without); `turned`: the heading is current.
  [[gnu::noinline]] void Show(bool turned);
};
