/*
 * Runs the booted game under a clock the tests move by hand and checks what an absence earns. An
 * absence begins when the game quits or goes to the background, which saves a time stamp, and ends
 * at the next start or Return event, where InComeMgr holds the gap in seconds and the reward for
 * it. One fixture restarts the game over the same data directory, one stays within a single
 * process, and one holds start-up unfinished, where going to the background must leave no stamp.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/GameServices.h"
#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InComeMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "framework/BigNumber.h"
#include "framework/GameBoot.h"
#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/StateReport.h"
#include "framework/TimeMgr.h"
#include "framework/WindowMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefEnums.h"
#include "support/FakeServices.h"
#include "support/GameFixture.h"

namespace {

constexpr int64_t kSecond = 1000;

int64_t Now() { return TimeMgr::GetTimeStamp(true); }
std::string SavedStamp() { return LocalSave::GetString(InComeMgr::LAST_TIME_KEY, "<none>"); }
bool OfflineWindowOpen() { return WindowMgr::Instance().IsOpen(BattleMgr::OFFLINE_WINDOW); }
// Each unit stands for a factor of 1000, so a Number() of 1.5 with 2 units gives 1500000.
double Value(const BigNumber& n) {
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}
void Raise(engine::AppEvent e) { engine::Engine::Get().RaiseAppEvent(e); }

// The whole game over a data directory on disk, so that a second run finds what the first saved.
class OfflineRunTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = GameTest::Options();
    o.dataDir = dir.str();
    return o;
  }
  // Quits the running game and starts a new process `seconds` after the quit.
  void QuitAndRunAgainAfter(int64_t seconds) {
    // Read before the quit and put back after the reset, so the second run starts exactly
    // `seconds` after the first one ended, however long the restart really takes.
    const int64_t quitMs = engine::Clock::NowMs();
    GameBoot::Quit();
    zrtest::ResetProcessState();
    engine::Clock::SetFixedMs(quitMs + seconds * kSecond);
    ASSERT_TRUE(GameBoot::Start(Options()));
    ASSERT_TRUE(WaitForStartUp());
  }
  // Belongs to the fixture rather than to a run, so both starts within a test get the same path
  // from Options().
  zrtest::TempDir dir;
};

TEST_F(OfflineRunTest, ASecondRunAThousandSecondsLaterOffersTheOfflineReward) {
  EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 0), 1);
  EXPECT_FALSE(InComeMgr::Instance().CanShow());
  engine::Clock::AdvanceMs(30 * kSecond);

  QuitAndRunAgainAfter(1000);
  const InComeMgr& income = InComeMgr::Instance();
  EXPECT_EQ(income.OffLineTime(), 1000);
  EXPECT_TRUE(income.CanShow());
  // The one city bought at the start: ticket price × trains ÷ lap time, 5 % of it for 1000 s.
  const UpgradeInfo* city = UpgradeMgr::Instance().GetUpgradeInfo(1);
  ASSERT_NE(city, nullptr);
  const double rate = Value(city->GetPriceValue()) * city->GetCarCount() / city->GetRoundTime() * 0.05;
  const double reward = rate * 1000;
  EXPECT_NEAR(Value(income.OffLineReward), reward, 1e-3);
  EXPECT_EQ(StateReport::Build()["offline"],
            (nlohmann::json{{"seconds", 1000}, {"reward", income.OffLineReward.ToString()}, {"due", true}}));

  BattleMgr::Instance().OpenOfflineWindow();
  // The window may open some frames after the call, so up to 60 steps are allowed before the
  // check.
  for (int i = 0; i < 60 && !OfflineWindowOpen(); ++i) Step();  // the SDK data are refreshed first
  EXPECT_TRUE(OfflineWindowOpen());

  // No frame is stepped between the two gold readings, so train income cannot blur the difference:
  // the argument 3 must pay exactly three times the reward.
  const double before = Value(CurrencyMgr::Instance().CurGold());
  InComeMgr::Instance().GetOfflineReward(3);
  EXPECT_NEAR(Value(CurrencyMgr::Instance().CurGold()) - before, 3 * reward, 1e-3);
  EXPECT_EQ(SavedStamp(), "0");

  // Collected before quitting: the next run a while later offers nothing for the time already paid.
  QuitAndRunAgainAfter(60);
  EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 0);
  EXPECT_FALSE(InComeMgr::Instance().CanShow());
}

// The second absence adds to the first, but only up to a limit: 3000 + 5000 would be 8000 s, and
// 7200 s is expected. The reward must follow the limited time, not the real one.
TEST_F(OfflineRunTest, AnUncollectedRewardWaitsForTheNextRunAndGrows) {
  QuitAndRunAgainAfter(3000);
  EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 3000);
  QuitAndRunAgainAfter(5000);
  EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 7200);
  EXPECT_NEAR(Value(InComeMgr::Instance().OffLineReward), Value(InComeMgr::Instance().GetBaseOfflineIncom()) * 7200,
              1e-3);
}

class OfflineLifecycleTest : public zrtest::GameTest {};

TEST_F(OfflineLifecycleTest, GoingToTheBackgroundAfterStartUpStampsTheTime) {
  engine::Clock::AdvanceMs(50 * kSecond);
  Raise(engine::AppEvent::Background);
  EXPECT_EQ(InComeMgr::Instance().LastTime(), Now());
  EXPECT_EQ(SavedStamp(), std::to_string(Now()));
}

TEST_F(OfflineLifecycleTest, ReturningGathersTheAbsenceBeforeTheWindowIsOffered) {
  Raise(engine::AppEvent::Background);
  engine::Clock::AdvanceMs(1000 * kSecond);
  // Starts at -1 so that a refresh that never happened differs from one that found 0 seconds
  // gathered.
  int64_t gatheredAtRefresh = -1;
  std::function<void()> refreshed;
  // Declared after the two locals its hook captures by reference, so it is destroyed before them.
  zrtest::FakeOfflineGate gate(&GameServices::Instance());
  gate.Install();
  // Keeps the completion callback instead of running it, which freezes the game between the
  // refresh request and its answer. The window must stay closed in that gap and open once the
  // callback runs.
  gate.updateSDKData = [&](std::function<void()> done) {
    gatheredAtRefresh = InComeMgr::Instance().OffLineTime();
    refreshed = std::move(done);
  };
  Raise(engine::AppEvent::Return);
  EXPECT_EQ(gatheredAtRefresh, 1000);
  EXPECT_FALSE(OfflineWindowOpen());
  ASSERT_TRUE(refreshed);
  refreshed();
  EXPECT_TRUE(OfflineWindowOpen());
}

TEST_F(OfflineLifecycleTest, AShortAbsenceOffersNothing) {
  Raise(engine::AppEvent::Background);
  engine::Clock::AdvanceMs(120 * kSecond);
  Raise(engine::AppEvent::Return);
  // Gives a window that opens late a few frames to appear before its absence is checked.
  Step(3);
  EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 0);
  EXPECT_FALSE(OfflineWindowOpen());
}

TEST_F(OfflineLifecycleTest, QuittingStampsTheTime) {
  engine::Clock::AdvanceMs(7 * kSecond);
  GameBoot::Quit();
  EXPECT_EQ(SavedStamp(), std::to_string(Now()));
}

// The start-up scene booted but the tables still loading: one table load is held unanswered.
class LoadingLifecycleTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(GameBoot::Start(BootOptions{}));
    // Taken before the first Step, so loading cannot complete during the three frames below.
    // `held` is set only once the count is raised, so a failed start leaves nothing to give back.
    ++RefDataMgr::pendings;
    held = true;
    Step(3);
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    ASSERT_FALSE(Launch::Instance()->init);
  }
  // The count is static and would outlast the test, so it is given back here unless FinishStartUp
  // already did so.
  void TearDown() override {
    if (held) --RefDataMgr::pendings;
    EngineTest::TearDown();
  }
  // Lets the tables finish and steps up to 600 frames for Launch to report init; false means it
  // was not seen in time.
  bool FinishStartUp() {
    if (held) --RefDataMgr::pendings;
    held = false;
    for (int i = 0; i < 600; ++i) {
      if (Launch::Instance()->init) return true;
      Step();
    }
    return false;
  }
  bool held = false;
};

TEST_F(LoadingLifecycleTest, GoingToTheBackgroundAndBackWhileLoadingTouchesNothing) {
  Raise(engine::AppEvent::Background);
  engine::Clock::AdvanceMs(1000 * kSecond);
  Raise(engine::AppEvent::Return);
  EXPECT_EQ(SavedStamp(), "<none>");
  EXPECT_FALSE(LocalSave::HasKey(InComeMgr::OFFLINE_TIME_KEY));
  EXPECT_FALSE(OfflineWindowOpen());
  // Finishing the start-up afterwards shows that the 1000 s spent away during loading are not
  // counted later either.
  ASSERT_TRUE(FinishStartUp());
  EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 0);
}

// Unlike Background, which leaves no stamp during loading, Quit must write one even before
// start-up is complete.
TEST_F(LoadingLifecycleTest, QuittingWhileLoadingStillStampsTheTime) {
  engine::Clock::AdvanceMs(3 * kSecond);
  Raise(engine::AppEvent::Quit);
  EXPECT_EQ(SavedStamp(), std::to_string(Now()));
}

}  // namespace
