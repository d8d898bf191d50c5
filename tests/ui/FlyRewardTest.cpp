// The flying balloon: its climb and sway, leaving at the top or on another ad reward, and what a
// tap pays.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdRewardMgr.h"
#include "ads/FlyRewardProxy.h"
#include "economy/CurrencyMgr.h"
#include "framework/BigNumber.h"
#include "engine/Log.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/SDKRecords.h"
#include "ui/GameWindowFixture.h"
#include "ui/MainWindowFixture.h"
#include "ui/TipWindow.h"

namespace uitest {
namespace {

// Drives the main window's balloon with bus messages, simulated time and taps, then reads the
// outcome from its transform, the ad manager, the gold balance and a bus recorder. Show sends
// ShowFlyBtn for a kind, after which a test lets the flight run, sends CheckAD or taps the button.
// A tap pays from the offer cached for that kind, so CacheOffer comes before the click where a
// reward is expected. HideFlyBtn marks the departure and is counted, so a flight that ended twice
// would show.
class FlyRewardTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    log = std::make_unique<gamewintest::BusLog>(
        std::initializer_list<SendType>{SendType::HideFlyBtn, SendType::CheckAD});
    balloon = win->btnFly.Get()->gameObject();
    fly = balloon->GetComponent<FlyRewardProxy>();
    ASSERT_NE(fly, nullptr);
  }
  void TearDown() override {
    // The recorder is subscribed to the bus, so it goes before the base fixture takes the game
    // down.
    log.reset();
    HudTest::TearDown();
  }
  // A failed assertion in here leaves this helper only; the calling test runs on.
  void Show(FlyType kind) {
    Send::SendMsg(msg::ShowFlyBtn{kind});
    ASSERT_TRUE(balloon->activeInHierarchy());
  }
  void CacheOffer(FlyType kind) {
    auto offer = std::make_shared<Vuxa::ShowAdCbData>();
    offer->id = "AD_balloon";
    offer->price = 120;
    AdRewardMgr::Instance().adCache[kind] = offer;
  }
  engine::Vec3 Pos() const { return balloon->transform().localPosition; }

  std::unique_ptr<gamewintest::BusLog> log;
  engine::GameObject* balloon = nullptr;
  FlyRewardProxy* fly = nullptr;
};

TEST_F(FlyRewardTest, ItClimbsSwayingFromSideToSideAndLeavesAtTheTop) {
  Show(FlyType::Money);
  EXPECT_EQ(fly->flyType, FlyType::Money);
  const float side = Pos().x;
  EXPECT_FLOAT_EQ(std::fabs(side), fly->width);
  // It climbs through the band between the bottom buttons and the top bar.
  EXPECT_GT(fly->climb, 100.0f);
  EXPECT_LE(fly->climb, fly->height);
  EXPECT_FLOAT_EQ(Pos().y, fly->laneY - fly->climb);
  RunFor(5.05);
  EXPECT_NEAR(Pos().x, -side, 1.0f);  // one sway across
  EXPECT_NEAR(balloon->transform().localEulerAngles.z, side > 0 ? -fly->rotZ : fly->rotZ, 0.5f);
  // The path is 2 * climb long and takes flyTime seconds at constant speed, from laneY - climb up
  // to laneY + climb.
  EXPECT_NEAR(Pos().y, fly->laneY - fly->climb + 2 * fly->climb * 5.05f / fly->flyTime, 10.0f);  // a steady climb
  RunFor(5.0);
  EXPECT_NEAR(Pos().x, side, 1.0f);  // and back
  EXPECT_EQ(log->Count(SendType::HideFlyBtn), 0u);
  // 5.05 + 5.0 seconds have run, so this stops at flyTime + 0.15, just past the end of the flight.
  RunFor(fly->flyTime - 10.0 + 0.1);
  EXPECT_FALSE(balloon->activeInHierarchy());
  EXPECT_EQ(log->Count(SendType::HideFlyBtn), 1u);
}

TEST_F(FlyRewardTest, AnotherAdRewardSendsAShownBalloonAway) {
  Send::SendMsg(msg::CheckAD{});  // hidden: nothing to do
  EXPECT_EQ(log->Count(SendType::HideFlyBtn), 0u);
  Show(FlyType::Money);
  Send::SendMsg(msg::CheckAD{});
  EXPECT_FALSE(balloon->activeInHierarchy());
  EXPECT_EQ(log->Count(SendType::HideFlyBtn), 1u);
  RunFor(40);  // no flight is left running
  EXPECT_EQ(log->Count(SendType::HideFlyBtn), 1u);
}

TEST_F(FlyRewardTest, ATappedMoneyBalloonPlaysItsAdThenAnnouncesAndPaysTheGold) {
  CacheOffer(FlyType::Money);
  // Both values start away from the expected result, so the checks below can tell a restarted wait
  // from a state nobody touched.
  AdRewardMgr::Instance().showFly = true;
  AdRewardMgr::Instance().flyTime = 12;
  Show(FlyType::Money);
  RunFor(1);
  ASSERT_TRUE(win->btnFly.Get()->Click());
  EXPECT_FALSE(balloon->activeInHierarchy());
  EXPECT_EQ(log->Count(SendType::HideFlyBtn), 1u);
  Step(30);  // the advertisement's answer comes after a real-time delay while the game is paused
  EXPECT_LT(AdRewardMgr::Instance().flyTime, 1.0f);  // the wait for the next balloon started again
  EXPECT_FALSE(AdRewardMgr::Instance().showFly);
  EXPECT_EQ(log->Count(SendType::CheckAD), 1u);
  ASSERT_TRUE(IsOpen("TipWindow"));
  TipWindow* tip = TipWindow::Instance();
  EXPECT_EQ(tip->tipType, TipType::FlyReward);
  EXPECT_EQ(tip->imgIcon.Get()->sprite, "illu_lvlup");
  // Read after the advertisement's answer and before the tip closes: gold paid any earlier would
  // already be in this balance, and the sum below would not match.
  const BigNumber before = CurrencyMgr::Instance().CurGold();
  const BigNumber reward = AdRewardMgr::Instance().GetPopcornReward();
  WindowMgr::Instance().CloseWindow<TipWindow>();
  EXPECT_TRUE(CurrencyMgr::Instance().CurGold().ExactEquals(before + reward));
}

TEST_F(FlyRewardTest, ABalloonWithoutAnOfferOpensNothingAndStillLeaves) {
  AdRewardMgr::Instance().adCache.clear();
  Show(FlyType::Money);
  // Capturing starts before the tap, since the message is expected from the tap or the second
  // after it.
  engine::LogCapture cap;
  ASSERT_TRUE(win->btnFly.Get()->Click());
  RunFor(1);
  EXPECT_FALSE(balloon->activeInHierarchy());
  EXPECT_EQ(log->Count(SendType::HideFlyBtn), 1u);
  EXPECT_EQ(cap.Count("FlyRewardProxy: no offer waits for a balloon of kind Money"), 1);
  EXPECT_FALSE(IsOpen("TipWindow"));
  EXPECT_EQ(log->Count(SendType::CheckAD), 0u);
}

}  // namespace
}  // namespace uitest
