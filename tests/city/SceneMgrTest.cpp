/*
 * Checks the city list that SceneMgr keeps and the saved progress of each SceneInfo: unlocking,
 * purchase by level and gold, road level, the bank and changing the current city. A test sets the
 * level, gold or a city's own values, then compares the getters with the LocalSave keys and with
 * the messages recorded in msgs. Restart() separates what was saved from what was only in memory,
 * so storage and table edits come before it and lookups are made again after it.
 */
#include "economy/EconomyFixture.h"
#include "framework/LocalSave.h"
#include "framework/WindowMgr.h"

namespace econtest {
namespace {

class SceneMgrTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    // Listening starts after Boot(), since the tests below count messages from zero and startup
    // traffic would upset them.
    msgs->Listen({SendType::SceneChange, SendType::CheckSceneCanUp, SendType::SceneUnlock, SendType::NewRoad,
                  SendType::RoadChange, SendType::BankChange, SendType::ShowCoin, SendType::GoldChange});
  }
  // Fetches the instance on every call, so no reference is carried across a Restart().
  SceneMgr& mgr() { return SceneMgr::Instance(); }
  // GetInfo returns null for an unknown id and this dereferences it unchecked, so pass only ids
  // that are in the table.
  SceneInfo& city(int id) { return *mgr().GetInfo(id); }
};

TEST_F(SceneMgrTest, FirstStartWithEmptyStorage) {
  EXPECT_EQ(mgr().CurSceneID(), 1);
  ASSERT_EQ(mgr().infoList.size(), 3u);
  EXPECT_TRUE(city(1).IsUnlock());
  EXPECT_TRUE(city(1).CanBuy());
  EXPECT_TRUE(LocalSave::GetBool("SceneUnLockKey_1", false));
  EXPECT_TRUE(LocalSave::GetBool("SceneCanBuyKey_1", false));
  for (int id : {2, 3}) {
    EXPECT_FALSE(city(id).IsUnlock());
    EXPECT_FALSE(city(id).CanBuy());
    // A locked city has no key at all; the flag is not stored as false.
    EXPECT_FALSE(LocalSave::HasKey("SceneUnLockKey_" + std::to_string(id)));
  }
  for (const auto& info : mgr().infoList) {
    EXPECT_EQ(info->RoadLv(), 1);
    EXPECT_EQ(info->BankCount(), 0);
    EXPECT_EQ(info->maxRoadLv, 5);
  }
  EXPECT_EQ(city(1).unlockLevel, 0);
  EXPECT_EQ(city(2).unlockLevel, 10);
  EXPECT_EQ(city(3).unlockLevel, 20);
  EXPECT_EQ(mgr().GetUnlockNum(), 1);
  EXPECT_EQ(mgr().GetLastCanUse(), &city(1));
  EXPECT_EQ(mgr().GetInfo(7), nullptr);
  EXPECT_FALSE(mgr().canUnlockNewScene);
}

// A scene table of 10 000 rows, ids in falling order: every city is found under its id (the
// per-step lookups of every city's groups go through this), absent ids find nothing.
TEST_F(SceneMgrTest, EveryCityOfALargeTableIsFoundByItsId) {
  const RefScene model = scenes.front();
  scenes.clear();
  constexpr int kCities = 10000;
  for (int i = 0; i < kCities; ++i) {
    RefScene row = model;
    // The first row gets id 10000 and the last gets id 1, so using an id as a position in the list
    // would return the wrong city.
    row.Index = kCities - i;
    row.SceneName = "Scene_" + std::to_string(row.Index);
    scenes.push_back(row);
  }
  Restart();
  ASSERT_EQ(mgr().infoList.size(), static_cast<size_t>(kCities));
  EXPECT_EQ(mgr().infoList.front()->Index(), kCities);  // table order kept
  for (const auto& info : mgr().infoList) ASSERT_EQ(mgr().GetInfo(info->Index()), info.get());
  for (int absent : {0, -1, kCities + 1}) EXPECT_EQ(mgr().GetInfo(absent), nullptr) << absent;
  EXPECT_EQ(mgr().GetCurInfo()->Index(), 1);
  EXPECT_EQ(mgr().GetCurInfo()->refScene.SceneName, "Scene_1");
}

