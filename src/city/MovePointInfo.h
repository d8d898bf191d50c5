#pragma once
// One car of a train: up to three passengers, boarding when it passes a station with waiting
// passengers, unloading once past the final station.
#include <cstdint>
#include <memory>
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
  void Step(const PeopleGroup* people, const SceneMgr& scenes) { StepAfter(false, people, scenes); }
  // Whether the car foresaw its quiet steps under `quiet`, the train's epoch while its city is
  // hidden (0, which no car foresees under, while it is shown).
  bool Foreseen(uint64_t quiet) const { return quiet == quietEpoch_; }
  // A foreseen car's move; true when it stays within its quiet stretch (nothing else to do).
  bool MoveQuietly() {
    curTime += StepTime() * speed;
    return curTime < wake_ && curTime >= quietFrom_;
  }
  // The rest of the step, after MoveQuietly when `moved` (which left the car short of its wake).
  void StepAfter(bool moved, const PeopleGroup* people, const SceneMgr& scenes) {
    if (moved) {
      if (curTime >= path->length()) ArriveFinal();
    } else {
      if (isFinish) return;
      Move();
    }
    const bool shown = scenes.IsThisScene(group->sceneID);
    // Nothing to check, so nothing sent: the city is still hidden.
    if (!shown && Quiet(people)) return;
    StepOn(shown);
  }
  // After a step that was not a foreseen quiet one, with the city hidden: works out how far the
  // car's steps stay quiet under the train's `epoch`, or nothing when that needs the full step to
  // find out. Its passengers and last station are then changed only through its methods.
  void ForeseeQuiet(const PeopleGroup* people, uint64_t epoch);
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
  // Its city went off display: what PlaceShown kept goes (the next city on display keeps its own).
  void ForgetPlaces();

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
  // On display: CountPos(true), or what it gave at the same distance of the same loop in an
  // earlier round. Every round starts a car at the same distance and moves it by the same steps
  // while the speed stays, so its distances come again to the bit, and the place, angles and
  // direction follow from the loop and the distance alone.
  void PlaceShown();
  void FindPlacedLoop();
  // Check, working out the car's place first where the platforms need it unless `posKnown`.
  void CheckAt(bool posKnown);
  // Whether the platform check can be skipped: the car is still inside the stretch of its path
  // in which no platform can come within reach.
  bool ClearOfPlatforms(const PeopleGroup* people) const {
    return ClearanceHolds(people) && curTime >= clearFrom_ && curTime <= clearUntil_;
  }
  // Whether the stretch last measured still stands: the same path, platforms, waiting and station.
  bool ClearanceHolds(const PeopleGroup* people) const {
    return clearPath_ == path.get() && clearLayout_ == people->layoutVersion &&
           clearWaiting_ == people->waitingVersion && clearStation_ == curStationID;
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

  // A hidden car's foreseen quiet stretch: while the train's epoch is `quietEpoch_`, every distance
  // in [quietFrom_, wake_) is a quiet step — short of the path's end, of the final station with
  // someone on board, and inside the stretch clear of platforms. What it was foreseen from changes
  // in the car's own steps (its last station), or ends it (ForgetQuiet): a passenger boarding, a
  // new path or round. No epoch is ever kNoQuiet (nor 0, what the train passes while shown).
  static constexpr uint64_t kNoQuiet = ~uint64_t{0};
  void ForgetQuiet() { quietEpoch_ = kNoQuiet; }
  uint64_t quietEpoch_ = kNoQuiet;
  float quietFrom_ = 0, wake_ = 0;

  // What PlaceShown worked out, by loop and by the steps from the round's start distance.
  struct Placed {
    uint32_t distance = 0;  // its bits
    bool known = false;
    engine::Vec3 pos, euler, dir;
  };
  struct PlacedLoop {
    std::weak_ptr<const engine::VertexPath> path;
    std::vector<Placed> steps;
  };
  static constexpr size_t kPlacedLoops = 4, kPlacedSteps = 4096;
  std::vector<PlacedLoop> placedLoops_;
  PlacedLoop* placedLoop_ = nullptr;  // that of `placedPath_`
  const engine::VertexPath* placedPath_ = nullptr;
};
