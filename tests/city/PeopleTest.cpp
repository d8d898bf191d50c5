// Arriving passengers: the bus timer and its loads, station capacity, bridge stations, gold
// passengers, walking to the platform, and road changes.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "city/CityFixture.h"
#include "economy/FacilityMgr.h"
#include "economy/StationMgr.h"
#include "framework/LocalSave.h"
#include "sdk/PelkoSDK.h"

namespace citytest {
namespace {

using engine::Vec3;

// Checks the way of arriving passengers from the bus to the platform. The group's timer brings a
// load, each passenger gets a station with room, walks its path, steps aside and waits until a
// boarding takes it off both the station's and the group's list. Station levels, facilities and
// the track level change the numbers and the paths. SetUp replaces the shipped paths with three
// straight ones of 4 units, so at speed 1 a walk takes 200 steps of 0.02 s and the results can be
// worked out by hand.
class PeopleTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    UseWalks({Line({{0, 0, 0}, {0, 0, 4}}), Line({{0, 0, 0}, {4, 0, 0}}), Line({{0, 0, 0}, {-4, 0, 0}})});
  }
  void SetFacility(FacType type, int grade) { FacilityMgr::Instance().GetInfo(1, type)->Grade(grade); }
};

TEST_F(PeopleTest, AFreshCityBringsTwoPassengersPerBusAndHoldsTwoPerStation) {
  PeopleGroup& g = People();
  EXPECT_EQ(g.perBusPeople, 2);
  EXPECT_EQ(g.maxStationPeople, 2);
  EXPECT_FLOAT_EQ(g.busSpeed, 1.0f);
  EXPECT_FLOAT_EQ(g.speed, 1.0f);
  EXPECT_EQ(g.stationCount, 3);
  for (auto& [id, st] : g.stationDic) EXPECT_EQ(st->maxCount, 2);
}

TEST_F(PeopleTest, TheBusTimerSpawnsALoadEveryFifteenSecondsAndHoldsBackPerPassenger) {
  rec.Listen({SendType::BusSpawnPeople, SendType::BusMove});
  PeopleGroup& g = People();
  // One step of 0.02 takes the timer past 15. It restarts from 0 without carrying the extra 0.01
  // over, then goes back 0.5 for each of the two passengers, which gives -1.
  g.curTime = 14.99f;
  People().Update();
  ASSERT_EQ(g.pointList.size(), 2u);
  EXPECT_NEAR(g.curTime, -1.0f, 1e-5f);  // 0.5 s per passenger stepping off
  auto* first = static_cast<PeopleInfo*>(g.pointList[0].get());
  auto* second = static_cast<PeopleInfo*>(g.pointList[1].get());
  EXPECT_FLOAT_EQ(first->curTime, 0.0f);
  EXPECT_FLOAT_EQ(second->curTime, -0.5f);
  EXPECT_EQ(rec.Count(SendType::BusSpawnPeople), 1);
  ASSERT_EQ(rec.Count(SendType::BusMove), 1);
  // The bus position is sent as the timer's share of the 15 s round, so it is negative while
  // passengers step off.
  EXPECT_NEAR(rec.All(SendType::BusMove)[0].Float(0), -1.0f / 15.0f, 1e-5f);
}

TEST_F(PeopleTest, BusSpeedLevelThreeRunsTheTimerAtOnePointThree) {
  LocalSave::SetInt("Station_1_BusSpeed", 3);
  Send::SendMsg(msg::StationLvUp{1});
  PeopleGroup& g = People();
  EXPECT_NEAR(g.busSpeed, 1.3f, 1e-6f);
  g.curTime = 0;
  int steps = 0;
  // The cap on the steps ends the loop even if no load comes.
  while (g.pointList.empty() && steps < 2000) {
    g.Update();
    ++steps;
  }
  EXPECT_NEAR(steps * 0.02f, 15.0f / 1.3f, 0.03f);
  // The hold-back is scaled by the bus speed, 2 * 0.5 * 1.3 = 1.3, so that at the faster timer it
  // still lasts one second.
  EXPECT_NEAR(g.curTime, -2 * 0.5f * 1.3f, 1e-4f);
}

