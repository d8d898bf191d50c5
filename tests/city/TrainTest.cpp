// Trains: movement by distance at the fixed step, the tap boost, cars added by upgrades, boarding
// reach and car choice, fares, unloading and the end of a round.
#include <cstring>

#include "city/CityFixture.h"
#include "economy/GradeMgr.h"
#include "economy/UpgradeMgr.h"
#include "framework/LocalSave.h"

namespace citytest {
namespace {

using engine::Vec3;

class TrainTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    // A straight 40-unit line along x; the final station is its far end. One station whose
    // platform is 1.2 units beside the line at x = 10.
    UseTrack(Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 2));
    UseWalks({Line({{10, 0, 6}, {10, 0, 1.2f}})});
  }
  // Puts a car at distance d and lets it look for stations.
  void PlaceAndCheck(MovePointInfo& car, float d) {
    car.curTime = d;
    car.CountPos();
    car.Check();
  }
  int StepsUntilFinished(int car, int limit = 5000) {
    for (int i = 1; i <= limit; ++i) {
      SimStep();
      if (Car(car).isFinish) return i;
    }
    return -1;
  }
};

TEST_F(TrainTest, TheLineGivesLengthAndFinalStationDistance) {
  EXPECT_NEAR(Train().length, 40.0f, 0.01f);
  EXPECT_NEAR(Train().stationTime, 40.0f, 0.05f);
  EXPECT_EQ(Train().CarCount(), 2);
  EXPECT_FLOAT_EQ(Car(0).curTime, 0.0f);
  EXPECT_FLOAT_EQ(Car(1).curTime, -1.0f);
}

struct RoundCase {
  int speedLevel;
  int speedMultiple;
  int steps;  // fixed steps of 0.02 s for one run of the line
};

class RoundTimeTest : public TrainTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundTimeTest, OneRunTakesTheRoundTimeOfTheSpeedLevel) {
  const RoundCase c = GetParam();
  LocalSave::SetInt("1_Speed", c.speedLevel);
  Train().RefreshPoint();
  SetMultipliers(1, 1, c.speedMultiple);
  EXPECT_NEAR(StepsUntilFinished(0), c.steps, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, RoundTimeTest,
                         ::testing::Values(RoundCase{1, 1, 1000},   // 20 s
                                           RoundCase{20, 1, 525},   // 10.5 s
                                           RoundCase{1, 2, 500}));  // the "Speed x2" offer halves it

TEST_F(TrainTest, TheSpeedOfferBoostsOnlyTheCurrentCity) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  SetMultipliers(1, 1, 2);
  MovePointInfo& other = Car(0, 2);
  const float before = other.curTime;
  SimStep();
  EXPECT_NEAR(other.curTime - before, Train(2).speed * 0.02f, 1e-4f);
  EXPECT_NEAR(Car(0).curTime, 2 * Train().speed * 0.02f, 1e-4f);
}

// A city off display works out its cars' positions only; the step that puts it on display sends
// the angles and direction of the path where each car is, as every step of a shown city does.
TEST_F(TrainTest, ACityOffDisplayMovesItsCarsAndShowsTheirAnglesOnceOnDisplay) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  UseTrack(Line({{0, 0, 0}, {0, 0, 8}, {8, 0, 8}, {8, 3, 16}}), 2);  // turns and climbs
  SetMultipliers(1, 1, 1);  // one step per step: the message shows where the car is after it
  rec.Listen({SendType::MovePoint});
  for (int shownFrom : {0, 150, 330}) {
    SCOPED_TRACE(shownFrom);
    SceneMgr::Instance().CurSceneID(1);
    MovePointInfo& car = Car(0, 2);
    const float before = car.curTime;
    SimStep(shownFrom);
    if (shownFrom > 0) {
      EXPECT_GT(car.curTime, before);  // off display, the car runs on
    }
    const PathPtr path = car.path;
    SceneMgr::Instance().CurSceneID(2);
    rec.Clear();
    SimStep();
    const auto sent = rec.All(SendType::MovePoint);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].Int(0), 0);
    // Where an off-display car stands is worked out only where something reads it; the first
    // message on display shows exactly where it is.
    const Vec3 expected = path->GetPointAtDistance(car.curTime), shownPos = sent[0].Vec(1);
    EXPECT_EQ(std::memcmp(&shownPos, &expected, sizeof(Vec3)), 0);
    const Vec3 dir = path->GetDirectionAtDistance(car.curTime);
    const Vec3 euler = path->GetRotationAtDistance(car.curTime).ToEuler();
    const Vec3 shownDir = sent[0].Vec(4), shownEuler = sent[0].Vec(2);
    EXPECT_EQ(std::memcmp(&shownDir, &dir, sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(&shownEuler, &euler, sizeof(Vec3)), 0);
  }
}

