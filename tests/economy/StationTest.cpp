/*
 * Checks a city's station upgrades: their prices and progress, how many the gold can buy, the
 * purchase itself and the hint that one is affordable. Tests write levels straight into LocalSave
 * under LevelKey, and StationInfo reads them back when asked. Gold goes through SetGold, which
 * makes StationMgr recount and send its messages, and the recorder `msgs` shows the result. The
 * game must be booted before a city is asked for, and after a restart the recorder has to be told
 * again what to listen to.
 */
#include "economy/EconomyFixture.h"
#include "framework/LocalSave.h"
#include "support/Amount.h"

namespace econtest {
namespace {

class StationTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    msgs->Listen(
        {SendType::CheckStationCanUp, SendType::ShowStationTip, SendType::HideStationTip, SendType::StationLvUp});
  }
  // GetStationInfo gives null for a city without stations, so this may be used only for ids that
  // have them.
  StationInfo& city(int id) { return *StationMgr::Instance().GetStationInfo(id); }
};

TEST_F(StationTest, AFreshCity) {
  struct Case {
    StationType type;
    double cost;
    const char* progress;
  };
  for (Case c : {Case{StationType::BusSpeed, 500, "1/20"}, Case{StationType::BusPeople, 1000, "1/10"},
                 Case{StationType::PeopleSpeed, 500, "1/20"}, Case{StationType::StationPeople, 1000, "1/10"}}) {
    EXPECT_EQ(city(1).GetLv(c.type), 1);
    EXPECT_DOUBLE_EQ(zrtest::AmountOf(city(1).GetCost(c.type)), c.cost) << EnumName(c.type);
    // Each city costs 1000 times the one before: bus speed starts at 500, then 500,000, then
    // 500,000,000.
    EXPECT_DOUBLE_EQ(zrtest::AmountOf(city(2).GetCost(c.type)), c.cost * 1000) << EnumName(c.type);
    EXPECT_DOUBLE_EQ(zrtest::AmountOf(city(3).GetCost(c.type)), c.cost * 1000 * 1000) << EnumName(c.type);
    EXPECT_EQ(city(1).GetProgress(c.type), c.progress);
  }
}

TEST_F(StationTest, CostStepsByLevel) {
  struct Case {
    StationType type;
    int level;
    double cost;
  };
  // The figures fit first price × (2 × level − 1): BusPeople at level 3 is 1000 × 5 = 5000, and
  // StationPeople at level 10 is 1000 × 19 = 19,000.
  for (Case c : {Case{StationType::BusSpeed, 2, 1500}, Case{StationType::BusSpeed, 3, 2500},
                 Case{StationType::BusPeople, 2, 3000}, Case{StationType::BusPeople, 3, 5000},
                 Case{StationType::StationPeople, 10, 19000}}) {
    LocalSave::SetInt(city(1).LevelKey(c.type), c.level);
    EXPECT_DOUBLE_EQ(zrtest::AmountOf(city(1).GetCost(c.type)), c.cost) << EnumName(c.type) << c.level;
  }
  // Pins the spelling of the saved key, since a changed key would lose players' levels. 3 is the
  // last BusPeople level the loop wrote.
  EXPECT_EQ(LocalSave::GetInt("Station_1_BusPeople", 0), 3);
}

TEST_F(StationTest, AffordableCountFollowsGold) {
  struct Case {
    double gold;
    int count;
  };
  // Each type is weighed against the whole purse, not bought in turn: 1000 gold counts all four,
  // although together they cost 3000. At 999 only the two types costing 500 remain.
  for (Case c : {Case{1000, 4}, Case{999, 2}, Case{499, 0}, Case{500, 2}}) {
    SetGold(c.gold);
    EXPECT_EQ(StationMgr::Instance().GetCanUpgradeCount(), c.count) << c.gold;
    EXPECT_EQ(msgs->Last(SendType::CheckStationCanUp).Int(0), c.count) << c.gold;
  }
}

