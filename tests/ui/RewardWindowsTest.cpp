/*
 * Drives the level-up and offline-earnings windows through their two ways out: an ad that pays
 * three times the reward, or a close button that appears late and pays it once. The tests press
 * the buttons, answer the ad themselves with AnswerAd, and compare gold, level, cash credits, bus
 * messages and ad triggers before and after. Both windows hold a RewardPanel, so the helpers work
 * on either. The last fixture repeats the ad path with the cash-out program off.
 */
#include <gtest/gtest.h>

#include <functional>

#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/InComeMgr.h"
#include "framework/BigNumber.h"
#include "refdata/RefLanguage.h"
#include "ui/GameWindowFixture.h"
#include "ui/OffLineWindow.h"
#include "ui/TipWindow.h"
#include "ui/UpgradeWindow.h"

namespace {

using gamewintest::BusLog;
using gamewintest::GameWindowTest;

double Value(const BigNumber& n) {
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}
double Gold() { return Value(CurrencyMgr::Instance().CurGold()); }

// Adds a log of the ShowCoin and CheckAD messages to the game-window fixture. The log is made
// after the base is set up and dropped before the base is torn down, so it never outlives what the
// base provides.
class RewardWindowsTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    bus = std::make_unique<BusLog>(std::initializer_list<SendType>{SendType::ShowCoin, SendType::CheckAD});
  }
  void TearDown() override {
    bus.reset();
    GameWindowTest::TearDown();
  }
  // The mask of every ShowCoin sent.
  std::vector<int> Coins() const {
    std::vector<int> out;
    for (const MsgArgs& a : bus->Of(SendType::ShowCoin)) out.push_back(a.Int(0));
    return out;
  }
  static bool Usable(const RewardPanel& p) { return p.btnAD.Get()->IsInteractable(); }
  static bool CloseShown(const RewardPanel& p) { return Shown(p.btnClose.Get()->gameObject()); }

  // Sets the level before opening, because the reward shown and paid belongs to the current level.
  // CurGrade with an argument sets the level; without one it reads it.
  UpgradeWindow* OpenLevelUp(int level) {
    GradeMgr::Instance().CurGrade(level);
    return Open<UpgradeWindow>();
  }
  // Puts 600 of offline time and the given reward in place before opening. The time is nonzero so
  // that a later check for 0 proves that collecting cleared it. With no onClose, an empty function
  // is passed.
  OffLineWindow* OpenOffline(double reward, std::function<void()> onClose = {}) {
    InComeMgr::Instance().OffLineTime(600);
    InComeMgr::Instance().OffLineReward = BigNumber(reward);
    return Open<OffLineWindow>(MsgArgs::Of(std::move(onClose)));
  }

  std::unique_ptr<BusLog> bus;
};

TEST_F(RewardWindowsTest, LevelUpShowsTheRewardAndAsksForTheAnalyticsPoint) {
  UpgradeWindow* win = OpenLevelUp(4);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->panel.txtTitle.Get()->text, RefLanguage::GetValue("Level Up !"));
  // The reward at level 4. The payment tests below rely on the same 5278, so a change to the level
  // table must be carried through to them.
  EXPECT_EQ(win->panel.txtCoin.Get()->text, "+5,278");
  EXPECT_EQ(win->panel.btnAD.Get()->GetComponent<engine::Image>()->sprite, "bt_yellow");
  EXPECT_TRUE(Shown(Find(win, "offlineearnings/bt_collect/imgTip")));
  EXPECT_TRUE(Shown(Find(win, "offlineearnings/txtCash")));  // the cash-out program is on
  EXPECT_EQ(CountOf(Points(), "openLevelUpWin"), 1u);
}

TEST_F(RewardWindowsTest, LevelUpWithTheAdPaysThreeTimesPlusCashAndRaisesTheLevel) {
  UpgradeWindow* win = OpenLevelUp(4);
  const double before = Gold();
  ClearSounds();
  ASSERT_TRUE(win->panel.btnAD.Get()->Click());
  EXPECT_TRUE(Played("click"));
  // The button is held from the press until the ad is answered.
  EXPECT_FALSE(Usable(win->panel));
  AnswerAd("levelUp_plus", true);
  // Three times the plain reward: 3 * 5278 = 15834.
  EXPECT_NEAR(Gold() - before, 3 * 5278, 1e-6);
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 5);
  // One credit of 90, three times the 30 that the close button gives in the next test.
  EXPECT_EQ(CashCredits(), std::vector<int>{90});
  EXPECT_EQ(Coins(), std::vector<int>{3});
  EXPECT_EQ(bus->Count(SendType::CheckAD), 1u);
  EXPECT_TRUE(Played("cost"));
  ASSERT_FALSE(haptics.empty());
  EXPECT_EQ(haptics.back(), engine::HapticTypes::Failure);  // the collection pattern
  EXPECT_FALSE(IsOpen("UpgradeWindow"));
  EXPECT_EQ(CountOf(Triggers(), "levelUp_close"), 1u);
  EXPECT_EQ(CountOf(Triggers(), "levelUpClose"), 1u);
}

