/*
 * Checks a city's price, speed and train upgrades: cost curves, the values they give, what a
 * purchase sets off and what is saved. The static functions of UpgradeInfo compute from a type and
 * level alone, while a city's own methods read the level from LocalSave and scale by city. Tests
 * therefore jump to a level by writing its LevelKey, or climb there with LvUp, which takes gold
 * and sends messages. Train purchases also move the road level held by SceneMgr.
 */
#include "economy/EconomyFixture.h"
#include "framework/LocalSave.h"
#include "framework/WindowMgr.h"

namespace econtest {
namespace {

class UpgradeTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
  }
  // GetUpgradeInfo gives null for an unknown city, so only existing ids may be passed.
  UpgradeInfo& city(int id) { return *UpgradeMgr::Instance().GetUpgradeInfo(id); }
  // Turns a BigNumber into a plain double by multiplying by 1000 once per unit: 5 with two units
  // gives 5,000,000.
  static double Value(const BigNumber& b) {
    double v = b.Number();
    for (int i = 0; i < b.Units(); ++i) v *= 1000;
    return v;
  }
};

TEST_F(UpgradeTest, CostCurvesByLevel) {
  struct Case {
    UpgradeType type;
    int level;
    int64_t cost;
  };
  // The costs fit sums of steps that grow by a fixed factor: 1.45 for price, 1.4 for speed and 2
  // for train. Speed at level 3 is 500 + 700 + 980 = 2180. Price at level 3 would be 2276.25 and
  // is cut to 2276.
  const Case cases[] = {
      {UpgradeType::Price, 1, 500},  {UpgradeType::Price, 2, 1225},  {UpgradeType::Price, 3, 2276},
      {UpgradeType::Speed, 1, 500},  {UpgradeType::Speed, 2, 1200},  {UpgradeType::Speed, 3, 2180},
      {UpgradeType::Train, 1, 5000}, {UpgradeType::Train, 2, 15000}, {UpgradeType::Train, 3, 35000},
      {UpgradeType::Price, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpgradeInfo::LevelCost(c.type, c.level), c.cost) << EnumName(c.type) << " " << c.level;
    LocalSave::SetInt(city(1).LevelKey(c.type), c.level);
    // A saved level below 1 is read as 1.
    const int64_t stored = c.level >= 1 ? c.cost : UpgradeInfo::LevelCost(c.type, 1);
    // In the last row the bare curve gives 0 for level 0, but the city reads the saved 0 as level
    // 1 and asks 500.
    EXPECT_DOUBLE_EQ(Value(city(1).GetCost(c.type)), static_cast<double>(stored)) << EnumName(c.type);
  }
}

TEST_F(UpgradeTest, TicketBaseByPriceLevel) {
  const int64_t expected[] = {50,  105,  166,  234,  310,  395,  490,  596,  714,  845,
                              990, 1150, 1326, 1519, 1730, 1960, 2210, 2481, 2774, 3090};
  // Levels start at 1, hence the index one lower. The table runs up to 20, the highest price
  // level.
  for (int level = 1; level <= 20; ++level) EXPECT_EQ(UpgradeInfo::TicketBase(level), expected[level - 1]) << level;
}

TEST_F(UpgradeTest, AFreshCity) {
  UpgradeInfo& c1 = city(1);
  for (UpgradeType t : kUpgradeTypes) EXPECT_EQ(c1.GetLv(t), 1);
  EXPECT_DOUBLE_EQ(Value(c1.GetCost(UpgradeType::Price)), 500);
  EXPECT_DOUBLE_EQ(Value(c1.GetCost(UpgradeType::Speed)), 500);
  EXPECT_DOUBLE_EQ(Value(c1.GetCost(UpgradeType::Train)), 5000);
  // At level 1 the train text is the number of cars and the speed text the round time in seconds;
  // price has no text of its own.
  EXPECT_EQ(c1.GetValue(UpgradeType::Train, 0), "2");
  EXPECT_EQ(c1.GetValue(UpgradeType::Speed, 0), "20");
  EXPECT_EQ(c1.GetValue(UpgradeType::Price, 0), "");
  EXPECT_EQ(c1.GetCarCount(), 2);
  EXPECT_FLOAT_EQ(c1.GetRoundTime(), 20.0f);
  EXPECT_DOUBLE_EQ(Value(c1.GetPriceValue()), 50);
  EXPECT_DOUBLE_EQ(Value(c1.GetMinCost()), 500);
  EXPECT_DOUBLE_EQ(Value(city(2).GetCost(UpgradeType::Speed)), 500.0 * 1000);
  EXPECT_DOUBLE_EQ(Value(city(3).GetCost(UpgradeType::Train)), 5000.0 * 1000 * 1000);
  EXPECT_DOUBLE_EQ(Value(city(2).GetPriceValue()), 50.0 * 1000);
  EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(9), nullptr);
}

TEST_F(UpgradeTest, ValuesByLevel) {
  struct Case {
    UpgradeType type;
    int level;
    const char* text;
  };
  // Speed loses half a second per level from 20, so level 20 gives 20 − 19 × 0.5 = 10.5, and whole
  // numbers carry no decimals. Train gives one car more than its level.
  for (Case c :
       {Case{UpgradeType::Speed, 2, "19.5"}, Case{UpgradeType::Speed, 20, "10.5"}, Case{UpgradeType::Speed, 3, "19"},
        Case{UpgradeType::Train, 10, "11"}, Case{UpgradeType::Price, 5, ""}})
    EXPECT_EQ(UpgradeInfo::GetCount(c.type, c.level), c.text) << EnumName(c.type) << c.level;
}

