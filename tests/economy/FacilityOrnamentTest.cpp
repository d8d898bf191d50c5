/*
 * Checks prices, bonus shares, level requirements and purchases of facilities and ornaments over
 * the small tables of the fixture. The two kinds share their price and level formulas but differ
 * in their bonus per grade and in when the stored unlockLevel is refreshed. Tests set grades
 * directly to probe the formulas, or set gold and call UnLock to go through a real purchase, then
 * look at the store, the windows and the messages. Changes to the tables take effect only through
 * Restart, which fills them again.
 */
#include "economy/EconomyFixture.h"
#include "framework/LocalSave.h"
#include "support/Amount.h"
#include "framework/WindowMgr.h"

namespace econtest {
namespace {

class FacilityOrnamentTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    // Has to follow Boot; Restart replaces the log with a new one that listens to nothing.
    msgs->Listen({SendType::CheckFaclityCanUp, SendType::CheckOrnamentCanUp, SendType::GoldChange});
  }
  // Dereferences the lookup, so the city and type must exist; the test for city 4 asks the manager
  // directly for that reason.
  FacilityInfo& fac(int city, FacType t) { return *FacilityMgr::Instance().GetInfo(city, t); }
  OrnamentInfo& orn(int city, OrnType t) { return *OrnamentMgr::Instance().GetInfo(city, t); }
};

TEST_F(FacilityOrnamentTest, ListsHoldOneInfoPerCityAndRow) {
  for (int city : {1, 2, 3}) {
    ASSERT_NE(FacilityMgr::Instance().GetInfoList(city), nullptr);
    EXPECT_EQ(FacilityMgr::Instance().GetInfoList(city)->size(), facilities.size());
    EXPECT_EQ(OrnamentMgr::Instance().GetInfoList(city)->size(), ornaments.size());
  }
  // City 4 is not in the tables: lookups give null and the bonus sums give 0, so callers need no
  // check before summing.
  EXPECT_EQ(FacilityMgr::Instance().GetInfoList(4), nullptr);
  EXPECT_EQ(FacilityMgr::Instance().GetInfo(4, FacType::Park), nullptr);
  EXPECT_FLOAT_EQ(FacilityMgr::Instance().GetFacTypeAdd(4, FacUpgrade::Ticket), 0.0f);
  EXPECT_FLOAT_EQ(OrnamentMgr::Instance().GetOrnTypeAdd(4, OrnUpgrade::Ticket), 0.0f);
}

TEST_F(FacilityOrnamentTest, CostGrowsWithGradeAndCity) {
  struct Case {
    int city, grade;
    double cost;
  };
  // The fast-food row costs 100.
  for (Case c : {Case{1, 0, 500}, Case{1, 1, 1000}, Case{1, 2, 1500}, Case{2, 0, 500000}, Case{3, 4, 2500000000}}) {
    // The price is cost * (grade + 1) * 5 * 1000^(city - 1). City 3 at grade 4: 100 * 5 * 5 *
    // 1000000 = 2500000000.
    fac(c.city, FacType::FastFood).Grade(c.grade);
    EXPECT_DOUBLE_EQ(zrtest::AmountOf(fac(c.city, FacType::FastFood).GetCost()), c.cost) << c.city << "/" << c.grade;
  }
  orn(1, OrnType::Tree).Grade(1);  // 50 * 2 * 5
  EXPECT_DOUBLE_EQ(zrtest::AmountOf(orn(1, OrnType::Tree).GetCost()), 500);
}

TEST_F(FacilityOrnamentTest, TicketSharesByGrade) {
  struct Case {
    int grade;
    float ornament, facility;
  };
  // An ornament grade adds 0.02 and a facility grade 0.05, so grade 3 gives 0.06 and 0.15.
  for (Case c : {Case{0, 0.0f, 0.0f}, Case{1, 0.02f, 0.05f}, Case{2, 0.04f, 0.1f}, Case{3, 0.06f, 0.15f},
                 Case{5, 0.1f, 0.25f}}) {
    orn(1, OrnType::Tree).Grade(c.grade);
    fac(1, FacType::FastFood).Grade(c.grade);
    EXPECT_FLOAT_EQ(orn(1, OrnType::Tree).GetAdd(), c.ornament) << c.grade;
    EXPECT_FLOAT_EQ(fac(1, FacType::FastFood).GetAdd(), c.facility) << c.grade;
    // The tree and the fast food are the only Ticket rows of their tables, so the city's sum
    // equals the single row's share.
    EXPECT_FLOAT_EQ(OrnamentMgr::Instance().GetOrnTypeAdd(1, OrnUpgrade::Ticket), c.ornament);
    EXPECT_FLOAT_EQ(FacilityMgr::Instance().GetFacTypeAdd(1, FacUpgrade::Ticket), c.facility);
  }
}