TEST_F(RewardWindowsTest, TheCloseButtonAppearsAfterTheDelayAndPaysThePlainReward) {
  UpgradeWindow* win = OpenLevelUp(4);
  EXPECT_FALSE(CloseShown(win->panel));
  // Click returns false when the button cannot be pressed, so this also proves that no reward can
  // be collected early.
  EXPECT_FALSE(win->panel.btnClose.Get()->Click());  // cannot be pressed yet
  RunFor(1.2);
  EXPECT_FALSE(CloseShown(win->panel));
  // Still hidden after 1.2 and shown after 1.2 + 0.6 = 1.8, so the delay must end between the two.
  // A change to the delay outside that range fails here.
  RunFor(0.6);
  ASSERT_TRUE(CloseShown(win->panel));
  EXPECT_EQ(win->panel.btnClose.Get()->transform().localScale, win->panel.closeDelay.closeScale());
  const double before = Gold();
  ClearSounds();
  ASSERT_TRUE(win->panel.btnClose.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_NEAR(Gold() - before, 5278, 1e-6);
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 5);
  EXPECT_EQ(CashCredits(), std::vector<int>{30});
  EXPECT_EQ(CountOf(Triggers(), "levelUpClose"), 1u);
  EXPECT_EQ(CountOf(Triggers(), "closeWindow"), 1u);
  EXPECT_FALSE(IsOpen("UpgradeWindow"));
}

// Runs the same refusal through both windows: nothing is paid, the button comes back, a tip
// explains, and a second try is possible.
TEST_F(RewardWindowsTest, AFailedAdLeavesTheWindowOpenWithTheCollectButtonUsable) {
  struct Case {
    const char* window;
    const char* adEvent;
  };
  const Case cases[] = {{"UpgradeWindow", "levelUp_plus"}, {"OffLineWindow", "offlineReward"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // The names are compared as std::string because == on two const char* would compare addresses.
    // Both windows are kept as their common base and cast back below to reach the panel.
    engine::Component* w = std::string(c.window) == "UpgradeWindow"
                               ? static_cast<engine::Component*>(OpenLevelUp(4))
                               : static_cast<engine::Component*>(OpenOffline(1000));
    RewardPanel& panel = std::string(c.window) == "UpgradeWindow" ? static_cast<UpgradeWindow*>(w)->panel
                                                                  : static_cast<OffLineWindow*>(w)->panel;
    const double before = Gold();
    // Triggers pile up over the whole test, so the count is taken before the press and compared as
    // a difference.
    const size_t asked = CountOf(Triggers(), c.adEvent);
    ASSERT_TRUE(panel.btnAD.Get()->Click());
    Step(3);
    EXPECT_FALSE(Usable(panel));  // held while the ad is on its way: no second request
    EXPECT_FALSE(panel.btnAD.Get()->Click());
    EXPECT_EQ(CountOf(Triggers(), c.adEvent), asked + 1);
    AnswerAd(c.adEvent, false);
    Step();
    EXPECT_TRUE(IsOpen(c.window));
    EXPECT_TRUE(Usable(panel));
    EXPECT_EQ(panel.btnAD.Get()->GetComponent<engine::Image>()->sprite, "bt_yellow");
    EXPECT_DOUBLE_EQ(Gold(), before);
    // The log is not cleared between the two cases, so on the second pass this covers both
    // windows.
    EXPECT_TRUE(Coins().empty());
    // The player is told, through the tip; its OK asks for no other ad.
    ASSERT_TRUE(IsOpen("TipWindow"));
    TipWindow* tip = TipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->txtTitle.Get()->text, "Ad not ready — try again");
    const size_t closeAds = CountOf(Triggers(), "closeWindow");
    ASSERT_TRUE(tip->btnOK.Get()->Click());
    RunFor(1.0);
    EXPECT_FALSE(IsOpen("TipWindow"));
    EXPECT_EQ(CountOf(Triggers(), "closeWindow"), closeAds);
    EXPECT_TRUE(IsOpen(c.window));
    EXPECT_TRUE(panel.btnAD.Get()->Click());  // and it can be tried again
    // Closes the window by name so the next case starts without it; the retried ad is left
    // unanswered.
    WindowMgr::Instance().CloseWindow(c.window);
  }
}

TEST_F(RewardWindowsTest, AnAdAnsweredAfterTheWindowClosedPaysNothing) {
  UpgradeWindow* win = OpenLevelUp(4);
  ASSERT_TRUE(win->panel.btnAD.Get()->Click());
  // Longer than the 1.8 by which the close button is known to show. It can be pressed even though
  // the ad button is still held.
  RunFor(2.0);
  ASSERT_TRUE(win->panel.btnClose.Get()->Click());  // collected plainly meanwhile
  const double afterClose = Gold();
  AnswerAd("levelUp_plus", true);
  EXPECT_DOUBLE_EQ(Gold(), afterClose);
  // The close raised the level from 4 to 5; a late answer that was still heeded would make it 6.
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 5);
  EXPECT_EQ(bus->Count(SendType::CheckAD), 0u);
}

