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
  // Whoever adds or takes a passenger here tells the station (ListChanged).
  std::vector<std::shared_ptr<PeopleInfo>> peopleList;

  // Reads the walking path named after the station from the city's current track level.
  void SetPath();
  void SetCount(int count) { maxCount = count; }
  // Has a path, is not full, and is not a bridge station of a city without its bridge.
  bool CanUse() const;
  bool IsFull() const { return static_cast<int>(peopleList.size()) >= maxCount; }
  // The cars ask every step: the count is kept while the list and the city's `waitingVersion`
  // (which grows whenever a passenger starts waiting) are unchanged.
  int GetWaittingPeople() const {
    if (waitingFor_.version != *cityWaiting_ || waitingFor_.list != listVersion_ ||
        waitingFor_.size != peopleList.size())
      CountWaiting();
    return waiting_;
  }
  // A passenger was added to or taken from peopleList.
  void ListChanged() { ++listVersion_; }

 private:
  void CountWaiting() const;
  const int* cityWaiting_;  // the group's waitingVersion
  int listVersion_ = 0;
  struct CountedAt {
    int version = -1, list = -1;
    size_t size = 0;
  };
  mutable CountedAt waitingFor_;
  mutable int waiting_ = 0;
};
