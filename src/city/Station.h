#pragma once
// One station of a city: its walking path from the bus stop to the platform, its capacity and the
// passengers walking to it or waiting at it, in arrival order.
#include <memory>
#include <vector>

#include "city/PointInfo.h"

class PeopleGroup;
class PeopleInfo;

class Station {
 public:
  Station(int stationID, PeopleGroup* group);

  int stationID;
  int maxCount = 5;
  PeopleGroup* group;
  engine::Vec3 finalPos;
  PathPtr curPath;
  bool bridge = false;  // the path object is tagged "Bridge": usable only once the bridge is built
  std::vector<std::shared_ptr<PeopleInfo>> peopleList;

  // Reads the walking path named after the station from the city's current track level.
  void SetPath();
  void SetCount(int count) { maxCount = count; }
  // Has a path, is not full, and is not a bridge station of a city without its bridge.
  bool CanUse() const;
  bool IsFull() const { return static_cast<int>(peopleList.size()) >= maxCount; }
  int GetWaittingPeople() const;
};
