#pragma once
// The train of one city: a chain of cars on one loop of the city's track, the ticket price they
// charge, and the round that ends when every car has reached the end of the loop.
#include <memory>
#include <vector>

#include "city/PointGroup.h"
#include "framework/BigNumber.h"

class MovePointInfo;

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

  // Every car's step, in list order.
  void Update() override;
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
  // The final station of a loop: its point and its distance along the loop.
  struct StationPlace {
    std::weak_ptr<const engine::VertexPath> path;
    engine::Vec3 pos;
    float time = 0;
  };
  const StationPlace& StationOn(const PathPtr& path);
  std::vector<StationPlace> stations_;
};