// A car on display runs the distances of its earlier rounds again; on another loop of the same
// length (the same distances) it is placed on that loop.
TEST_F(TrainTest, ACarOnDisplayIsPlacedOnTheLoopItRuns) {
  SetMultipliers(1, 1, 1);
  rec.Listen({SendType::MovePoint});
  const engine::BezierPath loops[] = {Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 2),
                                      Line({{0, 0, 5}, {20, 0, 5}, {40, 0, 5}}, false, 2)};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    UseTrack(loops[round % 2]);
    for (int step = 0; step < 150; ++step) {
      rec.Clear();
      SimStep();
      const auto sent = rec.All(SendType::MovePoint);
      ASSERT_FALSE(sent.empty());
      ASSERT_EQ(sent[0].Int(0), 0);
      const Vec3 expected = Car(0).path->GetPointAtDistance(Car(0).curTime), shownPos = sent[0].Vec(1);
      ASSERT_EQ(std::memcmp(&shownPos, &expected, sizeof(Vec3)), 0) << step;
    }
  }
}

TEST_F(TrainTest, LockedCitiesStandStill) {
  ASSERT_FALSE(SceneMgr::Instance().GetInfo(3)->IsUnlock());
  const float before = Car(0, 3).curTime;
  SimStep(50);
  EXPECT_FLOAT_EQ(Car(0, 3).curTime, before);
}

// Steps in which the current city ran twice, out of `steps`, pressing at the given steps.
int BoostedSteps(CityTest& t, MovePointInfo& car, int steps, const std::vector<int>& pressAt) {
  int boosted = 0;
  for (int i = 0; i < steps; ++i) {
    for (int p : pressAt)
      if (p == i) Send::SendMsg(msg::TrainAcc{});
    const float before = car.curTime;
    MovePointMgr::Instance().Update();
    if (car.curTime - before > 1.5f * car.group->speed * 0.02f) ++boosted;
  }
  (void)t;
  return boosted;
}

TEST_F(TrainTest, APressDoublesTheStepsForHalfASecond) {
  const int boosted = BoostedSteps(*this, Car(0), 100, {0});
  EXPECT_GE(boosted, 24);
  EXPECT_LE(boosted, 25);
  EXPECT_FALSE(MovePointMgr::Instance().doubleTimes);
}

TEST_F(TrainTest, PressesAThirdOfASecondApartKeepTheBoostWithoutAGap) {
  // Presses at 0, 0.3, 0.6 and 0.9 s: boosted until about 1.4 s.
  const int boosted = BoostedSteps(*this, Car(0), 100, {0, 15, 30, 45});
  EXPECT_GE(boosted, 69);
  EXPECT_LE(boosted, 70);
}

TEST_F(TrainTest, EachTrainLevelAppendsACarOneUnitBehindTheLast) {
  SimStep(100);
  const float lastTime = Car(1).curTime;
  UpgradeMgr::Instance().GetUpgradeInfo(1)->LvUp(UpgradeType::Train);
  ASSERT_EQ(Train().CarCount(), 3);
  EXPECT_FLOAT_EQ(Car(2).curTime, lastTime - 1.0f);
  EXPECT_EQ(Car(2).isFinish, Car(1).isFinish);
  EXPECT_EQ(Car(2).index, 2);
  EXPECT_FLOAT_EQ(Car(2).speed, Train().speed);
}

struct ReachCase {
  Vec3 platform;
  bool boards;
};

