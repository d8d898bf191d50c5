// The levels and costs the purchases keep between changes of the gold give, after every kind of
// change, what infos made afresh (which have kept nothing yet) give.
#include <functional>
#include <string>

#include "economy/EconomyFixture.h"
#include "economy/GradeRules.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "framework/LocalSave.h"

namespace econtest {
namespace {

class KeptLevelsTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    SetGold(2500);
  }

  // Each kept answer of the infos listed for city `id` against those of fresh infos of their city.
  static void ExpectAsFresh(int id, const std::string& what) {
    SCOPED_TRACE(what + ", city " + std::to_string(id));
    const StationInfo& kept = *StationMgr::Instance().GetStationInfo(id);
    const StationInfo fresh(kept.sceneID);
    for (StationType t : kStationTypes) {
      EXPECT_EQ(kept.GetLv(t), fresh.GetLv(t)) << EnumName(t);
      EXPECT_TRUE(kept.GetCost(t).ExactEquals(fresh.GetCost(t))) << EnumName(t);
      EXPECT_EQ(kept.CanLvUp(t), fresh.CanLvUp(t)) << EnumName(t);
    }
    const UpgradeInfo& keptUp = *UpgradeMgr::Instance().GetUpgradeInfo(id);
    const UpgradeInfo freshUp(keptUp.sceneID);
    for (UpgradeType t : kUpgradeTypes) {
      EXPECT_EQ(keptUp.GetLv(t), freshUp.GetLv(t)) << EnumName(t);
      EXPECT_TRUE(keptUp.GetCost(t).ExactEquals(freshUp.GetCost(t))) << EnumName(t);
    }
    for (const auto& row : *FacilityMgr::Instance().GetInfoList(id))
      EXPECT_TRUE(row->GetCost().ExactEquals(NextGradeCost(row->row().Cost, row->Grade(), row->sceneID)))
          << row->row().Index;
  }

  // The count the station check sends, worked out by a fresh info of the current city's info's city.
  static int FreshStationCount() {
    const StationInfo fresh(StationMgr::Instance().GetStationInfo(SceneMgr::Instance().CurSceneID())->sceneID);
    int n = 0;
    for (StationType t : kStationTypes) n += fresh.CanLvUp(t);
    return n;
  }
};

TEST_F(KeptLevelsTest, EveryChangeOfALevelItsStoreOrItsCityIsSeen) {
  StationInfo& stations = *StationMgr::Instance().GetStationInfo(1);
  UpgradeInfo& upgrades = *UpgradeMgr::Instance().GetUpgradeInfo(1);
  FacilityInfo& park = *FacilityMgr::Instance().GetInfo(1, FacType::Park);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a station level bought", [&] { stations.LvUp(StationType::BusSpeed); }},
      {"a train upgrade bought", [&] { upgrades.LvUp(UpgradeType::Speed); }},
      {"a facility grade bought", [&] { park.UnLock(); }},
      {"levels written behind the back",
       [&] {
         LocalSave::SetInt(stations.LevelKey(StationType::BusPeople), 7);
         LocalSave::SetInt(upgrades.LevelKey(UpgradeType::Train), 4);
       }},
      {"a level beyond its maximum", [&] { LocalSave::SetInt(stations.LevelKey(StationType::BusPeople), 99); }},
      {"a level of another type", [&] { LocalSave::SetString(upgrades.LevelKey(UpgradeType::Price), "5"); }},
      {"a level deleted", [&] { engine::Prefs().DeleteKey(stations.LevelKey(StationType::BusPeople)); }},
      {"a grade set", [&] { park.Grade(4); }},
      {"the gold spent", [&] { SetGold(10); }},
      {"every key deleted", [] { LocalSave::DeleteAll(); }},
      {"levels in a new store",
       [&] {
         engine::ResetPrefs();
         LocalSave::SetInt(stations.LevelKey(StationType::StationPeople), 3);
         LocalSave::SetInt(upgrades.LevelKey(UpgradeType::Price), 6);
       }},
      {"the infos moved to another city",
       [&] {
         stations.sceneID = 2;  // the train upgrades are found by their city id: theirs stays
         park.sceneID = 2;
       }},
      {"the infos back in their city",
       [&] {
         stations.sceneID = 1;
         park.sceneID = 1;
       }},
  };
  for (const Case& c : cases) {
    for (int id : {1, 2}) ExpectAsFresh(id, "before " + std::string(c.what));  // keeps what it reads
    SetGold(1e9);
    c.change();
    for (int id : {1, 2}) ExpectAsFresh(id, c.what);
    SetGold(1500);
    EXPECT_EQ(StationMgr::Instance().GetCanUpgradeCount(), FreshStationCount()) << c.what;
  }
}

TEST_F(KeptLevelsTest, ADamagedLevelIsRepairedAndToldOnceAsWhenEveryReadWentToTheStore) {
  StationInfo& stations = *StationMgr::Instance().GetStationInfo(1);
  const std::string key = stations.LevelKey(StationType::PeopleSpeed);
  stations.GetLv(StationType::PeopleSpeed);
  engine::LogCapture log;
  LocalSave::SetInt(key, -7);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stations.GetLv(StationType::PeopleSpeed), 1);
  EXPECT_EQ(log.Count("saved value " + key + " = -7 is out of range 1...20; using 1"), 1);
  EXPECT_EQ(LocalSave::GetInt(key, 0), 1);
}

// A comparison normalises both amounts in place (5 × 1000¹ becomes 5000 × 1000⁰); the counts compare
// fewer rows than they did, and must leave the gold's parts as the comparisons of every row did.
TEST_F(KeptLevelsTest, TheCountsLeaveTheGoldNormalisedAsComparingEveryRowDid) {
  struct Case {
    const char* what;
    std::function<int()> count;
    std::function<void()> maxAll;
  };
  const Case cases[] = {
      {"facilities", [] { return FacilityMgr::Instance().GetCanUpgradeCount(); },
       [] {
         for (const auto& row : *FacilityMgr::Instance().GetInfoList(1)) row->Grade(row->row().MaxGrade);
       }},
      {"ornaments", [] { return OrnamentMgr::Instance().GetCanUpgradeCount(); },
       [] {
         for (const auto& row : *OrnamentMgr::Instance().GetInfoList(1)) row->Grade(row->row().MaxGrade);
       }},
  };
  auto& gold = const_cast<BigNumber&>(CurrencyMgr::Instance().CurGold());
  for (const Case& c : cases) {
    for (bool atMax : {false, true}) {
      if (atMax) c.maxAll();
      gold.SetNumber(5.0, 1);
      c.count();
      EXPECT_EQ(gold.Number(), 5000.0) << c.what << (atMax ? " at their maximum" : "");
      EXPECT_EQ(gold.Units(), 0) << c.what << (atMax ? " at their maximum" : "");
    }
  }
  SceneMgr::Instance().CurSceneID(99);  // a city without rows compares nothing
  gold.SetNumber(5.0, 1);
  for (const Case& c : cases) EXPECT_EQ(c.count(), 0) << c.what;
  EXPECT_EQ(gold.Units(), 1);
}

}  // namespace
}  // namespace econtest
