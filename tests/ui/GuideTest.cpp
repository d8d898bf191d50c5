// The tutorial of the start-up scene: the welcome card ends at the first touch, the upgrade hint
// follows and ends with the first train upgrade; a finished tutorial never comes back, an unfinished
// one picks up at its step after a restart.
#include <gtest/gtest.h>

#include "city/GuideMgr.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "framework/GameBoot.h"
#include "framework/WindowMgr.h"
#include "support/GameFixture.h"

namespace {

class GuideTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = GameTest::Options();
    o.dataDir = dir.str();
    return o;
  }
  void Restart() {
    GameBoot::Quit();
    zrtest::ResetProcessState();
    ASSERT_TRUE(GameBoot::Start(Options()));
    ASSERT_TRUE(WaitForStartUp());
    Step(5);
  }
  static bool Shows(const char* path) {
    engine::GameObject* go = engine::Engine::Get().scene().Find(path);
    return go && go->activeInHierarchy();
  }
  // A touch on the top bar, away from every button and station.
  void Tap() {
    engine::EventSystem::Get().Pointer(2, 1000, 150);
    Step();
    engine::EventSystem::Get().Pointer(3, 1000, 150);
    Step();
  }
  void BuyPrice() {
    CurrencyMgr::Instance().AddGold(1000000);
    UpgradeMgr::Instance().GetUpgradeInfo(SceneMgr::Instance().CurSceneID())->LvUp(UpgradeType::Price);
    Step();
  }
  zrtest::TempDir dir;
};

TEST_F(GuideTest, WelcomeThenUpgradeHintThenNeverAgain) {
  Step(5);
  EXPECT_TRUE(Shows("Guide/Canvas/Welcome"));
  EXPECT_FALSE(Shows("Guide/Canvas/Upgrade"));
  EXPECT_EQ(GuideMgr::Instance()->CurStep(), 0);

  // Another window over the main screen hides the hints without ending the step.
  WindowMgr::Instance().OpenWindow("SettingWindow");
  Step(2);
  EXPECT_FALSE(Shows("Guide/Canvas/Welcome"));
  WindowMgr::Instance().CloseWindow("SettingWindow");
  Step(15);
  EXPECT_TRUE(Shows("Guide/Canvas/Welcome"));

  Tap();
  EXPECT_FALSE(Shows("Guide/Canvas/Welcome"));
  RunFor(0.2);
  EXPECT_TRUE(Shows("Guide/Canvas/Upgrade"));
  EXPECT_EQ(GuideMgr::Instance()->CurStep(), 1);
  Tap();  // a touch does not end the upgrade hint
  EXPECT_TRUE(Shows("Guide/Canvas/Upgrade"));

  BuyPrice();
  EXPECT_FALSE(Shows("Guide/Canvas/Upgrade"));
  EXPECT_TRUE(GuideMgr::Instance()->IsFinishGuide());

  Restart();
  EXPECT_FALSE(Shows("Guide/Canvas/Welcome"));
  EXPECT_FALSE(Shows("Guide/Canvas/Upgrade"));
  BuyPrice();  // an upgrade after the end changes nothing
  EXPECT_TRUE(GuideMgr::Instance()->IsFinishGuide());
}

TEST_F(GuideTest, AnUnfinishedStepShowsAgainAfterARestart) {
  Step(5);
  BuyPrice();  // an upgrade while the welcome card shows does not skip it
  EXPECT_TRUE(Shows("Guide/Canvas/Welcome"));
  Tap();
  RunFor(0.2);
  ASSERT_TRUE(Shows("Guide/Canvas/Upgrade"));

  Restart();
  EXPECT_FALSE(Shows("Guide/Canvas/Welcome"));
  EXPECT_TRUE(Shows("Guide/Canvas/Upgrade"));
}

TEST_F(GuideTest, APressAndReleaseInsideOneFrameEndsTheWelcomeCard) {
  Step(5);
  ASSERT_TRUE(Shows("Guide/Canvas/Welcome"));
  // A 10-ms tap: both edges reach the game before the next frame runs.
  engine::EventSystem::Get().QueuePointer(2, 1000, 150);
  engine::EventSystem::Get().QueuePointer(3, 1000, 150);
  Step();
  EXPECT_FALSE(Shows("Guide/Canvas/Welcome"));
  EXPECT_EQ(GuideMgr::Instance()->CurStep(), 1);
}

}  // namespace