class ReachTest : public TrainTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, ACarBoardsWithinOneAndAHalfUnitsOnTheGround) {
  const ReachCase c = GetParam();
  People().stationDic.at(1)->finalPos = c.platform;
  AddWaiting(1);
  PlaceAndCheck(Car(0), 10);
  EXPECT_EQ(Car(0).curPeople, c.boards ? 1 : 0);
  EXPECT_EQ(People().stationDic.at(1)->peopleList.empty(), c.boards);
}

INSTANTIATE_TEST_SUITE_P(Distances, ReachTest,
                         ::testing::Values(ReachCase{{10, 0, 1.2f}, true}, ReachCase{{10, 0, 1.5f}, true},
                                           ReachCase{{10, 0, 1.51f}, false}, ReachCase{{10.6f, 0, 0.8f}, true},
                                           ReachCase{{10, 3.0f, 1.0f}, true},  // height does not count
                                           ReachCase{{12, 0, 0}, false}));

// Off display a car skips working out its place while no platform can be within reach; it still
// boards where a car on display does, on the same step.
TEST_F(TrainTest, ACarOffDisplayBoardsOnTheSameStepAsOneOnDisplay) {
  // City 2 is city 1's twin, off display.
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  UseTrack(Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 2), 2);
  UseWalks({Line({{10, 0, 6}, {10, 0, 1.2f}})}, {}, 2);
  SetMultipliers(1, 1, 1);
  ClearPassengers(1);
  ClearPassengers(2);
  AddWaiting(1, 1, 1);
  AddWaiting(1, 1, 2);
  int boardedAt[3] = {0, -1, -1};
  for (int step = 1; step <= 2000 && (boardedAt[1] < 0 || boardedAt[2] < 0); ++step) {
    SimStep();
    for (int city : {1, 2})
      if (boardedAt[city] < 0 && Car(0, city).curPeople + Car(1, city).curPeople > 0) boardedAt[city] = step;
  }
  EXPECT_GT(boardedAt[1], 0);
  EXPECT_EQ(boardedAt[2], boardedAt[1]);
}

// A car that has left a station passes over it in its platform check; off display it then foresees
// no stop to its loop's end. Boarded there by the car behind it (the car ahead is full), it still
// unloads at the final station, on display or not.
TEST_F(TrainTest, ACarBoardedByTheOneBehindItUnloadsAtTheFinalStation) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  SetMultipliers(1, 1, 1);
  for (int city : {1, 2}) {
    UpgradeMgr::Instance().GetUpgradeInfo(city)->LvUp(UpgradeType::Train);
    UseTrack(Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 1), city);  // final station halfway
    UseWalks({Line({{10, 0, 6}, {10, 0, 1.2f}})}, {}, city);
    ASSERT_EQ(Train(city).CarCount(), 3);
    Car(0, city).curTime = 13;
    Car(0, city).curPeople = 3;
    Car(0, city).colorList = {1, 1, 1};
    Car(1, city).curTime = 12;
    Car(1, city).curStationID = 1;
    Car(2, city).curTime = 8;
    AddWaiting(1, 2, city);
  }
  rec.Listen({SendType::PeopleLeave});
  SimStep(60);  // the last car passes the platform
  for (int city : {1, 2}) {
    EXPECT_EQ(Car(1, city).curPeople, 1) << city;
    EXPECT_EQ(Car(1, city).colorList, std::vector<int>{2}) << city;
  }
  SimStep(240);  // the middle car is 4 units past the final station
  int leftCar1 = 0;
  for (const auto& leave : rec.All(SendType::PeopleLeave)) leftCar1 += leave.Int(2) == 2;
  EXPECT_EQ(leftCar1, 2);  // once in each city
  for (int city : {1, 2}) {
    EXPECT_EQ(Car(1, city).curPeople, 0) << city;
    EXPECT_TRUE(Car(1, city).overStation) << city;
    EXPECT_FALSE(Car(1, city).isFinish) << city;
  }
}

