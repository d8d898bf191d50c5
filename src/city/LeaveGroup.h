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
  // A hidden city's passengers take their hidden step.
  void Update() override;
  // A hidden city's passengers take their full step too (what their hidden step is held to).
  static inline bool stepEveryPassenger = false;
};