TEST_F(StationTest, AtTheMaximumNothingCanBeBought) {
  SetGold(1e12);
  LocalSave::SetInt(city(1).LevelKey(StationType::BusPeople), 10);
  EXPECT_TRUE(city(1).IsMax(StationType::BusPeople));
  EXPECT_FALSE(city(1).CanLvUp(StationType::BusPeople));
  // Gold is ample, so the one type at its top level is all that is missing from four.
  EXPECT_EQ(StationMgr::Instance().GetCanUpgradeCount(), 3);
}

TEST_F(StationTest, BuyingALevel) {
  SetGold(10000);
  LocalSave::SetInt(city(1).LevelKey(StationType::BusPeople), 8);
  msgs->Clear();
  city(1).LvUp(StationType::BusPeople);  // 8 -> 9 costs 15000: gold cannot cover it, the window checks
  // LvUp takes the price without refusing, and the balance stops at 0 instead of going to −5000.
  EXPECT_DOUBLE_EQ(Gold(), 0);
  EXPECT_EQ(msgs->Last(SendType::StationLvUp).Int(0), 1);
  EXPECT_TRUE(ads.extraParams.empty());
  city(1).LvUp(StationType::BusPeople);  // the ninth purchase reaches level 10
  EXPECT_EQ(ads.extraParams, (std::vector<std::string>{"isSingleLevelMax"}));
  EXPECT_EQ(ads.triggers, (std::vector<std::string>{"stationLevelUp", "stationLevelUp"}));
  EXPECT_EQ(city(1).GetLv(StationType::BusPeople), 10);
}

TEST_F(StationTest, GoldEqualToTheCostBuysOneLessDoesNot) {
  SetGold(500);
  EXPECT_TRUE(city(1).CanLvUp(StationType::BusSpeed));
  SetGold(499);
  EXPECT_FALSE(city(1).CanLvUp(StationType::BusSpeed));
}

TEST_F(StationTest, HintShowsWhenAffordableAndGoesForGoodOnATap) {
  StationMgr& mgr = StationMgr::Instance();
  mgr.ShowStationTip(false);  // a tap before the hint was shown does not dismiss it
  EXPECT_FALSE(mgr.StationTip());
  // 600 covers the cheapest upgrades at 500, which is enough to bring up the hint.
  SetGold(600);
  EXPECT_GE(msgs->Count(SendType::ShowStationTip), 1);
  EXPECT_TRUE(mgr.showTip);
  mgr.ShowStationTip(false);
  EXPECT_EQ(msgs->Count(SendType::HideStationTip), 1);
  EXPECT_TRUE(LocalSave::GetBool("StationTipKey", false));
  msgs->Clear();
  // Far more gold than before, yet the saved dismissal keeps the hint away, here and after the
  // restart below.
  SetGold(5000);
  EXPECT_EQ(msgs->Count(SendType::ShowStationTip), 0);
  Restart();
  msgs->Listen({SendType::ShowStationTip});
  EXPECT_TRUE(StationMgr::Instance().StationTip());
  SetGold(5000);
  EXPECT_EQ(msgs->Count(SendType::ShowStationTip), 0);
}

TEST_F(StationTest, RecountsOnCityAndLevelChanges) {
  SetGold(1000);
  msgs->Clear();
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  SceneMgr::Instance().ChangeScene(2);  // city 2 prices are 1000 times higher
  EXPECT_EQ(msgs->Last(SendType::CheckStationCanUp).Int(0), 0);
  GradeMgr::Instance().CurGrade(2);
  // Counted since the clear: unlocking, switching and the level change give two recounts in all,
  // not one for each call.
  EXPECT_EQ(msgs->Count(SendType::CheckStationCanUp), 2);
}

TEST_F(StationTest, UnknownCityHasNoStations) {
  engine::LogCapture cap;
  EXPECT_EQ(StationMgr::Instance().GetStationInfo(42), nullptr);
  EXPECT_EQ(cap.Count("StationMgr: no stations for city 42"), 1);
}

}  // namespace
}  // namespace econtest