// A car that found nobody waiting within its reach looks again as soon as someone starts waiting
// there: on display or not, it boards on the next step.
TEST_F(TrainTest, ACarInReachBoardsTheStepAfterSomeoneStartsWaiting) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  UseTrack(Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 2), 2);
  UseWalks({Line({{10, 0, 6}, {10, 0, 1.2f}})}, {}, 2);
  SetMultipliers(1, 1, 1);
  // The platform (1.2 beside the line) is in reach from x ≈ 9.1 to 10.9; the passenger stepping
  // aside starts waiting once the car is well inside.
  const float inReachSteps = 1.8f / (Train().speed * PointInfo::StepTime());
  ASSERT_GT(inReachSteps, 20);
  PeopleInfo* aside[3] = {};
  for (int city : {1, 2}) {
    ClearPassengers(city);
    Car(0, city).curTime = 8.8f;
    PeopleInfo* p = AddWaiting(1, 1, city);
    p->waiting = false;
    p->curTime = 0;
    p->targetTime = inReachSteps * 0.5f * PointInfo::StepTime();
    p->lastPos = p->targetPos = p->pos;
    aside[city] = p;
  }
  int waitedAt[3] = {-1, -1, -1}, boardedAt[3] = {-1, -1, -1};
  for (int step = 1; step <= 2 * inReachSteps && (boardedAt[1] < 0 || boardedAt[2] < 0); ++step) {
    SimStep();
    for (int city : {1, 2}) {
      if (waitedAt[city] < 0 && aside[city]->waiting) waitedAt[city] = step;
      if (boardedAt[city] < 0 && Car(0, city).curPeople + Car(1, city).curPeople > 0) boardedAt[city] = step;
    }
  }
  for (int city : {1, 2}) {
    EXPECT_GT(waitedAt[city], 1) << city;
    EXPECT_EQ(boardedAt[city], waitedAt[city] + 1) << city;
  }
}

TEST_F(TrainTest, PassengersStillWalkingBoardNobody) {
  PeopleInfo* p = AddWaiting(1);
  p->waiting = false;
  PlaceAndCheck(Car(0), 10);
  EXPECT_EQ(Car(0).curPeople, 0);
  EXPECT_EQ(Car(0).curStationID, 0);
}

TEST_F(TrainTest, BoardingGoesToTheFirstCarWithFreeSeats) {
  UpgradeMgr::Instance().GetUpgradeInfo(1)->LvUp(UpgradeType::Train);
  ASSERT_EQ(Train().CarCount(), 3);
  Car(0).curPeople = 3;
  Car(0).colorList = {1, 2, 3};
  AddWaiting(1);
  PlaceAndCheck(Car(2), 10);
  EXPECT_EQ(Car(1).curPeople, 1);
  EXPECT_EQ(Car(2).curPeople, 0);
  EXPECT_EQ(Car(2).curStationID, 1);  // the car that reached the station remembers it
}

TEST_F(TrainTest, ACarTakesOnlyTheWaitingPassengers) {
  for (int i = 0; i < 3; ++i) AddWaiting(1)->waiting = false;
  AddWaiting(1, 2);
  AddWaiting(1, 3);
  PlaceAndCheck(Car(0), 10);
  EXPECT_EQ(Car(0).curPeople, 2);
  EXPECT_EQ(Car(0).colorList, (std::vector<int>{2, 3}));
  EXPECT_EQ(People().stationDic.at(1)->peopleList.size(), 3u);
  EXPECT_EQ(People().pointList.size(), 3u);
}

TEST_F(TrainTest, TheSameStationIsNotServedTwiceInARow) {
  UseWalks({Line({{10, 0, 6}, {10, 0, 1.2f}}), Line({{20, 0, 6}, {20, 0, 1.2f}})});
  AddWaiting(1);
  PlaceAndCheck(Car(0), 10);
  ASSERT_EQ(Car(0).curPeople, 1);
  AddWaiting(1);
  PlaceAndCheck(Car(0), 10);
  EXPECT_EQ(Car(0).curPeople, 1);
  AddWaiting(2);
  PlaceAndCheck(Car(0), 20);
  EXPECT_EQ(Car(0).curPeople, 2);
  PlaceAndCheck(Car(0), 10);  // after another station it is served again
  EXPECT_EQ(Car(0).curPeople, 3);
}

struct FareCase {
  float goldRewardMul;
  int doubleGold;
  double multiplier;
};

class FareTest : public TrainTest, public ::testing::WithParamInterface<FareCase> {};

