/*
 * Checks where the game stands once GameTest has booted it: the state machine, the Launch object,
 * the object pool and the windows. The tests read the singletons that start-up leaves behind and
 * the log lines that cap gathered during the boot. One test asks for the current state again,
 * another lets further frames pass, and a second fixture boots with the administrator switch on.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/CoDelegator.h"
#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "framework/ObjectPool.h"
#include "framework/WindowMgr.h"
#include "support/GameFixture.h"

namespace {

class StartUpTest : public zrtest::GameTest {
 protected:
  engine::LogCapture cap;  // made before SetUp boots the game, so it sees the whole start-up
};

TEST_F(StartUpTest, EndsInMainAfterLoading) {
  EXPECT_TRUE(Launch::Instance()->init);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
}

TEST_F(StartUpTest, LaunchPreparesThePersistentObject) {
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, " Launch Awake Begin......"), 1);
  engine::GameObject* launch = Launch::Instance()->gameObject();
  EXPECT_TRUE(launch->dontDestroyOnLoad());
  ASSERT_NE(launch->GetComponent<CoDelegator>(), nullptr);
  EXPECT_EQ(CoDelegator::Instance()->gameObject(), launch);  // routines run on the start-up object
  EXPECT_EQ(eng().scene().FindRoot("CoDelegator"), nullptr);
  EXPECT_FALSE(cap.Contains("has instance destory"));
  EXPECT_FALSE(Launch::Instance()->useGM);
  ASSERT_NE(ObjectPool::Instance.Get(), nullptr);  // the scene provides the pool
  EXPECT_TRUE(ObjectPool::Instance->gameObject()->dontDestroyOnLoad());
}

TEST_F(StartUpTest, MainWindowIsOpenAndTheLoadingWindowClosed) {
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow"));
}

TEST_F(StartUpTest, SwitchingToMainAgainReportsItAndReopensMain) {
  // Drops the boot's log lines, so the count below covers this switch alone.
  cap.Clear();
  GameStateMgr::Instance().SwitchState(GameState::Main);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "The Same State, Please Check Code"), 1);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  // The error does not stop the switch: preState moves from Loading to Main, which shows that the
  // transition ran in full.
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Main);
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
}

TEST_F(StartUpTest, StartUpRunsOnlyOnce) {
  // Thirty further frames would expose a second pass through start-up, as preState would change or
  // the Awake line would be logged again.
  Step(30);
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, " Launch Awake Begin......"), 1);
}

class GmStartUpTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    // Starts from the fixture's own options, so gm is the one setting that differs from a normal
    // boot.
    BootOptions o = GameTest::Options();
    o.gm = true;
    return o;
  }
};

TEST_F(GmStartUpTest, TheCommandLineSwitchEnablesTheAdministratorWindow) {
  EXPECT_TRUE(Launch::Instance()->useGM);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
}

}  // namespace
