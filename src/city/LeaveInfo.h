#pragma once
// One departing passenger: waits its turn at a spot near the terminus, then walks an exit path
// and vanishes at its end.
#include <bit>
#include <cstdint>

#include "city/PointInfo.h"

class LeaveGroup;

class LeaveInfo final : public PointInfo {
 public:
  static constexpr float kStartRadius = 0.5f;

  // Starts `delay` distance units before the path's start, at a random spot near it.
  LeaveInfo(int index, LeaveGroup* group, PathPtr path, float delay, int colorNum);

  LeaveGroup* group;
  bool remove = false;
  engine::Vec3 curPos;
  int colorNum = 1;

  // On display, every step places the passenger. Hidden, a step only moves it on: the place (a
  // blend of the last one and the path's point, which only the display reads) is worked out for
  // those steps when the city comes on display.
  void Update() override;
  // Update while the city is hidden and the passenger is on its way: it only moves on.
  void StepHidden() {
    const float before = curTime, advance = StepTime() * speed;  // what Move adds
    Move();
    if (!path || remove)
      Finish(false);
    else if (lagSteps_ > 0 && std::bit_cast<uint32_t>(advance) == std::bit_cast<uint32_t>(lagAdvance_))
      ++lagSteps_;  // Lag's usual case
    else
      Lag(before, advance);
  }
  void ArriveFinal() override;
  void SetSpeed() override;
  void RandomPos();

 private:
  // The rest of a step once the passenger has moved: its place, and the display's message.
  void Finish(bool shown);
  // One hidden step from distance `before` by `advance`, whose place is still to be worked out.
  void Lag(float before, float advance);
  // Works out the place of the steps taken hidden, in order, as they would have been.
  void CatchUp();
  int lagSteps_ = 0;
  float lagFrom_ = 0, lagAdvance_ = 0;
  // The display message of a step (out of the step itself, which most passengers, hidden, end
  // without); `turned`: the heading is current.
  [[gnu::noinline]] void Show(bool turned);
};
