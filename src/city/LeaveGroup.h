#pragma once
// The departing passengers of one city.
#include "city/LeaveInfo.h"
#include "city/PointGroup.h"

class LeaveGroup final : public PointGroup {
 public:
  explicit LeaveGroup(int sceneID) : PointGroup(sceneID) {}

  // A passenger of colour `colorNum` leaves after `delay`; dropped when there is no exit path.
  void AddPeople(float delay, int colorNum);
  void Remove(LeaveInfo* info);
};