TEST_P(FareTest, EveryPassengerPaysTheTicketTimesTheMultipliersTwice) {
  const FareCase c = GetParam();
  SetMultipliers(c.goldRewardMul, c.doubleGold);
  Train().price = BigNumber(50);
  SetGold(0);
  const int exp0 = GradeMgr::Instance().CurExp();
  for (int i = 0; i < 3; ++i) AddWaiting(1);
  PlaceAndCheck(Car(0), 10);
  ASSERT_EQ(Car(0).curPeople, 3);
  EXPECT_NEAR(Gold(), 3 * 50 * c.multiplier, 1e-6);
  EXPECT_EQ(GradeMgr::Instance().CurExp() - exp0, 15);
  PlaceAndCheck(Car(0), Train().stationTime);
  EXPECT_EQ(Car(0).curPeople, 0);
  EXPECT_TRUE(Car(0).overStation);
  EXPECT_NEAR(Gold(), 2 * 3 * 50 * c.multiplier, 1e-6);
  EXPECT_EQ(GradeMgr::Instance().CurExp() - exp0, 30);
}

INSTANTIATE_TEST_SUITE_P(Multipliers, FareTest,
                         ::testing::Values(FareCase{1, 1, 1}, FareCase{2, 1, 2}, FareCase{1, 2, 2}, FareCase{2, 2, 4}));

TEST_F(TrainTest, AGoldPassengerPutsADollarInTheBankWhenBoardingAndWhenLeaving) {
  SceneInfo& city = *SceneMgr::Instance().GetInfo(1);
  city.BankCount(0);
  rec.Listen({SendType::BankChange});
  AddWaiting(1, 4);
  AddWaiting(1, 2);
  PlaceAndCheck(Car(0), 10);
  EXPECT_EQ(city.BankCount(), 1);
  PlaceAndCheck(Car(0), Train().stationTime);
  EXPECT_EQ(city.BankCount(), 2);
  ASSERT_EQ(rec.Count(SendType::BankChange), 2);
  EXPECT_EQ(rec.All(SendType::BankChange)[1].Int(0), 2);
}

TEST_F(TrainTest, UnloadingDelaysGrowAcrossTheCarsOfARound) {
  rec.Listen({SendType::PeopleLeave, SendType::AddExp, SendType::TrainColorCube});
  Car(0).curPeople = 2;
  Car(0).colorList = {1, 2};
  Car(1).curPeople = 3;
  Car(1).colorList = {3, 4, 1};
  PlaceAndCheck(Car(0), Train().stationTime);
  PlaceAndCheck(Car(1), Train().stationTime);
  const auto leaves = rec.All(SendType::PeopleLeave);
  ASSERT_EQ(leaves.size(), 5u);
  const std::vector<float> delays{0, 0.2f, 0.2f, 0.4f, 0.6f};
  const std::vector<int> colors{1, 2, 3, 4, 1};
  for (size_t i = 0; i < leaves.size(); ++i) {
    EXPECT_EQ(leaves[i].Int(0), 1);
    EXPECT_NEAR(leaves[i].Float(1), delays[i], 1e-5f) << i;
    EXPECT_EQ(leaves[i].Int(2), colors[i]);
  }
  EXPECT_EQ(rec.Count(SendType::AddExp), 5);
  // Each car's seat markers are cleared for the display.
  ASSERT_EQ(rec.Count(SendType::TrainColorCube), 2);
  EXPECT_TRUE(rec.All(SendType::TrainColorCube)[0].Ints(1).empty());
  EXPECT_EQ(Train().stopTrainID, 1);
}

TEST_F(TrainTest, AnEmptyCarPassingTheFinalStationStaysAvailable) {
  PlaceAndCheck(Car(0), Train().stationTime + 0.01f);
  EXPECT_FALSE(Car(0).overStation);
  EXPECT_EQ(Train().GetIdleTrain(), &Car(0));
}