TEST_F(SceneMgrTest, ReachingTheUnlockLevelMakesACityPurchasableOnce) {
  GradeMgr::Instance().CurGrade(9);
  EXPECT_FALSE(city(2).CanBuy());
  EXPECT_FALSE(mgr().canUnlockNewScene);
  // City 2 has unlock level 10 and the bound is inclusive: 9 is too low, 10 is enough.
  GradeMgr::Instance().CurGrade(10);
  EXPECT_TRUE(city(2).CanBuy());
  EXPECT_FALSE(city(3).CanBuy());
  EXPECT_TRUE(LocalSave::GetBool("SceneCanBuyKey_2", false));
  EXPECT_TRUE(mgr().canUnlockNewScene);
  EXPECT_EQ(msgs->Last(SendType::CheckSceneCanUp).Int(0), 0);  // no gold yet
  mgr().canUnlockNewScene = false;                             // the main window showed its tip
  // Level 11 is also past city 2's unlock level, but the city is already purchasable, so the
  // cleared flag must stay down.
  GradeMgr::Instance().CurGrade(11);
  EXPECT_FALSE(mgr().canUnlockNewScene);
  Restart();
  EXPECT_TRUE(SceneMgr::Instance().GetInfo(2)->CanBuy());
  EXPECT_FALSE(SceneMgr::Instance().GetInfo(2)->IsUnlock());
}

TEST_F(SceneMgrTest, PurchasableCountNeedsLevelGoldAndALockedCity) {
  SetGold(100000);
  EXPECT_EQ(msgs->Last(SendType::CheckSceneCanUp).Int(0), 0);  // city 2 not purchasable yet
  // Level 20 satisfies cities 2 and 3 together, which leaves gold as the deciding limit: 100000
  // pays for city 2 only, 99999 for neither.
  GradeMgr::Instance().CurGrade(20);
  EXPECT_EQ(msgs->Last(SendType::CheckSceneCanUp).Int(0), 1);  // city 3 costs more
  SetGold(99999);
  EXPECT_EQ(msgs->Last(SendType::CheckSceneCanUp).Int(0), 0);
  SetGold(5000000);
  EXPECT_EQ(mgr().GetCanUpgradeCount(), 2);
  city(2).IsUnlock(true);
  EXPECT_EQ(mgr().GetCanUpgradeCount(), 1);
}

// The level is not raised here, so city 2 is not yet purchasable; CanUnlock compares gold with the
// cost and leaves the level to CanBuy.
TEST_F(SceneMgrTest, GoldEqualToTheCostBuysOneLessDoesNot) {
  SetGold(100000);
  EXPECT_TRUE(city(2).CanUnlock());
  SetGold(99999);
  EXPECT_FALSE(city(2).CanUnlock());
}

