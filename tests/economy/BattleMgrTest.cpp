/*
 * Checks the player's time stamps, the first-tap flag and the rating answer, then the order in
 * which the offline earnings offer is decided. The time tests start the game, move the clock and
 * compare the getters with the saved strings. The offer tests swap the SDK refresh for one that
 * parks its callback, so windows and messages can be examined before and after it ends; the swap
 * has to come before OpenOfflineWindow. The outcome is either the offline window or the
 * UpdateCheckIn message, and with the window that message is left to its close action.
 */
#include <gtest/gtest.h>

#include <functional>

#include "economy/IncomeFixture.h"
#include "framework/WindowMgr.h"

namespace incometest {
namespace {

class BattleMgrTest : public IncomeTest {
 protected:
  static BattleMgr& battle() { return BattleMgr::Instance(); }
  static bool OfflineWindowOpen() { return WindowMgr::Instance().IsOpen(BattleMgr::OFFLINE_WINDOW); }
  // Holds the SDK refresh until the test finishes it.
  void HoldTheSdkRefresh() {
    // Stores the callback without calling it, which leaves the offer pending; the counter shows
    // how often a refresh was asked for.
    offline.updateSDKData = [this](std::function<void()> done) {
      ++refreshes;
      pendingRefresh = std::move(done);
    };
  }
  void FinishTheSdkRefresh() {
    ASSERT_TRUE(pendingRefresh);
    // Moved out and cleared before the call, so a callback that asks for another refresh can park
    // a new one without it being wiped afterwards.
    auto done = std::move(pendingRefresh);
    pendingRefresh = nullptr;
    done();
  }
  int refreshes = 0;
  std::function<void()> pendingRefresh;
};

TEST_F(BattleMgrTest, TheFirstStartStampsTheFirstAndTheOpeningTimeAlike) {
  StartGame();
  const std::string now = std::to_string(Now());
  EXPECT_EQ(Saved(BattleMgr::FIRST_TIME_KEY), now);
  EXPECT_EQ(Saved(BattleMgr::OPEN_TIME_KEY), now);
  EXPECT_EQ(battle().FirstTime(), battle().OpenTime());
  EXPECT_EQ(battle().KeepDays(), 0);
  EXPECT_FALSE(battle().IsOldUser());
  EXPECT_FALSE(battle().Tutorial());
}

struct AgeCase {
  int64_t seconds;
  bool oldUser;
  int days;
};

class PlayerAgeTest : public BattleMgrTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(PlayerAgeTest, CountsWholeDaysSinceTheFirstStart) {
  StartGame();
  // The clock moves while the game is running, so the age has to be worked out from the current
  // time and not fixed at start-up.
  Advance(GetParam().seconds);
  EXPECT_EQ(battle().IsOldUser(), GetParam().oldUser);
  EXPECT_EQ(battle().KeepDays(), GetParam().days);
}

// The cases sit on the day boundary: 86399 seconds is still day 0 and 86400 is day 1, while 259210
// seconds is three days and ten seconds and rounds down to 3. The generated names, such as
// After86400s, use only letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Ages, PlayerAgeTest,
                         ::testing::Values(AgeCase{0, false, 0}, AgeCase{86399, false, 0}, AgeCase{86400, true, 1},
                                           AgeCase{3 * 86400 + 10, true, 3}),
                         [](const auto& info) { return "After" + std::to_string(info.param.seconds) + "s"; });

TEST_F(BattleMgrTest, LaterStartsKeepTheFirstTimeAndStampTheOpeningTime) {
  StartGame();
  const int64_t first = Now();
  // Exactly two days later, so KeepDays must give 2 from the kept first time while the opening
  // time moves on to now.
  QuitAndStartAgain(2 * 86400);
  EXPECT_EQ(battle().FirstTime(), first);
  EXPECT_EQ(Saved(BattleMgr::FIRST_TIME_KEY), std::to_string(first));
  EXPECT_EQ(battle().OpenTime(), Now());
  EXPECT_EQ(Saved(BattleMgr::OPEN_TIME_KEY), std::to_string(Now()));
  EXPECT_EQ(battle().KeepDays(), 2);
  EXPECT_TRUE(battle().IsOldUser());
}

TEST_F(BattleMgrTest, TheFirstTapFlagIsSavedAndSurvivesARestart) {
  StartGame();
  battle().Tutorial(true);
  EXPECT_TRUE(LocalSave::GetBool(BattleMgr::TUTORIAL_KEY, false));
  QuitAndStartAgain(10);
  EXPECT_TRUE(battle().Tutorial());
}

TEST_F(BattleMgrTest, ADamagedFirstTimeCountsAsAFirstStart) {
  LocalSave::SetString(BattleMgr::FIRST_TIME_KEY, "");
  StartGame();
  EXPECT_EQ(battle().FirstTime(), Now());
  EXPECT_EQ(Saved(BattleMgr::FIRST_TIME_KEY), std::to_string(Now()));
}

TEST_F(BattleMgrTest, TheRatingAnswerIsReadFromTheStore) {
  StartGame();
  EXPECT_FALSE(battle().HasRating());
  // Written straight to the store after start-up; the changed answer shows that the manager keeps
  // no copy of its own.
  LocalSave::SetBool(BattleMgr::HAS_RATING_KEY, true);
  EXPECT_TRUE(battle().HasRating());
}

TEST_F(BattleMgrTest, NothingDueMeansOnlyTheSignInCheckAfterTheRefresh) {
  StartGame();
  msgs->Listen({SendType::UpdateCheckIn});
  HoldTheSdkRefresh();
  battle().OpenOfflineWindow();
  EXPECT_EQ(refreshes, 1);
  // The sign-in check must not run on data that are still being refreshed.
  EXPECT_EQ(msgs->Count(SendType::UpdateCheckIn), 0);
  FinishTheSdkRefresh();
  EXPECT_EQ(msgs->Count(SendType::UpdateCheckIn), 1);
  EXPECT_FALSE(OfflineWindowOpen());
}

TEST_F(BattleMgrTest, DueEarningsOpenTheWindowOnceTheSdkDataAreFresh) {
  StartGame();
  Away(1000);
  msgs->Listen({SendType::UpdateCheckIn});
  HoldTheSdkRefresh();
  battle().OpenOfflineWindow();
  // The earnings are already due here, so only the unfinished refresh keeps the window closed.
  EXPECT_FALSE(OfflineWindowOpen());
  FinishTheSdkRefresh();
  EXPECT_TRUE(OfflineWindowOpen());
  // The sign-in check waits for the window to close.
  EXPECT_EQ(msgs->Count(SendType::UpdateCheckIn), 0);
}

TEST_F(BattleMgrTest, TheOfflineWindowIsGivenACloseActionThatStartsTheSignInCheck) {
  StartGame();
  msgs->Listen({SendType::UpdateCheckIn});
  const MsgArgs args = BattleMgr::OfflineWindowArgs();
  ASSERT_EQ(args.size(), 1u);
  // The close action travels as the single argument, stored as a std::function<void()>; the type
  // asked for here has to match the stored one.
  const auto onClose = args.Obj<std::function<void()>>(0);
  ASSERT_TRUE(onClose);
  onClose();
  EXPECT_EQ(msgs->Count(SendType::UpdateCheckIn), 1);
}

TEST_F(BattleMgrTest, AnOpenSurveyWallHoldsTheOfflineWindowBack) {
  StartGame();
  Away(1000);
  // Makes sure that earnings are due, so that the closed window below can only come from the
  // survey wall.
  ASSERT_TRUE(income().CanShow());
  offline.isPollra = [] { return true; };
  msgs->Listen({SendType::UpdateCheckIn});
  HoldTheSdkRefresh();
  battle().OpenOfflineWindow();
  EXPECT_EQ(msgs->Count(SendType::UpdateCheckIn), 0);
  FinishTheSdkRefresh();
  EXPECT_FALSE(OfflineWindowOpen());
  // With no window there is no close action to wait for, so the sign-in check starts as soon as
  // the refresh ends.
  EXPECT_EQ(msgs->Count(SendType::UpdateCheckIn), 1);
  EXPECT_TRUE(income().CanShow());  // still due once the wall has closed
}

// No refresh hook is set in this test, so the window must be open by the time OpenOfflineWindow
// returns.
TEST_F(BattleMgrTest, WithoutAnSdkFacadeTheDecisionIsMadeAtOnce) {
  StartGame();
  Away(1000);
  battle().OpenOfflineWindow();
  EXPECT_TRUE(OfflineWindowOpen());
}

}  // namespace
}  // namespace incometest
