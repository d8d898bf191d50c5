#pragma once
// The train of one city: a chain of cars on one loop of the city's track, the ticket price they
// charge, and the round that ends when every car has reached the end of the loop.
#include <cstdint>
#include <memory>
#include <vector>

#include "city/PointGroup.h"
#include "framework/BigNumber.h"

class MovePointInfo;
class PeopleGroup;

class GroupInfo final : public PointGroup {
 public:
  // Picks a loop, then builds the cars from the city's train upgrades.
  explicit GroupInfo(int sceneID);

  float length = 0;
  float stationTime = 0;  // distance of the final station along the loop
  engine::Vec3 stationPos;
  PathPtr curPath;
  int stopTrainID = 0;
  float perTime = 0.2f;
  float offsetTime = 0;
  BigNumber price;
  float time = 0;  // seconds per run of the loop
  float speed = 0;

  // Every car's step, in list order. While the city is hidden a car that foresaw its quiet steps
  // only moves on until it reaches what it foresaw.
  void Update() override;
  // Every hidden car takes its full step too, and every shown car works out its place afresh
  // (what the foreseen steps and the places kept from earlier rounds are held to).
  static inline bool stepEveryCar = false;
  // A new random loop of the city's road level (the old one stays when there is none).
  void SetPath();
  // Car count, price and round time from the train upgrades; missing cars are appended.
  void RefreshPoint();
  // Unloads `count` passengers of car `index` at the final station and pays their second fare.
  void StopStation(int index, int count, const std::vector<int>& colorList);
  // Called by a car at the end of the loop; the round ends once every car is there.
  void Finish();
  // A boarding passenger of colour `colorNum` gets on car `index`.
  void AddPeople(int index, int colorNum);
  // The road level changed: a new loop, every car back to its start distance.
  void RoadChange();
  // The first car that is neither full nor unloaded this round, or nothing.
  MovePointInfo* GetIdleTrain() const;

  MovePointInfo* Car(int index) const;
  int CarCount() const { return static_cast<int>(pointList.size()); }
  // Passengers on board over all cars.
  int RidingCount() const;

  // Books one fare: price × the gold multiplier of the ad offers.
  static void PayFare(const BigNumber& price);

 private:
  // While the city is hidden: the epoch under which the cars foresee their quiet steps, a new one
  // whenever what they foresaw them from may have changed (the passengers' platform layout or
  // waiting, the loop and its final station, the city coming on display). 0 while it is shown.
  uint64_t QuietEpoch(const PeopleGroup* people, const SceneMgr& scenes);
  // A car's step that is not a foreseen quiet one (after its quiet move when `moved`); the epoch
  // the next car steps under.
  [[gnu::noinline]] uint64_t StepCar(MovePointInfo& car, bool moved, const PeopleGroup* people,
                                     const SceneMgr& scenes);
  uint64_t quietEpoch_ = 1;
  const PeopleGroup* quietPeople_ = nullptr;
  int quietLayout_ = -1, quietWaiting_ = -1;
  bool quietShown_ = true;

  // The final station of a loop: its point and its distance along the loop.
  struct StationPlace {
    std::weak_ptr<const engine::VertexPath> path;
    engine::Vec3 pos;
    float time = 0;
  };
  const StationPlace& StationOn(const PathPtr& path);
  std::vector<StationPlace> stations_;
};