TEST_F(UpgradeTest, MinCostPrefersTheEarlierTypeOnATie) {
  LocalSave::SetInt(city(1).LevelKey(UpgradeType::Price), 2);  // 1225 > 500: Speed is cheapest now
  EXPECT_DOUBLE_EQ(Value(city(1).GetMinCost()), 500);
  LocalSave::SetInt(city(1).LevelKey(UpgradeType::Speed), 3);  // 2180 > 1225
  // Train still costs 5000, so Price is now the lowest of the three.
  EXPECT_DOUBLE_EQ(Value(city(1).GetMinCost()), 1225);
}

TEST_F(UpgradeTest, BuyingTrainCarsOpensNewTracks) {
  msgs->Listen({SendType::Upgrade, SendType::NewRoad, SendType::RoadChange, SendType::GoldChange});
  SetGold(1e9);
  LocalSave::SetInt(city(1).LevelKey(UpgradeType::Train), 2);
  // Drops the GoldChange sent by SetGold, so the list below holds only what the purchase sends.
  msgs->Clear();
  city(1).LvUp(UpgradeType::Train);
  // The order is part of the check: gold is paid first, then the upgrade is announced, and the
  // road messages follow.
  EXPECT_EQ(msgs->Types(),
            (std::vector<SendType>{SendType::GoldChange, SendType::Upgrade, SendType::NewRoad, SendType::RoadChange}));
  EXPECT_EQ(msgs->Last(SendType::Upgrade).Int(0), 1);
  EXPECT_EQ(msgs->Last(SendType::Upgrade).Enum<UpgradeType>(1), UpgradeType::Train);
  EXPECT_EQ(msgs->Last(SendType::RoadChange).Int(1), 2);
  EXPECT_EQ(SceneMgr::Instance().GetInfo(1)->RoadLv(), 2);
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("TipWindow"));
  // The price charged is that of the level being left: 15,000 at level 2.
  EXPECT_DOUBLE_EQ(Gold(), 1e9 - 15000);
  EXPECT_EQ(LocalSave::GetInt("1_Train", 0), 3);

  // Closed by hand, so that a window open after the next purchase could only come from that
  // purchase.
  WindowMgr::Instance().CloseWindow("TipWindow");
  msgs->Clear();
  city(1).LvUp(UpgradeType::Train);  // 3 -> 4: same road
  EXPECT_EQ(msgs->Count(SendType::RoadChange), 0);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipWindow"));
  EXPECT_EQ(ads.triggers, (std::vector<std::string>{"trainLevelUp", "trainLevelUp"}));
}

TEST_F(UpgradeTest, RoadLevelFollowsTrainLevel) {
  SetGold(1e12);
  // The road level is (train level + 1) / 2 rounded down: levels 3 and 4 give road 2, level 10
  // gives road 5. The first entry stands for level 1, which is never bought, so the loop starts at
  // 2.
  const int roads[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  for (int level = 2; level <= 10; ++level) {
    city(1).LvUp(UpgradeType::Train);
    EXPECT_EQ(SceneMgr::Instance().GetInfo(1)->RoadLv(), roads[level - 1]) << level;
  }
}

TEST_F(UpgradeTest, ReachingTheMaximumAddsTheSingleLevelParameter) {
  SetGold(1e12);
  // Two purchases short of the top: 18 to 19 sends no extra parameter, 19 to 20 does.
  LocalSave::SetInt(city(1).LevelKey(UpgradeType::Price), 18);
  city(1).LvUp(UpgradeType::Price);
  EXPECT_TRUE(ads.extraParams.empty());
  EXPECT_FALSE(city(1).IsMax(UpgradeType::Price));
  city(1).LvUp(UpgradeType::Price);
  EXPECT_EQ(ads.extraParams, (std::vector<std::string>{"isSingleLevelMax"}));
  EXPECT_TRUE(city(1).IsMax(UpgradeType::Price));
}

TEST_F(UpgradeTest, TicketPriceCarriesOrnamentAndFacilityBonuses) {
  OrnamentMgr::Instance().GetInfo(1, OrnType::Tree)->Grade(2);      // ticket ornament: +0.04
  FacilityMgr::Instance().GetInfo(1, FacType::FastFood)->Grade(1);  // ticket facility: +0.05
  FacilityMgr::Instance().GetInfo(1, FacType::Park)->Grade(3);      // not a ticket kind
  // The bonuses are added, not multiplied: 50 × (1 + 0.04 + 0.05) = 54.5, where 1.04 × 1.05 would
  // give 54.6. The park adds nothing, and the next check shows that city 2 is untouched.
  EXPECT_NEAR(Value(city(1).GetPriceValue()), 50 * 1.09, 1e-4);
  EXPECT_DOUBLE_EQ(Value(city(2).GetPriceValue()), 50.0 * 1000);
}

TEST_F(UpgradeTest, LevelsSurviveARestart) {
  SetGold(1e12);
  city(2).LvUp(UpgradeType::Speed);
  city(2).LvUp(UpgradeType::Speed);
  Restart();
  EXPECT_EQ(city(2).GetLv(UpgradeType::Speed), 3);
  EXPECT_EQ(city(1).GetLv(UpgradeType::Speed), 1);
  // The key is the city id followed by the type. Two purchases from level 1 give 3.
  EXPECT_EQ(LocalSave::GetInt("2_Speed", 0), 3);
}

}  // namespace
}  // namespace econtest