TEST_F(RewardWindowsTest, OfflineWindowShowsTheEarningsAndAsksForItsAppearanceAd) {
  OffLineWindow* win = OpenOffline(12345);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->panel.txtTitle.Get()->text, RefLanguage::GetValue("WELCOME BACK !"));
  EXPECT_EQ(win->panel.txtCoin.Get()->text, "+12,345");
  EXPECT_TRUE(Shown(Find(win, "offlineearnings/bt_collect/imgTip_2")));
  EXPECT_EQ(CountOf(Triggers(), "offlineReward_appear"), 1u);
  EXPECT_EQ(CountOf(Points(), "openOffLineWin"), 1u);
}

TEST_F(RewardWindowsTest, OfflineCollectedWithTheCloseButtonPaysOnceWithoutCashAndRunsTheCloseAction) {
  int closed = 0;
  OffLineWindow* win = OpenOffline(1000, [&] { ++closed; });
  RunFor(2.0);
  const double before = Gold();
  ASSERT_TRUE(win->panel.btnClose.Get()->Click());
  EXPECT_NEAR(Gold() - before, 1000, 1e-6);
  EXPECT_TRUE(CashCredits().empty());
  EXPECT_EQ(Coins(), std::vector<int>{1});
  EXPECT_EQ(closed, 1);
  // The helper set this to 600; collecting clears it, so the same absence is not left to be paid
  // again.
  EXPECT_EQ(InComeMgr::Instance().OffLineTime(), 0);
  EXPECT_EQ(CountOf(Triggers(), "closeWindow"), 1u);
  EXPECT_FALSE(IsOpen("OffLineWindow"));
  // The action ran once and was dropped: opening again without one runs nothing.
  Open<OffLineWindow>();
  // Closed through the manager instead of the button, so a close action left over from the first
  // opening would have its chance to run and make the count 2.
  WindowMgr::Instance().CloseWindow<OffLineWindow>();
  EXPECT_EQ(closed, 1);
}

TEST_F(RewardWindowsTest, OfflineCollectedWithTheAdPaysThreeTimesAndSixtyCash) {
  int closed = 0;
  OffLineWindow* win = OpenOffline(1000, [&] { ++closed; });
  const double before = Gold();
  ASSERT_TRUE(win->panel.btnAD.Get()->Click());
  AnswerAd("offlineReward", true);
  // Three times the 1000 reward. The close action must run on this path too, not just on the plain
  // one.
  EXPECT_NEAR(Gold() - before, 3000, 1e-6);
  EXPECT_EQ(CashCredits(), std::vector<int>{60});
  EXPECT_EQ(Coins(), std::vector<int>{3});
  EXPECT_EQ(bus->Count(SendType::CheckAD), 1u);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(IsOpen("OffLineWindow"));
}

TEST_F(RewardWindowsTest, BattleMgrOpensTheOfflineWindowWithItsCloseAction) {
  // The fixture's own log does not listen for UpdateCheckIn, so a second one is needed. It starts
  // before the window opens, so the count of one covers opening and closing together.
  BusLog checkIn{SendType::UpdateCheckIn};
  OffLineWindow* win = Open<OffLineWindow>(BattleMgr::OfflineWindowArgs());
  ASSERT_TRUE(static_cast<bool>(win->closeCb));
  WindowMgr::Instance().CloseWindow<OffLineWindow>();
  EXPECT_EQ(checkIn.Count(SendType::UpdateCheckIn), 1u);
}

// Without the cash-out program the reward windows ask for no cash and show no cash hints.
class RewardWindowsNoCashOutTest : public RewardWindowsTest {
 protected:
  // Overrides the fixture's answer; everything else, the helpers included, is inherited unchanged.
  bool CashOut() const override { return false; }
};

TEST_F(RewardWindowsNoCashOutTest, NoCashIsPaidAndNoCashHintShows) {
  UpgradeWindow* up = OpenLevelUp(4);
  EXPECT_FALSE(Shown(Find(up, "offlineearnings/txtCash")));
  ASSERT_TRUE(up->panel.btnAD.Get()->Click());
  AnswerAd("levelUp_plus", true);
  // The level still rises, which shows the ad's reward was handled and that the empty cash list
  // below is not merely an unanswered ad.
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 5);
  OffLineWindow* off = OpenOffline(1000);
  EXPECT_FALSE(Shown(Find(off, "offlineearnings/bt_collect/imgTip_2")));
  ASSERT_TRUE(off->panel.btnAD.Get()->Click());
  AnswerAd("offlineReward", true);
  // Checked once at the end, so it covers the level-up ad as well as the offline one.
  EXPECT_TRUE(CashCredits().empty());
  EXPECT_FALSE(IsOpen("OffLineWindow"));
}

}  // namespace
