// The double-gold widget: the offer button sliding in and out with its minutes, the countdown
// label, and what pressing the button does with the advertisement's answer.
#include <gtest/gtest.h>

#include "ads/AdRewardMgr.h"
#include "ads/DoubleRewardProxy.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "ui/GameWindowFixture.h"
#include "ui/MainWindowFixture.h"

namespace uitest {
namespace {

class DoubleRewardTest : public HudTest {
 protected:
  // The log is created after the base SetUp, so messages sent while the game starts aren't
  // counted.
  void SetUp() override {
    HudTest::SetUp();
    AdRewardMgr::Instance().checkTime = -1e6f;  // no offer of the manager's own during the test
    log = std::make_unique<gamewintest::BusLog>(
        std::initializer_list<SendType>{SendType::GetDoubleGold, SendType::CheckAD});
    proxy = win->doubleAD.Get()->GetComponent<DoubleRewardProxy>();
    ASSERT_NE(proxy, nullptr);
    button = Find("ingame/top_container/DoubleAD/Button");
    label = Find("ingame/top_container/DoubleAD/Time");
  }
  // The log goes first, while the game it listens to is still up.
  void TearDown() override {
    log.reset();
    HudTest::TearDown();
  }
  std::string ButtonText() const { return TextAt("ingame/top_container/DoubleAD/Button/txtTime"); }

  std::unique_ptr<gamewintest::BusLog> log;
  DoubleRewardProxy* proxy = nullptr;
  engine::GameObject* button = nullptr;
  engine::GameObject* label = nullptr;
};

TEST(DoubleRewardTimeText, WholeSecondsAsMinutesAndPaddedSeconds) {
  // Fractions are cut off, not rounded: 5.9 gives 0:05 and 3599.99 stays 59:59. Negative time
  // shows as 0:00, and minutes run past 59 without turning into hours, so 36000 is 600:00.
  const std::pair<float, const char*> cases[] = {{960, "16:00"}, {5.9f, "0:05"}, {0, "0:00"},
                                                 {61, "1:01"},   {-3, "0:00"},   {3599.99f, "59:59"},
                                                 {36000, "600:00"}};
  engine::Text label;
  label.SetText("For {0} min");
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(DoubleRewardProxy::TimeText(seconds), text) << seconds;
    DoubleRewardProxy::ShowTime(&label, seconds);  // replaces whatever the label showed before
    EXPECT_EQ(label.text, text) << seconds;
  }
}

TEST_F(DoubleRewardTest, TheOfferSlidesInWithItsMinutesAndOutOnAnotherReward) {
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(label->activeSelf());
  Send::SendMsg(msg::ShowGoldADBtn{true, 60.0f});
  ASSERT_TRUE(button->activeSelf());
  // Checked before any frame runs: the button becomes active offsetX away from its resting place,
  // and the slide then brings it to btnPos_x.
  EXPECT_FLOAT_EQ(button->transform().localPosition.x, proxy->btnPos_x + proxy->offsetX);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(button->transform().localPosition.x, proxy->btnPos_x);
  EXPECT_EQ(ButtonText(), "For 1 min");
  // The seconds are divided by 60 and keep their fraction, so 45 reads 0.75. The button is already
  // out here, and its text must follow each new message at once.
  const std::pair<float, const char*> minutes[] = {{180.0f, "For 3 min"}, {45.0f, "For 0.75 min"}};
  for (const auto& [seconds, text] : minutes) {
    Send::SendMsg(msg::ShowGoldADBtn{true, seconds});
    EXPECT_EQ(ButtonText(), text);
  }

  Send::SendMsg(msg::CheckAD{});
  // The button stops taking presses as soon as the message arrives, but stays active until the
  // slide out is over.
  EXPECT_FALSE(button->GetComponent<engine::Button>()->interactable());
  RunFor(0.6);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(DoubleRewardTest, TheCountdownShowsWhileTheBoostRunsAndGoesWithIt) {
  // 125 seconds are two minutes and five seconds, shown as 2:05 without waiting for a frame.
  Send::SendMsg(msg::DoubleGoldTime{125.0f, true});
  ASSERT_TRUE(label->activeSelf());
  EXPECT_EQ(TextAt("ingame/top_container/DoubleAD/Time/Text"), "2:05");
  RunFor(0.6);
  EXPECT_FLOAT_EQ(label->transform().localPosition.x, proxy->timePos_x);
  // With the offer button shown as well, the label steps down out of its way.
  Send::SendMsg(msg::ShowGoldADBtn{true, 60.0f});
  RunFor(0.6);
  EXPECT_FLOAT_EQ(label->transform().localPosition.y, proxy->offsetY);

  // The end of the boost takes away the offer button as well as the label, though no message
  // withdrew the offer.
  Send::SendMsg(msg::DoubleGoldTime{0.0f, false});
  EXPECT_EQ(TextAt("ingame/top_container/DoubleAD/Time/Text"), "0:00");
  RunFor(0.6);
  EXPECT_FALSE(label->activeSelf());
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(DoubleRewardTest, PressingPlaysTheAdAndEitherStartsTheBoostOrGivesTheButtonBack) {
  Send::SendMsg(msg::ShowGoldADBtn{true, 180.0f});
  RunFor(0.6);
  ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
  EXPECT_FALSE(button->GetComponent<engine::Button>()->interactable());
  // Waits for either answer: the boost message, or the button becoming pressable again. The limit
  // of 120 frames, four seconds at the default frame length, keeps the loop from running forever.
  for (int i = 0;
       i < 120 && log->Count(SendType::GetDoubleGold) == 0 && !button->GetComponent<engine::Button>()->interactable();
       ++i)
    Step();  // the simulated SDK answers the trigger and the ad after real-time delays
  // Both outcomes are accepted, but each must be consistent. A reward carries the 180 seconds of
  // the offer and comes with one CheckAD; without a reward the button can be pressed again and no
  // CheckAD was sent.
  if (log->Count(SendType::GetDoubleGold) == 1) {
    EXPECT_FLOAT_EQ(log->Of(SendType::GetDoubleGold)[0].Float(0), 180.0f);
    EXPECT_EQ(log->Count(SendType::CheckAD), 1u);
  } else {
    EXPECT_TRUE(button->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(log->Count(SendType::CheckAD), 0u);
  }
}

}  // namespace
}  // namespace uitest