TEST_F(PeopleTest, AFullStationSendsPassengersElsewhereOrSkipsThem) {
  // With a single station of capacity 2, the third passenger has nowhere else to go.
  UseWalks({Line({{0, 0, 0}, {0, 0, 4}})});
  PeopleGroup& g = People();
  const float timer = g.curTime;
  g.Add(3);
  EXPECT_EQ(g.stationDic.at(1)->peopleList.size(), 2u);
  EXPECT_EQ(g.pointList.size(), 2u);
  EXPECT_NEAR(g.curTime - timer, -1.0f, 1e-5f);  // the skipped passenger holds nothing back
  EXPECT_FALSE(g.stationDic.at(1)->CanUse());
  // Station ids start at 1, so 0 means that no station has room.
  EXPECT_EQ(g.GetCanUseStation(), 0);
  EXPECT_EQ(g.GetRandomStation(), 0);
}

TEST_F(PeopleTest, StationUpgradesSetLoadCapacityAndWalkingSpeed) {
  // This passenger is already walking when the levels change, to show that the new speed reaches
  // it too.
  People().Add(1);
  LocalSave::SetInt("Station_1_BusPeople", 4);
  LocalSave::SetInt("Station_1_StationPeople", 6);
  LocalSave::SetInt("Station_1_PeopleSpeed", 11);
  Send::SendMsg(msg::StationLvUp{1});
  PeopleGroup& g = People();
  // Load and capacity are the level plus one: 4 gives 5 and 6 gives 7, just as a fresh city has 2
  // of each.
  EXPECT_EQ(g.perBusPeople, 5);
  EXPECT_EQ(g.maxStationPeople, 7);
  EXPECT_NEAR(g.speed, 1.5f, 1e-6f);
  for (auto& [id, st] : g.stationDic) EXPECT_EQ(st->maxCount, 7);
  EXPECT_NEAR(g.pointList[0]->speed, 1.5f, 1e-6f);
}

TEST_F(PeopleTest, ABridgeStationWaitsForTheBridge) {
  UseWalks({Line({{0, 0, 0}, {0, 0, 4}}), Line({{0, 0, 0}, {4, 0, 0}})}, {"", "Bridge"});
  SetFacility(FacType::Bridge, 0);
  PeopleGroup& g = People();
  EXPECT_FALSE(g.stationDic.at(2)->CanUse());
  for (int i = 0; i < 40; ++i) EXPECT_NE(g.GetCanUseStation(), 2);
  // Passengers placed at start-up may stand there all the same.
  bool placed = false;
  // The station is drawn at random, so the loop tries up to 40 times and stops at the first hit.
  for (int i = 0; i < 40 && !placed; ++i) placed = g.GetRandomStation() == 2;
  EXPECT_TRUE(placed);
  SetFacility(FacType::Bridge, 1);
  EXPECT_TRUE(g.stationDic.at(2)->CanUse());
}

TEST_F(PeopleTest, WithoutTheCashOutProgramNoPassengerIsGold) {
  engine::GameObject::DestroyImmediate(Vuxa::PelkoSDK::Instance()->gameObject());
  ASSERT_FALSE(Vuxa::PelkoSDK::HasInstance());
  PeopleGroup& g = People();
  g.goldCycle = 0;
  for (int i = 0; i < 60; ++i) EXPECT_FALSE(g.IsGold());
  // Without the SDK the draw doesn't advance the cycle either.
  EXPECT_EQ(g.goldCycle, 0);
}

TEST_F(PeopleTest, OnePassengerInTwentyIsGoldNeverTheFirstOfACycle) {
  ASSERT_TRUE(Vuxa::PelkoSDK::HasInstance());
  if (!Vuxa::PelkoSDK::Instance()->showPPEntrance()) RunFor(2);  // the simulated SDK answers its start
  ASSERT_TRUE(Vuxa::PelkoSDK::Instance()->showPPEntrance());
  // The stands change how many passengers are gold, so both are set to grade 0 to leave the cycle
  // of twenty alone to decide.
  SetFacility(FacType::FastFood, 0);
  SetFacility(FacType::Donut, 0);
  PeopleGroup& g = People();
  // Starting at 0 lines the group's cycle up with the loop below, so that i == 0 is the first
  // passenger of a cycle.
  g.goldCycle = 0;
  for (int cycle = 0; cycle < 10; ++cycle) {
    int gold = 0;
    for (int i = 0; i < 20; ++i) {
      const bool isGold = g.IsGold();
      if (i == 0) {
        EXPECT_FALSE(isGold);
      }
      gold += isGold;
    }
    EXPECT_EQ(gold, 1);
  }
}

