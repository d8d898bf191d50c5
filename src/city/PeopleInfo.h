#pragma once
// One arriving passenger: walks its station's path, steps to a spot near the platform, and waits.
#include "city/PointInfo.h"

class PeopleGroup;

class PeopleInfo final : public PointInfo {
 public:
  // The type and the colour number of a gold passenger (ordinary ones have 1 to 3).
  static constexpr int kGoldType = 4;
  static constexpr float kWaitRadius = 0.65f;

  // `progress` > 0 starts that far along the path (a fraction of its length).
  PeopleInfo(int index, PeopleGroup* group, PathPtr path, float progress);

  PeopleGroup* group;
  float targetTime = 0;
  engine::Vec3 lastPos, targetPos;
  engine::Vec3 lastDir, targetDir;
  bool waiting = false;
  int typeNum = 1;
  int colorNum = 1;

  void Update() override;
  // Update while the city is hidden: the walk goes on (a walker's place is worked out only when
  // it arrives), the step aside too, and a waiting passenger does nothing.
  void StepHidden() {
    if (path)
      Move();
    else if (!waiting)
      StepAside();
  }
  void ArriveFinal() override;
  void SetSpeed() override;
  // Picks the waiting spot within 0.65 of where the path ends.
  void RandomPos();

 private:
  // The display message of a step (out of the step itself, which most passengers, hidden, end
  // without); `placed`: the place and heading are current.
  [[gnu::noinline]] void Show(bool placed);
  // From the path's end to the waiting spot.
  void StepAside();
};
