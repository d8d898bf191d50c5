// The desktop window's events reach the game through the window's event pump: a minimised or
// hidden window stands the city still and pays the offline reward once on return; a window that
// only lost focus plays on and pays no offline reward.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InComeMgr.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "framework/WindowMgr.h"
#include "support/Amount.h"
#include "support/GameFixture.h"

namespace {

using zrtest::AmountOf;

constexpr int kFrameMs = 40;  // 25 frames a second, in whole milliseconds of the simulated clock

double Gold() { return AmountOf(CurrencyMgr::Instance().CurGold()); }
bool OfflineWindowOpen() { return WindowMgr::Instance().IsOpen(BattleMgr::OFFLINE_WINDOW); }

class DesktopBackgroundTest : public zrtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    if (!window.Open("background test", 1080, 1920, true)) GTEST_SKIP() << "no off-screen video driver in this SDL";
    RunFor(5);  // the city is running
  }

  // The window event as the system sends it, taken by the window's event pump.
  void Send(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window.window());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    window.PumpEvents();
  }

  // The desktop loop for `seconds` of wall time: events, then a frame of the time that passed.
  void Live(int seconds) {
    for (int ms = 0; ms < seconds * 1000; ms += kFrameMs) {
      window.PumpEvents();
      engine::Clock::AdvanceMs(kFrameMs);
      eng().Frame(kFrameMs / 1000.0);
    }
  }

  // Frames until the offline window shows (the SDK data are refreshed first), at most a second.
  bool OfflineWindowShows() {
    for (int i = 0; i < 25 && !OfflineWindowOpen(); ++i) Step();
    return OfflineWindowOpen();
  }

  engine::PlatformWindow window;
};

TEST_F(DesktopBackgroundTest, AMinimisedOrHiddenWindowStandsStillAndIsPaidOnceOnReturn) {
  struct Case {
    const char* what;
    Uint8 away, back;
  };
  for (Case c : {Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 Case{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
    SCOPED_TRACE(c.what);
    const double gold = Gold();
    const double gameTime = engine::Time::time;
    const double rate = AmountOf(InComeMgr::Instance().GetBaseOfflineIncom());
    ASSERT_GT(rate, 0);
    Send(c.away);
    Live(130);  // past the two minutes an absence must exceed to be paid
    EXPECT_TRUE(eng().inBackground());
    EXPECT_DOUBLE_EQ(engine::Time::time, gameTime);
    EXPECT_DOUBLE_EQ(Gold(), gold);
    EXPECT_FALSE(OfflineWindowOpen());

    Send(c.back);
    EXPECT_FALSE(eng().inBackground());
    EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 130);
    ASSERT_TRUE(OfflineWindowShows());
    const double reward = AmountOf(InComeMgr::Instance().OffLineReward);
    EXPECT_NEAR(reward, rate * 130, rate * 1e-6);
    const double beforeCollect = Gold();
    InComeMgr::Instance().GetOfflineReward(1);
    EXPECT_NEAR(Gold() - beforeCollect, reward, reward * 1e-9);
    WindowMgr::Instance().CloseWindow(BattleMgr::OFFLINE_WINDOW);

    // Back in play: the city earns again and the time away is not offered a second time.
    const double collected = Gold();
    Live(30);
    EXPECT_GT(engine::Time::time, gameTime + 29);
    EXPECT_GT(Gold(), collected);
    EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 0);
    EXPECT_FALSE(InComeMgr::Instance().CanShow());
    EXPECT_FALSE(OfflineWindowOpen());
  }
}

TEST_F(DesktopBackgroundTest, LosingFocusKeepsTheCityEarningAndPaysNoOfflineReward) {
  const double gold = Gold();
  const double gameTime = engine::Time::time;
  const std::string stamp = LocalSave::GetString(InComeMgr::LAST_TIME_KEY, "<none>");
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  Live(130);
  EXPECT_FALSE(eng().inBackground());
  EXPECT_GT(engine::Time::time, gameTime + 120);  // less whatever an ad held the game for
  // Every lap of the trains pays while the window is out of focus.
  EXPECT_GT(Gold(), gold + AmountOf(InComeMgr::Instance().GetSceneIncome(1)) * 100);

  Send(SDL_WINDOWEVENT_FOCUS_GAINED);
  Live(1);
  EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 0);
  EXPECT_FALSE(InComeMgr::Instance().CanShow());
  EXPECT_FALSE(OfflineWindowShows());
  EXPECT_EQ(LocalSave::GetString(InComeMgr::LAST_TIME_KEY, "<none>"), stamp);  // no trip to the background
}

}  // namespace
