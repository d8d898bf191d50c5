/*
 * Checks the tip popup from opening to closing: what it displays for each tip type, and what
 * closing it sends on the message bus or pays out. A tip's type, icon name and optional kind go in
 * through the open arguments or RefreshDate, and the tests then read the window's own fields.
 * Closing, by the OK button or through WindowMgr, sets off the effects, which show up in the bus
 * log, the triggers or the gold balance. The later tests cover a refilled window, tips that queue
 * behind the one showing, and an icon that does not exist.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ads/AdRewardMgr.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/Engine.h"
#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "refdata/RefLanguage.h"
#include "ui/GameWindowFixture.h"
#include "ui/TipWindow.h"

namespace {

using gamewintest::BusLog;
using gamewintest::GameWindowTest;

// Turns the number and its count of thousands into one double so balances can be subtracted: 5
// with one unit gives 5000. Precision is that of a double, which is enough for the small amounts
// compared here.
double Value(const BigNumber& n) {
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}

class TipWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // The log is given the four message types that the tests below count. It is created after the
    // base setup and dropped before the base teardown, so it lives only while the game fixture is
    // up.
    log = std::make_unique<BusLog>(std::initializer_list<SendType>{SendType::ShowCoin, SendType::OrnamentUnlock,
                                                                   SendType::FacilityUnlock, SendType::NewSceneCanBuy});
  }
  void TearDown() override {
    log.reset();
    GameWindowTest::TearDown();
  }
  BusLog& bus() { return *log; }
  std::unique_ptr<BusLog> log;
};

TEST_F(TipWindowTest, EachTipShowsItsTitleDescriptionAndIcon) {
  struct Case {
    TipType type;
    const char* title;
    const char* desc;  // nullptr: the balloon reward
  };
  const Case cases[] = {
      {TipType::FlyReward, "Cash!", nullptr},
      {TipType::OrbitUp, "OrbitUp!", "Unlock New Orbit"},
      {TipType::OrnamentUnlock, "New Ornament!", "Unlock New Ornament"},
      {TipType::FacilityUnlock, "New Facility!", "Unlock New Facility"},
      {TipType::SceneUnlock, "New City!", "You have just unlocked a new city!"},
      {TipType::SaveFailed, "Disk full!", "Progress cannot be saved: disk full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Without this, the "up" sound of an earlier pass would satisfy the check for the current one.
    ClearSounds();
    TipWindow* tip = Open<TipWindow>(MsgArgs::Of(c.type, std::string("StationPeople")));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(Played("up"));
    EXPECT_EQ(tip->tipType, c.type);
    EXPECT_EQ(tip->txtTitle.Get()->text, RefLanguage::GetValue(c.title));
    // The balloon tip has no fixed text: its description is a plus sign followed by the current
    // reward.
    const std::string desc = c.desc ? RefLanguage::GetValue(c.desc)
                                    : fmt::format("+{}", AdRewardMgr::Instance().GetPopcornReward().ToString());
    EXPECT_EQ(tip->txtDesc.Get()->text, desc);
    EXPECT_EQ(tip->imgIcon.Get()->sprite, "StationPeople");
    EXPECT_EQ(tip->txtCoin.Get()->text, "");
    // The window must close before the next pass, because a tip opened over a showing one waits
    // its turn and the fields would still hold the previous type.
    WindowMgr::Instance().CloseWindow<TipWindow>();
  }
}

TEST_F(TipWindowTest, TheStoreFindingTheDiskFullShowsThePlayerATip) {
  ASSERT_FALSE(IsOpen("TipWindow"));
  // Only the message is sent, so the window has to be opened by whoever listens for it; the 0.4
  // seconds afterwards give it time to appear.
  Send::SendMsg(msg::SaveFailed{});
  RunFor(0.4);
  ASSERT_TRUE(IsOpen("TipWindow"));
  TipWindow* tip = TipWindow::Instance();
  EXPECT_EQ(tip->tipType, TipType::SaveFailed);
  EXPECT_EQ(tip->txtDesc.Get()->text, "Progress cannot be saved: disk full");
  ASSERT_TRUE(tip->btnOK.Get()->Click());
  RunFor(0.4);
  EXPECT_FALSE(IsOpen("TipWindow"));
  // A full disk is reported but must not end the game when the tip is dismissed.
  EXPECT_FALSE(engine::Engine::Get().quitRequested());
}

TEST_F(TipWindowTest, ClosingAFacilityTipTellsTheCityAndAsksForTheUpgradeOffer) {
  // List positions start at 0 and city ids at 1, so entry 1 is city 2, which is unlocked before
  // the switch to it. The message sent on closing must carry that id.
  SceneMgr::Instance().infoList[1]->IsUnlock(true);
  SceneMgr::Instance().ChangeScene(2);
  TipWindow* tip = Open<TipWindow>(MsgArgs::Of(TipType::FacilityUnlock, std::string("fac_bridge"), FacType::Bridge));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(bus().Count(SendType::FacilityUnlock), 0u);  // nothing before it closes
  ClearSounds();
  ASSERT_TRUE(tip->btnOK.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_FALSE(IsOpen("TipWindow"));
  // The message carries the current city's id first and the facility kind second.
  auto sentUnlock = bus().Of(SendType::FacilityUnlock);
  ASSERT_EQ(sentUnlock.size(), 1u);
  EXPECT_EQ(sentUnlock[0].Int(0), 2);
  EXPECT_EQ(sentUnlock[0].Enum<FacType>(1), FacType::Bridge);
  EXPECT_EQ(CountOf(Triggers(), "facilitiesLevelUp"), 1u);
  EXPECT_EQ(CountOf(Triggers(), "closeWindow"), 1u);
}

TEST_F(TipWindowTest, ClosingAnOrnamentTipTellsTheCityItsKind) {
  TipWindow* tip = Open<TipWindow>(MsgArgs::Of(TipType::OrnamentUnlock, std::string("orn_flower"), OrnType::Flower));
  ASSERT_NE(tip, nullptr);
  WindowMgr::Instance().CloseWindow<TipWindow>();  // any way of closing counts
  auto sentUnlock = bus().Of(SendType::OrnamentUnlock);
  ASSERT_EQ(sentUnlock.size(), 1u);
  // This test does not change the city, so the expected id is whichever city is current.
  EXPECT_EQ(sentUnlock[0].Int(0), SceneMgr::Instance().CurSceneID());
  EXPECT_EQ(sentUnlock[0].Enum<OrnType>(1), OrnType::Flower);
  EXPECT_EQ(CountOf(Triggers(), "decorateLevelUp"), 1u);
}

TEST_F(TipWindowTest, ClosingABalloonTipPaysTheRewardOnce) {
  // Here the tip is filled first and opened without arguments, the other route to the same window.
  TipWindow::Instance()->RefreshDate(TipType::FlyReward, "bonus_rv");
  WindowMgr::Instance().OpenWindow<TipWindow>();
  RunFor(0.4);
  // The balance is read with the tip already open, so the difference measured later comes from the
  // closing alone.
  const double before = Value(CurrencyMgr::Instance().CurGold());
  const double reward = Value(AdRewardMgr::Instance().GetPopcornReward());
  ASSERT_GT(reward, 0);
  ASSERT_TRUE(Click(TipWindow::Instance(), "tip/btnOK"));
  EXPECT_NEAR(Value(CurrencyMgr::Instance().CurGold()) - before, reward, 1e-6);
  auto coins = bus().Of(SendType::ShowCoin);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0].Int(0), 1);
  ASSERT_FALSE(Click(TipWindow::Instance(), "tip/btnOK"));  // closed: nothing more to press
  EXPECT_NEAR(Value(CurrencyMgr::Instance().CurGold()) - before, reward, 1e-6);
}

TEST_F(TipWindowTest, TheTipStaysUntilTheNextFillSoReopeningRepeatsItsClosing) {
  Open<TipWindow>(MsgArgs::Of(TipType::SceneUnlock, std::string("StationPeople")));
  WindowMgr::Instance().CloseWindow<TipWindow>();
  // Opening without arguments keeps the last fill, so this second closing announces the new city
  // again and the count reaches 2. The OrbitUp fill below replaces it, and closing that one leaves
  // the count at 2.
  Open<TipWindow>();
  WindowMgr::Instance().CloseWindow<TipWindow>();
  EXPECT_EQ(bus().Count(SendType::NewSceneCanBuy), 2u);
  Open<TipWindow>(MsgArgs::Of(TipType::OrbitUp, std::string("StationPeople")));
  WindowMgr::Instance().CloseWindow<TipWindow>();
  EXPECT_EQ(bus().Count(SendType::NewSceneCanBuy), 2u);
  EXPECT_EQ(bus().Count(SendType::ShowCoin), 0u);
}

TEST_F(TipWindowTest, TipsArrivingWhileOneShowsFollowInTurnWithTheirOwnClosing) {
  TipWindow* tip = Open<TipWindow>(MsgArgs::Of(TipType::OrnamentUnlock, std::string("orn_flower"), OrnType::Flower));
  ASSERT_NE(tip, nullptr);
  // A facility bought and a city unlocked before the player has read the first tip.
  WindowMgr::Instance().OpenWindow("TipWindow",
                                   MsgArgs::Of(TipType::FacilityUnlock, std::string("fac_park"), FacType::Park));
  // Filling and opening through RefreshDate also queues instead of overwriting: with the facility
  // tip above, two tips now wait.
  tip->RefreshDate(TipType::SceneUnlock, "StationPeople");
  WindowMgr::Instance().OpenWindow<TipWindow>();
  EXPECT_EQ(tip->tipType, TipType::OrnamentUnlock);  // the one showing is left as it is
  EXPECT_EQ(tip->waitingTips(), 2u);

  // One click closes the ornament tip, sends its message with its own kind, and puts the facility
  // tip in the same window at once, with no frames run in between.
  ASSERT_TRUE(tip->btnOK.Get()->Click());
  ASSERT_EQ(bus().Count(SendType::OrnamentUnlock), 1u);
  EXPECT_EQ(bus().Of(SendType::OrnamentUnlock)[0].Enum<OrnType>(1), OrnType::Flower);
  EXPECT_TRUE(IsOpen("TipWindow"));
  EXPECT_EQ(tip->tipType, TipType::FacilityUnlock);
  EXPECT_EQ(tip->txtTitle.Get()->text, RefLanguage::GetValue("New Facility!"));
  EXPECT_EQ(tip->imgIcon.Get()->sprite, "fac_park");
  RunFor(0.4);

  WindowMgr::Instance().CloseWindow<TipWindow>();
  ASSERT_EQ(bus().Count(SendType::FacilityUnlock), 1u);
  EXPECT_EQ(bus().Of(SendType::FacilityUnlock)[0].Enum<FacType>(1), FacType::Park);
  EXPECT_EQ(tip->tipType, TipType::SceneUnlock);
  EXPECT_TRUE(IsOpen("TipWindow"));

  // This was the last tip in the queue, so this time the window really stays closed.
  WindowMgr::Instance().CloseWindow<TipWindow>();
  EXPECT_EQ(bus().Count(SendType::NewSceneCanBuy), 1u);
  EXPECT_FALSE(IsOpen("TipWindow"));
  EXPECT_EQ(tip->waitingTips(), 0u);
}

TEST_F(TipWindowTest, AMissingIconLogsAndTheTipStillWorks) {
  engine::LogCapture cap;
  TipWindow* tip = Open<TipWindow>(MsgArgs::Of(TipType::OrbitUp, std::string("no_such_icon")));
  // The logged text runs straight into the icon path without a space, so the expected string has
  // to be written the same way.
  EXPECT_EQ(cap.Count("setsprite is nullUI/no_such_icon"), 1);
  EXPECT_FALSE(tip->imgIcon.Get()->hasSprite());
  EXPECT_TRUE(tip->btnOK.Get()->Click());
  EXPECT_FALSE(IsOpen("TipWindow"));
}

}  // namespace
