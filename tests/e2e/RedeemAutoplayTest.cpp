// The automatic player redeems the cheapest gift card once, through the cash-out windows as a
// player would, reads the card's history and closes everything again, and comes back to the
// card's history (through the card's face in the mall: the card is sold out by then) until the
// withdrawal has settled; the address it typed never reaches the log, and nothing is bought while
// those windows have the screen. The simulator's clock is held, so the settling is the test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "city/TestProxy.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/WindowMgr.h"
#include "sdk/SimuExchange.h"
#include "ui/RewardPlayer.h"
#include "support/GameFixture.h"

namespace {

class RedeemAutoplayTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = GameTest::Options();
    o.autoplay = true;
    return o;
  }
  void SetUp() override {
    GameTest::SetUp();
    engine::Clock::SetFixedMs(engine::Clock::NowMs());
    Vuxa::SimuExchange::SetFailPercent(0);
  }
  void TearDown() override {
    Vuxa::SimuExchange::SetFailPercent(Vuxa::SimuExchange::kFailPercent);
    engine::Clock::UseSystem();
    GameTest::TearDown();
  }
  // Steps until the redeem step reaches `stage` (or the frames run out); the windows seen open.
  template <size_t N>
  void StepUntil(RewardPlayer::RedeemStage stage, int frames, const char* const (&names)[N], bool (&seen)[N]) {
    auto& windows = Vuxa::WindowMgr::Instance();
    for (int i = 0; i < frames && player()->redeemStage != stage; ++i) {
      Step();
      for (size_t n = 0; n < N; ++n) seen[n] |= windows.IsOpen(names[n]);
      if (windows.IsOpen("CashRedeem") && TestProxy::HasInstance())
        heldWhileOpen &= TestProxy::Instance()->holdPurchases;
    }
  }
  static RewardPlayer* player() { return engine::Engine::Get().scene().FindObjectOfType<RewardPlayer>(); }
  engine::LogCapture log;
  bool heldWhileOpen = true;
};

TEST_F(RedeemAutoplayTest, TheAutomaticPlayerRedeemsTheCheapestCardOnceAndFollowsItsHistoryToSuccess) {
  ASSERT_NE(player(), nullptr);
  auto& windows = Vuxa::WindowMgr::Instance();
  const char* const names[] = {"CashExchange", "CashRedeem", "CashConfirm", "Confirm", "CashExchangeStatus"};
  bool seen[std::size(names)] = {};
  StepUntil(RewardPlayer::RedeemStage::Settling, 120 * 20, names, seen);
  ASSERT_EQ(player()->redeemStage, RewardPlayer::RedeemStage::Settling);
  for (size_t n = 0; n < std::size(names); ++n) EXPECT_TRUE(seen[n]) << names[n];
  EXPECT_TRUE(heldWhileOpen);
  EXPECT_EQ(player()->redeemTaskId, "vuxa-simu-newUser-1");
  EXPECT_EQ(player()->redeemStatus, "Redeeming");
  EXPECT_EQ(Vuxa::SimuExchange::HistoryLength(), 1);
  for (const char* name : names) EXPECT_FALSE(windows.IsOpen(name)) << name;
  // While the withdrawal is pending the player comes back and still reads "Redeeming".
  const int rechecks = player()->redeemRechecks;
  StepUntil(RewardPlayer::RedeemStage::History, 60 * 20, names, seen);
  StepUntil(RewardPlayer::RedeemStage::Settling, 60 * 20, names, seen);
  EXPECT_EQ(player()->redeemRechecks, rechecks + 1);
  EXPECT_EQ(player()->redeemStatus, "Redeeming");
  // Once it has settled, the card's history shows the line turned to Success and the step ends.
  engine::Clock::AdvanceMs(Vuxa::SimuExchange::SettleMs());
  StepUntil(RewardPlayer::RedeemStage::Done, 120 * 20, names, seen);
  ASSERT_EQ(player()->redeemStage, RewardPlayer::RedeemStage::Done);
  EXPECT_EQ(player()->redeemStatus, "Success");
  const auto shown = [&](std::string_view status) {
    return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& l) {
      return l.text.starts_with("CashExchangeStatus of vuxa-simu-newUser-1 shows 1 line(s): 1: ") &&
             l.text.ends_with(status);
    });
  };
  EXPECT_EQ(shown(" $5 Redeeming"), player()->redeemRechecks);
  EXPECT_EQ(shown(" $5 Success"), 1);
  EXPECT_TRUE(log.Contains("RewardPlayer: gift-card redemption: the history shows \"Success\""));
  EXPECT_EQ(Vuxa::SimuExchange::CountStatuses().success, 1);
  for (const char* name : names) EXPECT_FALSE(windows.IsOpen(name)) << name;
  EXPECT_TRUE(log.Contains("\"taskId\":\"vuxa-simu-newUser-1\""));
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find(RewardPlayer::kRedeemAddress), std::string::npos) << line.text;
  for (int i = 0; i < 60 * 20; ++i) Step();
  EXPECT_EQ(Vuxa::SimuExchange::HistoryLength(), 1);  // once in a run
}

}  // namespace