TEST_F(SceneMgrTest, UnlockingTakesTheCostClosesTheListAndEntersTheCity) {
  GradeMgr::Instance().CurGrade(10);
  SetGold(150000);
  WindowMgr::Instance().OpenWindow("SceneWindow");
  // Drops the messages caused by setting level and gold, so the order checked below comes from
  // UnLock() alone.
  msgs->Clear();
  city(2).UnLock();
  // 150000 less the cost of 100000 leaves 50000.
  EXPECT_DOUBLE_EQ(Gold(), 50000);
  EXPECT_TRUE(city(2).IsUnlock());
  EXPECT_TRUE(LocalSave::GetBool("SceneUnLockKey_2", false));
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("SceneWindow"));
  EXPECT_EQ(mgr().CurSceneID(), 2);
  EXPECT_EQ(LocalSave::GetInt("CurSceneIDKey", 0), 2);
  EXPECT_EQ(ads.triggers, (std::vector<std::string>{"changeCountry"}));
  const MsgArgs change = msgs->Last(SendType::SceneChange);
  EXPECT_EQ(change.Str(0), "Scene_2");
  EXPECT_EQ(change.Int(1), 2);
  const auto types = msgs->Types();
  const auto unlockAt = std::find(types.begin(), types.end(), SendType::SceneUnlock);
  const auto changeAt = std::find(types.begin(), types.end(), SendType::SceneChange);
  // If SceneUnlock were never sent, unlockAt would be the end iterator and this would fail as
  // well.
  EXPECT_LT(unlockAt, changeAt);
  EXPECT_EQ(mgr().GetLastCanUse(), &city(2));
  EXPECT_EQ(mgr().GetUnlockNum(), 2);
}

TEST_F(SceneMgrTest, ChangeCountryFiresOnlyForAnotherCity) {
  // Entering the city that is already current still sends SceneChange, but fires no ad trigger.
  mgr().ChangeScene(1);
  EXPECT_TRUE(ads.triggers.empty());
  EXPECT_EQ(msgs->Count(SendType::SceneChange), 1);
  mgr().ChangeScene(3);
  EXPECT_EQ(ads.triggers, (std::vector<std::string>{"changeCountry"}));
}

TEST_F(SceneMgrTest, AnUnknownCityIsNotEntered) {
  engine::LogCapture cap;
  mgr().ChangeScene(8);
  EXPECT_EQ(cap.Count("SceneMgr: cannot enter city 8, no such city"), 1);
  EXPECT_EQ(mgr().CurSceneID(), 1);
  EXPECT_EQ(msgs->Count(SendType::SceneChange), 0);
}

TEST_F(SceneMgrTest, ASavedCityThatNoLongerExistsFallsBackToTheFirst) {
  LocalSave::SetInt("CurSceneIDKey", 12);
  // The capture must exist before Restart(), because the fallback is logged while the saved id is
  // being loaded.
  engine::LogCapture cap;
  Restart();
  EXPECT_EQ(SceneMgr::Instance().CurSceneID(), 1);
  EXPECT_EQ(cap.Count("SceneMgr: no city 12, entering city 1"), 1);
}

TEST_F(SceneMgrTest, RoadLevelOnlyMovesToANewLevelUpToFive) {
  // The city starts at level 1, so 1 is no change and 6 exceeds the maximum of 5; both are ignored
  // even with the tip requested.
  city(1).RefreshRoadLv(1, true);
  city(1).RefreshRoadLv(6, true);
  EXPECT_EQ(msgs->Count(SendType::RoadChange), 0);
  EXPECT_EQ(msgs->Count(SendType::NewRoad), 0);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipWindow"));
  // Levels may be skipped, here from 1 to 3. The second argument decides whether the tip window
  // opens.
  city(1).RefreshRoadLv(3, false);
  EXPECT_EQ(msgs->Types(), (std::vector<SendType>{SendType::NewRoad, SendType::RoadChange}));
  EXPECT_EQ(msgs->Last(SendType::NewRoad).Int(0), 1);
  EXPECT_EQ(msgs->Last(SendType::RoadChange).Int(1), 3);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipWindow"));
  city(1).RefreshRoadLv(5, true);
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("TipWindow"));
  EXPECT_EQ(LocalSave::GetInt("SceneRoadLvKey_1", 0), 5);
}

