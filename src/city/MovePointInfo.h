#pragma once
// One car of a train: up to three passengers, boarding when it passes a station with waiting
// passengers, unloading once past the final station.
#include <vector>

#include "city/GroupInfo.h"
#include "city/PeopleGroup.h"
#include "city/PointInfo.h"

class MovePointInfo final : public PointInfo {
 public:
  // A car behind others starts one unit behind the current last car, in its round state.
  MovePointInfo(GroupInfo* group, int index);

  static constexpr float kBoardingReach = 1.5f;  // ground distance to a platform that lets a car board
  static constexpr int kExpPerPassenger = 5;

  GroupInfo* group;
  float scale = 1.0f;
  int curStationID = 0;
  int curPeople = 0;
  int maxPeople = 3;
  bool isFinish = false;
  bool overStation = false;
  std::vector<int> colorList;

  void Update() override;
  // Update, given the passengers of the car's city (what PeopleMgr holds for it) and the cities,
  // which the train looks up once for all its cars.
  void Step(const PeopleGroup* people, const SceneMgr& scenes) {
    if (isFinish) return;
    Move();
    const bool shown = scenes.IsThisScene(group->sceneID);
    // Nothing to check, so nothing sent: the city is still hidden. Most hidden steps end here.
    if (!shown && Quiet(people)) return;
    StepOn(shown);
  }
  void ArriveFinal() override;
  void SetPath(PathPtr p) override;
  void Reset() override;
  void SetSpeed() override;

  // Asks nearby stations to board and unloads past the final station (`pos` must be current).
  void Check();
  // This car takes the boarding at `stationID` (`count` assigned passengers, `goldCount` of them gold).
  void StationBoarding(int stationID, int count, int goldCount);
  // One passenger of colour `colorNum` got on.
  void AddPeople(int colorNum);
  bool IsFull() const { return curPeople >= maxPeople; }

 private:
  // The display message of a step (out of the step itself, which most cars, hidden, end
  // without); `placed`: the place and heading are current.
  [[gnu::noinline]] void Show(bool placed);
  // The step after the move, unless it is a quiet hidden one.
  [[gnu::noinline]] void StepOn(bool shown);
  // Whether the check would do nothing this step: no platform can be within reach (or the car is
  // full, or its city has no passengers) and nothing is to unload.
  bool Quiet(const PeopleGroup* people) const {
    if (curPeople > 0 && curTime >= group->stationTime) return false;
    if (curPeople >= maxPeople) return true;
    return !people || (path && ClearOfPlatforms(people));
  }
  // Check, working out the car's place first where the platforms need it unless `posKnown`.
  void CheckAt(bool posKnown);
  // Whether the platform check can be skipped: the car is still inside the stretch of its path
  // in which no platform can come within reach.
  bool ClearOfPlatforms(const PeopleGroup* people) const {
    return clearPath_ == path.get() && clearLayout_ == people->layoutVersion &&
           clearWaiting_ == people->waitingVersion && clearStation_ == curStationID && curTime >= clearFrom_ &&
           curTime <= clearUntil_;
  }
  // Works out that stretch from the car's position (which must be current) and the platforms the
  // check would board at; true when none of those is within reach now.
  bool MeasureClearance(const PeopleGroup* people);

  // A point on a path moves no farther than the distance it travels along it, so a car whose
  // nearest platform with someone waiting is D away cannot reach one before it has gone about
  // D − reach farther, while no one else starts waiting and it boards nowhere.
  const engine::VertexPath* clearPath_ = nullptr;
  int clearLayout_ = -1, clearWaiting_ = -1, clearStation_ = -1;
  float clearFrom_ = 0, clearUntil_ = -1;
};