TEST_F(FacilityOrnamentTest, TextsOfARow) {
  fac(1, FacType::Park).Grade(2);
  EXPECT_EQ(fac(1, FacType::Park).GetProgress(), "2/5");
  // The placeholder is returned unfilled; putting in the number is left to whoever shows the text.
  EXPECT_EQ(fac(1, FacType::FastFood).GetDesc(), "+ {0} Price");
  EXPECT_EQ(fac(1, FacType::Bridge).GetDesc(), "New route");
  EXPECT_EQ(fac(1, FacType::Park).GetDesc(), "");
  EXPECT_EQ(orn(1, OrnType::Tree).GetDesc(), "+ {0} Price");
  EXPECT_EQ(orn(1, OrnType::Flower).GetDesc(), "");
  EXPECT_EQ(orn(1, OrnType::PottedPlant).GetProgress(), "0/4");
}

TEST_F(FacilityOrnamentTest, EveryCityStartsWithItsBusStop) {
  for (int city : {1, 2, 3}) {
    EXPECT_EQ(fac(city, FacType::BusStop).Grade(), 1);
    // The free grade is written to the store under city id and row index, not only held in memory.
    EXPECT_EQ(LocalSave::GetInt(std::to_string(city) + "_FacilityGradeKey_1", 0), 1);
    EXPECT_TRUE(fac(city, FacType::BusStop).IsUnlock());
    EXPECT_FALSE(fac(city, FacType::Park).IsUnlock());
  }
}

TEST_F(FacilityOrnamentTest, LevelNeededForTheNextGrade) {
  struct Case {
    int city, grade, need;
  };
  // Max grade 5: grades open at levels 1, 5, 9, 13, 17; city 2 adds its own level 10, city 3 its 20.
  for (Case c :
       {Case{1, 0, 1}, Case{1, 1, 5}, Case{1, 2, 9}, Case{1, 3, 13}, Case{1, 4, 17}, Case{2, 0, 11}, Case{3, 1, 25}}) {
    // Need is city level + 1 + grade * 4 here. City 3 at grade 1: 20 + 1 + 4 = 25. GetNeedGrade
    // works from the grade just set, unlike the stored unlockLevel.
    fac(c.city, FacType::Park).Grade(c.grade);
    orn(c.city, OrnType::Tree).Grade(c.grade);
    EXPECT_EQ(fac(c.city, FacType::Park).GetNeedGrade(), c.need) << c.city << "/" << c.grade;
    EXPECT_EQ(orn(c.city, OrnType::Tree).GetNeedGrade(), c.need) << c.city << "/" << c.grade;
  }
  // Rows with a task need the task's level whatever the grade; in city 2 plus the city's level.
  EXPECT_EQ(fac(1, FacType::Donut).unlockLevel, 7);
  // Task level 7 plus the city's level 10.
  EXPECT_EQ(orn(2, OrnType::StreetLight).unlockLevel, 17);
  orn(2, OrnType::StreetLight).Grade(3);
  EXPECT_EQ(orn(2, OrnType::StreetLight).GetNeedGrade(), 17);
  // Max grade 4 gives steps of 5.
  orn(1, OrnType::PottedPlant).Grade(2);
  // 1 + 2 * 5 = 11.
  EXPECT_EQ(orn(1, OrnType::PottedPlant).GetNeedGrade(), 11);
}

TEST_F(FacilityOrnamentTest, CanBuyFollowsThePlayerLevel) {
  EXPECT_TRUE(fac(1, FacType::Park).CanBuy());
  EXPECT_FALSE(fac(1, FacType::Donut).CanBuy());  // its task needs level 7
  EXPECT_FALSE(fac(2, FacType::Park).CanBuy());   // city 2 opens at 10: needs 11
  GradeMgr::Instance().CurGrade(7);
  // Level 7 meets the task exactly, so reaching the requirement is enough.
  EXPECT_TRUE(fac(1, FacType::Donut).CanBuy());
  EXPECT_FALSE(fac(2, FacType::Park).CanBuy());
  GradeMgr::Instance().CurGrade(11);
  EXPECT_TRUE(fac(2, FacType::Park).CanBuy());
}

TEST_F(FacilityOrnamentTest, GoldEqualToTheCostBuysOneLessDoesNot) {
  // The park costs 100 * 1 * 5 = 500 at grade 0, so 499 is one short.
  SetGold(499);
  EXPECT_FALSE(fac(1, FacType::Park).CanUnlock());
  // UnLock makes its own check: a call that can't be paid for changes neither grade nor gold.
  fac(1, FacType::Park).UnLock();
  EXPECT_EQ(fac(1, FacType::Park).Grade(), 0);
  EXPECT_DOUBLE_EQ(Gold(), 499);
  SetGold(500);
  EXPECT_TRUE(fac(1, FacType::Park).CanUnlock());
  fac(1, FacType::Park).UnLock();
  EXPECT_EQ(fac(1, FacType::Park).Grade(), 1);
  EXPECT_DOUBLE_EQ(Gold(), 0);
}