TEST_F(TrainTest, ARoundEndsOnceWhenTheLastCarArrivesInAnyCity) {
  rec.Listen({SendType::CompleteRound});
  int steps = StepsUntilFinished(0);
  ASSERT_GT(steps, 0);
  EXPECT_EQ(rec.Count(SendType::CompleteRound), 0);  // the second car is still on its way
  EXPECT_TRUE(Car(0).isFinish);
  for (int i = 0; i < 30 && rec.Count(SendType::CompleteRound) == 0; ++i) SimStep();
  // City 1's round has ended; the new round restarts both cars from 0 and -1.
  EXPECT_FALSE(Car(0).isFinish);
  EXPECT_FALSE(Car(1).isFinish);
  EXPECT_FLOAT_EQ(Car(0).curTime, 0.0f);
  EXPECT_FLOAT_EQ(Car(1).curTime, -1.0f);
  EXPECT_FLOAT_EQ(Train().offsetTime, 0.0f);
  const int fromCurrent = rec.Count(SendType::CompleteRound);
  EXPECT_EQ(fromCurrent, 1);
  // City 2, not current, ends its own rounds too: in the next 20.5 s both cities end one.
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  rec.Clear();
  SimStep(1030);
  EXPECT_EQ(rec.Count(SendType::CompleteRound), 2);
}

TEST_F(TrainTest, PassengersOnBoardAtTheEndOfTheLineAreDroppedWithoutASecondFare) {
  UseTrack(Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 1));  // final station halfway
  Car(0).curPeople = 0;
  Car(0).curTime = 30;  // past the final station: a passenger boarding now rides to the end
  Car(0).AddPeople(1);
  SetGold(0);
  Car(0).curTime = 39.99f;
  Car(0).Update();
  EXPECT_TRUE(Car(0).isFinish);
  EXPECT_EQ(Car(0).curPeople, 0);
  EXPECT_NEAR(Gold(), 0, 1e-9);
}

TEST_F(TrainTest, ARoadChangeRestartsTheCarsWithTheirPassengers) {
  SimStep(200);
  Car(0).curPeople = 2;
  Car(0).colorList = {1, 1};
  Car(0).curStationID = 1;
  SceneMgr::Instance().GetInfo(1)->RefreshRoadLv(2, false);
  EXPECT_EQ(Train().curPath, Car(0).path);
  EXPECT_FLOAT_EQ(Car(0).curTime, 0.0f);
  EXPECT_FLOAT_EQ(Car(1).curTime, -1.0f);
  EXPECT_EQ(Car(0).curPeople, 2);
  EXPECT_EQ(Car(0).curStationID, 0);
  EXPECT_NEAR(Train().length, 74.0f, 0.5f);  // the shipped level-2 loop
}

TEST_F(TrainTest, ALongerLoopIsStillRunInTheRoundTime) {
  SceneMgr::Instance().GetInfo(1)->RefreshRoadLv(2, false);  // the shipped 74-unit loop
  EXPECT_NEAR(Car(0).speed, Train().length / 20.0f, 1e-4f);
  EXPECT_NEAR(StepsUntilFinished(0), 1000, 1);
}

TEST_F(TrainTest, TheStoreWarnsAboutMissingCitiesAndLevels) {
  engine::LogCapture cap;
  EXPECT_EQ(PathCtrl::Instance()->GetPath(9, 1, nullptr), nullptr);
  EXPECT_EQ(PathCtrl::Instance()->GetPath(1, 7, nullptr), nullptr);
  EXPECT_EQ(cap.Count("Not Found SceneID : 9 Path!"), 1);
  EXPECT_EQ(cap.Count("Not Found PathLv : 7 Path!"), 1);
}

TEST_F(TrainTest, AKeptPathSurvivesAMissingLevel) {
  engine::LogCapture cap;
  const PathPtr before = Train().curPath;
  PathCtrl::Instance()->pathDic.at("Scene_1")->dic.erase("Track_1");
  Train().SetPath();
  EXPECT_EQ(Train().curPath, before);
  EXPECT_EQ(cap.Count("Not Found PathLv : 1 Path!"), 1);
}

TEST_F(TrainTest, ANewRoundNeverRepeatsTheLoopWhenThereIsAnAlternative) {
  // The shipped level 3 of city 1 has two loops.
  const auto& level = PathCtrl::Instance()->pathDic.at("Scene_1")->dic.at("Track_3");
  ASSERT_EQ(level.size(), 2u);
  PathPtr current = level[0]->sharedPath();
  for (int i = 0; i < 50; ++i) {
    PathPtr next = PathCtrl::Instance()->GetPath(1, 3, current);
    ASSERT_NE(next, current);
    current = next;
  }
}

}  // namespace
}  // namespace citytest
