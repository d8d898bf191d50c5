// The automatic player redeems the cheapest gift card once, through the cash-out windows as a
// player would, reads the card's history and closes everything again; the address it typed never
// reaches the log, and nothing is bought while those windows have the screen.
#include <gtest/gtest.h>

#include <string>

#include "city/TestProxy.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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
  engine::LogCapture log;
};

TEST_F(RedeemAutoplayTest, TheAutomaticPlayerRedeemsTheCheapestCardOnceAndReadsItsHistory) {
  RewardPlayer* player = engine::Engine::Get().scene().FindObjectOfType<RewardPlayer>();
  ASSERT_NE(player, nullptr);
  auto& windows = Vuxa::WindowMgr::Instance();
  const char* names[] = {"CashExchange", "CashRedeem", "CashConfirm", "Confirm", "CashExchangeStatus"};
  bool seen[std::size(names)] = {};
  bool heldWhileOpen = true;
  for (int i = 0; i < 120 * 20 && player->redeemStage != RewardPlayer::RedeemStage::Done; ++i) {
    Step();
    for (size_t n = 0; n < std::size(names); ++n) seen[n] |= windows.IsOpen(names[n]);
    if (windows.IsOpen("CashRedeem") && TestProxy::HasInstance())
      heldWhileOpen &= TestProxy::Instance()->holdPurchases;
  }
  ASSERT_EQ(player->redeemStage, RewardPlayer::RedeemStage::Done);
  for (size_t n = 0; n < std::size(names); ++n) EXPECT_TRUE(seen[n]) << names[n];
  EXPECT_TRUE(heldWhileOpen);
  EXPECT_EQ(Vuxa::SimuExchange::HistoryLength(), 1);
  EXPECT_EQ(Vuxa::SimuExchange::CountStatuses().redeeming, 1);  // a minute of real time has not passed
  for (const char* name : names) EXPECT_FALSE(windows.IsOpen(name)) << name;
  EXPECT_TRUE(log.Contains("\"taskId\":\"vuxa-simu-newUser-1\""));
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find(RewardPlayer::kRedeemAddress), std::string::npos) << line.text;
  for (int i = 0; i < 60 * 20; ++i) Step();
  EXPECT_EQ(Vuxa::SimuExchange::HistoryLength(), 1);  // once in a run
}

}  // namespace