TEST_F(FacilityOrnamentTest, BuyingAFacilityGrade) {
  // Opened by hand so that the test can see the purchase close it and show the tip instead.
  WindowMgr::Instance().OpenWindow("FacilityWindow");
  SetGold(1e9);
  fac(1, FacType::Park).UnLock();
  EXPECT_EQ(LocalSave::GetInt("1_FacilityGradeKey_5", 0), 1);
  EXPECT_DOUBLE_EQ(Gold(), 1e9 - 500);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("FacilityWindow"));
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("TipWindow"));
  // The requirement of a facility stays as it was at start-up...
  EXPECT_EQ(fac(1, FacType::Park).unlockLevel, 1);
  Restart();
  // ...until the next start.
  EXPECT_EQ(fac(1, FacType::Park).Grade(), 1);
  // Start-up computes the requirement again from the saved grade 1: 1 + 4 = 5.
  EXPECT_EQ(fac(1, FacType::Park).unlockLevel, 5);
}

TEST_F(FacilityOrnamentTest, BuyingAnOrnamentGradeRaisesItsRequirementAtOnce) {
  WindowMgr::Instance().OpenWindow("OrnamentWindow");
  SetGold(1e9);
  orn(1, OrnType::Flower).UnLock();
  EXPECT_EQ(orn(1, OrnType::Flower).Grade(), 1);
  // An ornament refreshes its stored requirement during the purchase, where a facility waits for
  // the next start.
  EXPECT_EQ(orn(1, OrnType::Flower).unlockLevel, 5);
  EXPECT_EQ(LocalSave::GetInt("1_OrnamentGradeKey_2", 0), 1);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("OrnamentWindow"));
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("TipWindow"));
}

TEST_F(FacilityOrnamentTest, TheLastGradeAddsTheSingleLevelParameterAndThenNothingMoreSells) {
  SetGold(1e9);
  fac(1, FacType::Bridge).UnLock();  // max grade 1
  // The exact comparison also shows that nothing was added earlier, such as by the bus stop's free
  // grade.
  EXPECT_EQ(ads.extraParams, (std::vector<std::string>{"isSingleLevelMax"}));
  EXPECT_TRUE(fac(1, FacType::Bridge).IsMax());
  const double before = Gold();
  // At the maximum grade the call does nothing, even with plenty of gold left.
  fac(1, FacType::Bridge).UnLock();
  EXPECT_EQ(fac(1, FacType::Bridge).Grade(), 1);
  EXPECT_DOUBLE_EQ(Gold(), before);
}

TEST_F(FacilityOrnamentTest, UpgradableCountsOfTheCurrentCity) {
  struct Case {
    double gold;
    int facilities, ornaments;
  };
  // Grade-0 prices: tree 250; fast food, park, flower, potted plant 500; bus stop (grade 1) and
  // bridge 1000; donut 1500. The donut and the street light need level 7; the bus stop's first-run
  // requirement is level 1.
  for (Case c : {Case{249, 0, 0}, Case{250, 0, 1}, Case{500, 2, 3}, Case{1000, 4, 3}, Case{1e6, 4, 3}}) {
    // Removes the previous case's messages, so Last can't return an old count.
    msgs->Clear();
    // SetGold empties the balance before adding the new amount and may cause several messages;
    // only the last one belongs to the final balance.
    SetGold(c.gold);
    EXPECT_EQ(msgs->Last(SendType::CheckFaclityCanUp).Int(0), c.facilities) << c.gold;
    EXPECT_EQ(msgs->Last(SendType::CheckOrnamentCanUp).Int(0), c.ornaments) << c.gold;
  }
  // Gold stays at 1e6, so the new counts come from the level alone: the donut and the street light
  // join.
  GradeMgr::Instance().CurGrade(7);
  EXPECT_EQ(msgs->Last(SendType::CheckFaclityCanUp).Int(0), 5);
  EXPECT_EQ(msgs->Last(SendType::CheckOrnamentCanUp).Int(0), 4);
}

TEST_F(FacilityOrnamentTest, ARowWithoutGradesDoesNotBreakTheRules) {
  // A second Park row with a maximum grade of 0, appended to the table that the next Restart
  // loads.
  facilities.push_back(FacilityRow(6, FacType::Park, 100, 0, FacUpgrade::Ticket));
  Restart();
  const auto& list = *FacilityMgr::Instance().GetInfoList(1);
  // Taken from the end of the list, because a lookup by type could find the ordinary Park row
  // instead.
  const FacilityInfo& empty = *list.back();
  EXPECT_EQ(empty.GetNeedGrade(), 1);
  // Its grade of 0 already equals its maximum, so it counts as finished and is not for sale.
  EXPECT_TRUE(empty.IsMax());
  EXPECT_FALSE(empty.CanUnlock());
}

}  // namespace
}  // namespace econtest