TEST_F(SceneMgrTest, BankFillsToItsCapacity) {
  city(1).BankCount(9);  // capacity 10
  mgr().AddBank(1, 1);
  EXPECT_EQ(city(1).BankCount(), 10);
  EXPECT_TRUE(mgr().IsBankFull());
  EXPECT_EQ(mgr().GetBankSprite(), "bank_04");
  const MsgArgs a = msgs->Last(SendType::BankChange);
  EXPECT_EQ(a.Int(0), 10);
  EXPECT_EQ(a.Int(1), 1);
  // Cleared so that the zero below belongs to the second deposit: a full bank drops the dollar and
  // sends nothing.
  msgs->Clear();
  mgr().AddBank(1, 1);
  EXPECT_EQ(city(1).BankCount(), 10);
  EXPECT_EQ(msgs->Count(SendType::BankChange), 0);
  EXPECT_EQ(LocalSave::GetInt("SceneBankKey_1", 0), 10);
}

TEST_F(SceneMgrTest, OnlyTheCurrentCityReportsItsBank) {
  // City 2 is not current, so its dollar is stored without a message, and GetBankCount, which
  // reads the current city, stays 0.
  mgr().AddBank(2, 1);
  EXPECT_EQ(city(2).BankCount(), 1);
  EXPECT_EQ(msgs->Count(SendType::BankChange), 0);
  mgr().AddBank(9, 1);  // no such city: nothing
  EXPECT_EQ(mgr().GetBankCount(), 0);
}

TEST_F(SceneMgrTest, BankSpriteByFillRatio) {
  struct Case {
    int count, store;
    const char* sprite;
  };
  // Pairs sit on both sides of each boundary: 0.29 and 0.3, 0.69 and 0.7, 0.99 and 1. An
  // overfilled bank (12/10) and one with no capacity (0/0) both count as full.
  for (Case c : {Case{0, 10, "bank_01"}, Case{29, 100, "bank_01"}, Case{3, 10, "bank_02"}, Case{69, 100, "bank_02"},
                 Case{7, 10, "bank_03"}, Case{99, 100, "bank_03"}, Case{10, 10, "bank_04"}, Case{12, 10, "bank_04"},
                 Case{0, 0, "bank_04"}})
    EXPECT_EQ(SceneMgr::BankSpriteFor(SceneMgr::BankRatio(c.count, c.store)), c.sprite) << c.count << "/" << c.store;
}

TEST_F(SceneMgrTest, ClearingTheBankWithoutAnAccountChangesNothing) {
  city(1).BankCount(6);
  mgr().ClearBank();
  EXPECT_EQ(city(1).BankCount(), 6);
  EXPECT_EQ(msgs->Count(SendType::BankChange), 0);
  EXPECT_EQ(msgs->Count(SendType::ShowCoin), 0);
}

TEST_F(SceneMgrTest, CityStateSurvivesARestart) {
  GradeMgr::Instance().CurGrade(10);
  SetGold(1e6);
  // Unlocking also makes city 2 current, which is why the restart is expected to come back in city
  // 2.
  city(2).UnLock();
  city(2).RefreshRoadLv(4, false);
  mgr().AddBank(2, 1);
  mgr().AddBank(2, 1);
  Restart();
  SceneInfo& c2 = *SceneMgr::Instance().GetInfo(2);
  EXPECT_EQ(SceneMgr::Instance().CurSceneID(), 2);
  EXPECT_TRUE(c2.IsUnlock());
  EXPECT_TRUE(c2.CanBuy());
  EXPECT_EQ(c2.RoadLv(), 4);
  EXPECT_EQ(c2.BankCount(), 2);
  EXPECT_EQ(SceneMgr::Instance().GetBankCount(), 2);
  EXPECT_FALSE(SceneMgr::Instance().GetInfo(3)->CanBuy());
}

// Passing false to either setter changes neither the value in memory nor the stored unlock key, so
// these setters cannot lock a city again.
TEST_F(SceneMgrTest, OneWayFlagsIgnoreFalse) {
  city(1).IsUnlock(false);
  city(1).CanBuy(false);
  EXPECT_TRUE(city(1).IsUnlock());
  EXPECT_TRUE(LocalSave::GetBool("SceneUnLockKey_1", false));
  EXPECT_TRUE(city(1).CanBuy());
}

}  // namespace
}  // namespace econtest
