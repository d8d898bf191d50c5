#pragma once
// The arriving passengers of one city, its stations and its bus timer.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "city/PeopleInfo.h"
#include "city/PointGroup.h"
#include "city/Station.h"

class PeopleGroup final : public PointGroup {
 public:
  static constexpr int GOLD_CYCLE = 20;

  // Start values, station upgrades, stations, passengers already on their way, then a first load.
  explicit PeopleGroup(int sceneID);

  float speed = 1;
  float curTime = 0;
  float spawnTime = 15;
  float busSpeed = 1;
  float perTime = 0.5f;
  int stationCount = 3;
  int maxStationPeople = 3;
  int perBusPeople = 2;
  int goldCycle = 0;
  int curGoldIndex = 0;
  std::map<int, std::unique_ptr<Station>> stationDic;
  // Grows whenever a platform may have moved (Station::SetPath), so that what a car worked out
  // from the platforms' places knows when to work it out again.
  int layoutVersion = 0;
  // Grows whenever a passenger starts waiting at a platform (whoever sets `waiting` grows it), so
  // that a car that found no one waiting near it knows when to look again.
  int waitingVersion = 0;

  // Bus rate, load size, walking speed and capacity from the city's station levels.
  void SetStationUpgrade();
  // Stations 1 … the number of walking paths of the current track level (existing ones re-read).
  void InitStation();
  // Whether the next new passenger is a gold one (advances the gold cycle).
  bool IsGold();
  // Hands up to `free` waiting passengers of the station to car `trainIndex`, in arrival order.
  void StationBoarding(int stationID, int trainIndex, int free);
  // Moves the passengers, then runs the bus timer (the timer runs for locked cities too).
  void Update() override;
  // A hidden city's passengers take their full step too (what their hidden step is held to).
  static inline bool stepEveryPassenger = false;
  // The passengers not yet waiting, in list order: all a hidden step moves (a waiting one does
  // nothing). Kept as passengers are added and board (`waiting` only ever turns on, and grows
  // waitingVersion); made again from pointList when its size is not the one the group kept.
  const std::vector<PeopleInfo*>& Movers() {
    if (moversListSize_ != pointList.size() || moversWaiting_ != waitingVersion) RefreshMovers();
    return movers_;
  }

  void RandomAdd();
  void Add(int count);
  PeopleInfo* AddPeople(int stationID, float progress);
  // A usable station drawn at random (map order), or 0.
  int GetCanUseStation() const;
  // A station that is not full drawn at random, or 0.
  int GetRandomStation() const;
  int UsableStationCount() const;
  // Passengers standing at their stations, ready to board.
  int WaitingCount() const;
  // The stations of stationDic in its order, as a flat list for the cars' platform check of every
  // step; made again when the layout or the number of stations changed.
  const std::vector<std::pair<int, Station*>>& StationList() const {
    if (stationListLayout_ != layoutVersion || stationList_.size() != stationDic.size()) MakeStationList();
    return stationList_;
  }

 private:
  void MakeStationList() const;
  // Makes movers_ again from pointList, or takes out of it those who started waiting.
  void RefreshMovers();
  // pointList's size as movers_ knows it; kMoversUnknown once a change was missed.
  static constexpr size_t kMoversUnknown = SIZE_MAX;
  std::vector<PeopleInfo*> movers_;
  size_t moversListSize_ = 0;
  int moversWaiting_ = 0;  // waitingVersion when movers_ last dropped those waiting
  mutable std::vector<std::pair<int, Station*>> stationList_;
  mutable int stationListLayout_ = -1;
  // The stations a draw picks from, kept between draws (every new passenger draws one).
  mutable std::vector<int> drawIds_;
};