TEST_F(PeopleTest, BothFoodStandsAtGradeTwoMakeEveryPassengerGold) {
  if (!Vuxa::PelkoSDK::Instance()->showPPEntrance()) RunFor(2);
  ASSERT_TRUE(Vuxa::PelkoSDK::Instance()->showPPEntrance());
  SetFacility(FacType::FastFood, 2);
  SetFacility(FacType::Donut, 2);
  PeopleGroup& g = People();
  g.goldCycle = 0;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(g.IsGold());
  PeopleInfo* p = g.AddPeople(1, 0);
  EXPECT_EQ(p->typeNum, 4);
  EXPECT_EQ(p->colorNum, 4);
}

TEST_F(PeopleTest, APassengerWalksItsPathThenStepsAsideAndWaits) {
  ClearPassengers();
  PeopleInfo* p = People().AddPeople(1, 0);  // the path runs 4 units along z
  const Vec3 end = People().stationDic.at(1)->finalPos;
  EXPECT_NEAR(end.z, 4.0f, 1e-4f);
  int steps = 0;
  // The path is dropped once its end is reached. What follows is a short walk to targetPos, a spot
  // near the station's end point, and only on arrival there is the passenger waiting.
  while (p->path && steps < 1000) {
    p->Update();
    ++steps;
  }
  EXPECT_NEAR(steps * 0.02f, 4.0f, 0.03f);  // walking speed 1
  EXPECT_FALSE(p->waiting);
  EXPECT_LE(engine::Vec3::Distance(p->targetPos, end), PeopleInfo::kWaitRadius + 1e-4f);
  for (int i = 0; i < 100 && !p->waiting; ++i) p->Update();
  EXPECT_TRUE(p->waiting);
  EXPECT_LE(engine::Vec3::Distance(p->pos, p->targetPos), 1e-4f);
  EXPECT_EQ(People().stationDic.at(1)->GetWaittingPeople(), 1);
}

TEST_F(PeopleTest, PassengersStartedAtStartUpAreThreeQuartersAlong) {
  PeopleGroup& g = People();
  ClearPassengers();
  const int k = g.UsableStationCount();
  g.RandomAdd();
  // Each usable station gets at least one passenger and at most its capacity.
  EXPECT_GE(static_cast<int>(g.pointList.size()), k);
  EXPECT_LE(static_cast<int>(g.pointList.size()), k * g.maxStationPeople);
  for (auto& p : g.pointList) {
    // Three quarters of a 4 unit path is 3, so the starting distances lie between 3 and 4.
    EXPECT_GE(p->curTime, 0.75f * 4.0f - 1e-4f);
    EXPECT_LE(p->curTime, 4.0f + 1e-4f);
  }
}

TEST_F(PeopleTest, BoardingRemovesPassengersInArrivalOrderAndRenumbers) {
  rec.Listen({SendType::RemovePeople, SendType::TrainPeopleChange, SendType::EffectCoin});
  PeopleInfo* walker = People().AddPeople(2, 0);
  AddWaiting(1, 1);
  AddWaiting(1, 4);
  AddWaiting(1, 2);
  // The walker has index 0 and the waiting ones 1, 2 and 3. Once the first has boarded from index
  // 1, the next moves down from 2 to 1, so both removals report 1. The walker, bound for station
  // 2, is left alone.
  People().StationBoarding(1, 0, 2);
  ASSERT_EQ(People().pointList.size(), 2u);
  EXPECT_EQ(walker->index, 0);
  EXPECT_EQ(People().pointList[1]->index, 1);
  const auto removed = rec.All(SendType::RemovePeople);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].Int(0), 1);  // its index before it left
  EXPECT_EQ(removed[1].Int(0), 1);
  const auto boarded = rec.All(SendType::TrainPeopleChange);
  ASSERT_EQ(boarded.size(), 2u);
  EXPECT_EQ(boarded[0].Int(2), 1);
  EXPECT_EQ(boarded[1].Int(2), 4);
  // One coin effect stands for the whole boarding, not one per passenger.
  ASSERT_EQ(rec.Count(SendType::EffectCoin), 1);
  EXPECT_TRUE(rec.All(SendType::EffectCoin)[0].Bool(2));
  EXPECT_DOUBLE_EQ(rec.Bigs(SendType::EffectCoin)[0], 1.0);
}

