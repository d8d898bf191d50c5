// The state machine: states, the same-state report, undefined values, and scene loading through
// the loading state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/GameStateMgr.h"
#include "framework/LoadSceneMgr.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "support/GameFixture.h"

namespace {

using engine::LogLevel;

class GameStateMgrTest : public zrtest::EngineTest {
 protected:
  // Fetches the singleton on each use instead of keeping a reference from an earlier point.
  GameStateMgr& gsm() { return GameStateMgr::Instance(); }
};

TEST_F(GameStateMgrTest, StartsInNone) {
  EXPECT_EQ(gsm().curState, GameState::None);
  EXPECT_EQ(gsm().preState, GameState::None);
  EXPECT_EQ(EnumName(GameState::Loading), "Loading");
  EXPECT_EQ(EnumName(GameState::GameOver), "GameOver");
}

TEST_F(GameStateMgrTest, SwitchingRecordsThePreviousState) {
  engine::LogCapture cap;
  gsm().SwitchState(GameState::Loading);
  EXPECT_EQ(gsm().curState, GameState::Loading);
  EXPECT_EQ(gsm().preState, GameState::None);
  gsm().SwitchState(GameState::Main);
  EXPECT_EQ(gsm().curState, GameState::Main);
  EXPECT_EQ(gsm().preState, GameState::Loading);
  EXPECT_EQ(cap.Count("The Same State, Please Check Code"), 0);
}

TEST_F(GameStateMgrTest, TheSameStateIsReportedAndStillSwitched) {
  gsm().SwitchState(GameState::Loading);
  gsm().SwitchState(GameState::Main);
  // Opened after the two regular switches, so the count covers the repeated one alone.
  engine::LogCapture cap;
  gsm().SwitchState(GameState::Main);
  EXPECT_EQ(cap.Count(LogLevel::Error, "The Same State, Please Check Code"), 1);
  EXPECT_EQ(gsm().curState, GameState::Main);
  // The repeat overwrites the previous state as well: Loading is forgotten and both fields say
  // Main.
  EXPECT_EQ(gsm().preState, GameState::Main);
}

TEST_F(GameStateMgrTest, EveryStateCanBeEntered) {
  engine::LogCapture cap;
  // The order matters: the machine starts in None, so None comes last and no step repeats the
  // current state, which would be reported.
  for (GameState s : {GameState::Loading, GameState::Main, GameState::Battle, GameState::GameOver, GameState::None}) {
    GameState before = gsm().curState;
    gsm().SwitchState(s);
    EXPECT_EQ(gsm().curState, s);
    EXPECT_EQ(gsm().preState, before);
  }
  EXPECT_FALSE(cap.Contains("Undefined:"));
  EXPECT_EQ(cap.Count("The Same State, Please Check Code"), 0);
}

TEST_F(GameStateMgrTest, AnUndefinedStateIsReportedByItsValue) {
  engine::LogCapture cap;
  // 7 matches no enumerator. The value is reported by its number and still becomes the current
  // state, since the report does not refuse the switch.
  gsm().SwitchState(static_cast<GameState>(7));
  EXPECT_EQ(cap.Count(LogLevel::Error, "Undefined:7"), 1);
  EXPECT_EQ(static_cast<int>(gsm().curState), 7);
}

class LoadSceneMgrTest : public GameStateMgrTest {
 protected:
  void SetUp() override {
    GameStateMgrTest::SetUp();
    // The resource root outlives a single test, so the old one is kept here and put back in
    // TearDown; otherwise later tests would look for their files in this test's temporary
    // directory.
    savedRoot_ = engine::Resources::Root();
    std::filesystem::create_directories(dir_.path() / "scenes");
    // The temporary stream closes at the end of the statement, so the scene file is complete
    // before a test loads it.
    std::ofstream(dir_.path() / "scenes/City.json") << R"({"roots": [ {"name": "CityRoot"} ]})";
    engine::Resources::SetRoot(dir_.path());
  }
  void TearDown() override {
    engine::Resources::SetRoot(savedRoot_);
    GameStateMgrTest::TearDown();
  }

 public:
  // Public because the test bodies are derived classes, and they could not form a pointer to a
  // protected member through the base class's name.
  void OnProgress(const msg::LoadingProgress& m) { progress.push_back(m.progress); }

 protected:
  zrtest::TempDir dir_;
  std::filesystem::path savedRoot_;
  std::vector<float> progress;
};

TEST_F(LoadSceneMgrTest, SynchronousLoadGoesThroughLoadingToTheNextState) {
  engine::GameObject::Create("OldStuff");
  // With true the load is finished when the call returns, so the checks need no frame in between.
  LoadSceneMgr::Instance().LoadScene("City", GameState::Main, true);
  EXPECT_EQ(gsm().curState, GameState::Main);
  EXPECT_EQ(gsm().preState, GameState::Loading);
  EXPECT_NE(eng().scene().FindRoot("CityRoot"), nullptr);
  // Loading replaces the scene: roots that existed before are gone.
  EXPECT_EQ(eng().scene().FindRoot("OldStuff"), nullptr);
}

TEST_F(LoadSceneMgrTest, AsynchronousLoadReportsProgressEachFrameUntilDone) {
  Send::RegisterMsg(this, &LoadSceneMgrTest::OnProgress);
  LoadSceneMgr::Instance().LoadScene("City", GameState::Main, false);
  EXPECT_EQ(gsm().curState, GameState::Loading);
  // The limit of five frames turns a load that never finishes into a failed expectation instead of
  // an endless loop.
  for (int i = 0; i < 5 && gsm().curState != GameState::Main; ++i) Step();
  EXPECT_EQ(gsm().curState, GameState::Main);
  EXPECT_EQ(gsm().preState, GameState::Loading);
  ASSERT_FALSE(progress.empty());
  for (float p : progress) {
    EXPECT_GE(p, 0.0f);
    // A finished load is announced by the switch to Main, not by a progress of 1, so a listener
    // must not wait for that value.
    EXPECT_LT(p, 1.0f);
  }
  EXPECT_NE(eng().scene().FindRoot("CityRoot"), nullptr);
  // The fixture is a plain object and not a component, so it has to leave the bus itself before it
  // is destroyed.
  Send::UnregisterMsg(this, &LoadSceneMgrTest::OnProgress);
}

}  // namespace