// The stations keep their waiting counts and the group its passengers on the way (what a hidden
// step moves); both are held to the plain answer after every change that must refresh them.
TEST_F(PeopleTest, KeptWaitingCountsAndPassengersOnTheWayFollowEveryChange) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  SceneMgr::Instance().ChangeScene(2);  // city 1 steps hidden
  PeopleGroup& g = People();
  auto check = [&](const char* change) {
    SCOPED_TRACE(change);
    for (const auto& [id, st] : g.stationDic) {
      const auto plain = std::count_if(st->peopleList.begin(), st->peopleList.end(),
                                       [](const auto& p) { return p->waiting; });
      EXPECT_EQ(st->GetWaittingPeople(), plain) << "station " << id;
    }
    std::vector<PeopleInfo*> onTheWay;
    for (const auto& p : g.pointList)
      if (auto* q = static_cast<PeopleInfo*>(p.get()); !q->waiting) onTheWay.push_back(q);
    // The order counts as well: the movers must come in the order of the group's list.
    EXPECT_EQ(g.Movers(), onTheWay);
  };
  // The changes build on each other: each starts from the state the one before it left, so their
  // order matters.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"start-up", [] {}},
      {"a bus load", [&] { g.Add(2); }},
      {"walking on until most wait", [&] { SimStep(230); }},
      {"one boards", [&] { g.StationBoarding(1, 0, 1); }},
      {"a passenger placed waiting by hand", [&] { AddWaiting(2); }},
      {"one boards and another comes, the list as long as before",
       [&] {
         ASSERT_GT(g.stationDic.at(2)->GetWaittingPeople(), 0);
         // One goes and one comes, so the length alone can't show that the kept counts are out of
         // date.
         g.StationBoarding(2, 0, 1);
         g.AddPeople(2, 0);
       }},
      {"a station boarded empty", [&] { g.StationBoarding(3, 0, 9); }},
      {"the lists cleared behind the group and filled as long again",
       [&] {
         const size_t n = g.pointList.size();
         ClearPassengers();
         // Spreads the waiting ones over stations 1, 2, 3, 1 and so on, and the walker added next
         // is the only one on the way.
         for (size_t i = 0; i < n; ++i) AddWaiting(1 + static_cast<int>(i % 3));
         g.AddPeople(1, 0.5f);
       }},
      {"a track change", [&] { SceneMgr::Instance().GetInfo(1)->RefreshRoadLv(2, false); }},
      {"more loads, walking hidden", [&] {
         g.Add(3);
         SimStep(120);
       }},
      {"walking on display until they wait", [&] {
         SceneMgr::Instance().ChangeScene(1);
         SimStep(260);
         SceneMgr::Instance().ChangeScene(2);
       }},
  };
  for (const auto& [name, change] : changes) {
    change();
    check(name);
  }
}

TEST_F(PeopleTest, ARoadChangeRereadsPathsWhileWalkersKeepTheirs) {
  PeopleInfo* walker = People().AddPeople(1, 0);
  // The walker shares ownership of its path, so it can finish the old one after the station has
  // been given another.
  const PathPtr old = walker->path;
  SceneMgr::Instance().GetInfo(1)->RefreshRoadLv(2, false);
  PeopleGroup& g = People();
  EXPECT_EQ(g.stationCount, 4);  // the shipped level 2 has four walking paths
  EXPECT_EQ(g.stationDic.size(), 4u);
  EXPECT_NE(g.stationDic.at(1)->curPath, old);
  EXPECT_EQ(walker->path, old);
  EXPECT_TRUE(g.stationDic.at(4)->bridge);
}

TEST_F(PeopleTest, TheWalkingStoreWarnsAboutMissingCitiesAndPaths) {
  // The capture has to be in place before the calls, as it counts the warnings they log. City 9 is
  // missing altogether, while city 1 exists but has no path 7, and each case has its own message.
  engine::LogCapture cap;
  EXPECT_EQ(PeoplePathCtrl::Instance()->GetPath(9, "1"), nullptr);
  EXPECT_EQ(PeoplePathCtrl::Instance()->GetPath(1, "7"), nullptr);
  EXPECT_EQ(cap.Count("People Not Found SceneID : 9 Path!"), 1);
  EXPECT_EQ(cap.Count("People Not Found 7 Path!"), 1);
}

}  // namespace
}  // namespace citytest
