/*
 * Drives the open main window by messages, taps on the city and button clicks, then reads back
 * what is shown: active objects, texts, sprites, sounds and open windows. A message is answered
 * before SendMsg returns, so most checks follow it directly; effects with a duration need RunFor
 * to move the clock. Tests that must control the SDK's answers install a FakeMainWindowServices
 * over the present services and set its hooks before sending the message that uses them. Saved
 * values and manager state decide which hints may appear, so they are set up before the trigger.
 */
#include <memory>
#include <optional>
#include <vector>

#include "ads/AdRewardTypes.h"
#include "ads/GameServices.h"
#include "city/SceneMgr.h"
#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/SDKRecords.h"
#include "support/FakeServices.h"
#include "ui/HintOrder.h"
#include "ui/MainWindowFixture.h"
#include "ui/TipWindow.h"

namespace uitest {
namespace {

using engine::GameObject;

// Records the order in which the boost messages of a tap arrive.
struct BoostProbe {
  std::vector<SendType> seen;
  void OnCtrlDown(const msg::CtrlDown&) { seen.push_back(SendType::CtrlDown); }
  void OnTrainAcc(const msg::TrainAcc&) { seen.push_back(SendType::TrainAcc); }
  void OnPeopleAcc(const msg::PeopleAcc&) { seen.push_back(SendType::PeopleAcc); }
  // Subscribes all three handlers with this probe's own address, so the probe must stay where it
  // is while it listens. Turning it off drops the three subscriptions together, which limits the
  // record to whatever happens between the two calls.
  void Listen(bool on) {
    if (!on) return subs.Clear();
    subs.Listen(this, &BoostProbe::OnCtrlDown);
    subs.Listen(this, &BoostProbe::OnTrainAcc);
    subs.Listen(this, &BoostProbe::OnPeopleAcc);
  }
  Subscriptions subs;
};

TEST_F(HudTest, BindsEveryControlOfTheTemplate) {
  const std::vector<std::pair<const char*, bool>> bound = {
      {"etCtrl", win->etCtrl.Get() != nullptr},           {"btnSetting", win->btnSetting.Get() != nullptr},
      {"btnLvUp", win->btnLvUp.Get() != nullptr},         {"btnCity", win->btnCity.Get() != nullptr},
      {"imgCity", win->imgCity.Get() != nullptr},         {"finger", win->finger.Get() != nullptr},
      {"btnOrn", win->btnOrn.Get() != nullptr},           {"btnFacility", win->btnFacility.Get() != nullptr},
      {"btnSignIn", win->btnSignIn.Get() != nullptr},     {"btnBank", win->btnBank.Get() != nullptr},
      {"imgBank", win->imgBank.Get() != nullptr},         {"txtBankCount", win->txtBankCount.Get() != nullptr},
      {"bankTips", win->bankTips.Get() != nullptr},       {"btnFly", win->btnFly.Get() != nullptr},
      {"txtCoin", win->txtCoin.Get() != nullptr},         {"txtLv", win->txtLv.Get() != nullptr},
      {"imgExp", win->imgExp.Get() != nullptr},           {"level", win->level.Get() != nullptr},
      {"doubleAD", win->doubleAD.Get() != nullptr},       {"getReward", win->getReward.Get() != nullptr},
      {"effect_Coin", win->effect_Coin.Get() != nullptr}, {"effect_Cash", win->effect_Cash.Get() != nullptr},
      {"effect_PP", win->effect_PP.Get() != nullptr},     {"stationTip", win->stationTip.Get() != nullptr},
      {"btnAdmin", win->btnAdmin.Get() != nullptr},       {"btnTp", win->btnTp.Get() != nullptr},
  };
  // EXPECT lets the loop go on after a failure, so one run names each missing control instead of
  // stopping at the first.
  for (auto& [name, ok] : bound) EXPECT_TRUE(ok) << name;
  // The slots of the ad widgets and the cash entrance are there for their components.
  for (const char* slot : {"ingame/CashEntrance/btnCash", "ingame/AdRewardPlane/list/btnPrefab",
                           "ingame/AdRewardPlane/bt_bonus/bonus_circle_fill", "ingame/top_container/DoubleAD/Button",
                           "ingame/top_container/DoubleAD/Time", "ingame/btnFly/txtFly"})
    EXPECT_NE(Find(slot), nullptr) << slot;
}

TEST_F(HudTest, StartsWithTheHintsAndRewardsHidden) {
  // The fixture has pushed the manager's own balloon and offers out of reach, so whatever is
  // visible here was switched on by the start itself.
  EXPECT_FALSE(Shown(win->finger.Get()));
  EXPECT_FALSE(Shown(win->btnFly.Get()));
  EXPECT_FALSE(Shown(win->btnTp.Get()));
  EXPECT_FALSE(Shown(win->getReward.Get()));
  EXPECT_FALSE(Shown(win->btnLvUp.Get()));
  EXPECT_EQ(TextAt("ingame/top_container/txtLv"), "LEVEL 1");
  EXPECT_EQ(SpriteAt("ingame/bt_cities/imgCity"), "city_1");
}

TEST_F(HudTest, CashOutButtonsFollowTheSdk) {
  ASSERT_TRUE(Vuxa::PelkoSDK::Instance()->showPPEntrance());
  EXPECT_TRUE(Shown(win->btnSignIn.Get()));
  EXPECT_TRUE(Shown(win->btnBank.Get()));
  EXPECT_TRUE(Shown("ingame/CashEntrance/btnCash"));
  // Nothing is changed in the SDK by this test: the false in the message is enough to hide the two
  // buttons.
  Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{false});
  EXPECT_FALSE(Shown(win->btnSignIn.Get()));
  EXPECT_FALSE(Shown(win->btnBank.Get()));
  EXPECT_TRUE(Shown("ingame/CashEntrance/btnCash")) << "the cash entrance never hides again";
}

TEST_F(HudOffTest, CashOutButtonsStayHiddenWhileTheProgramIsOff) {
  // Checked first because the hidden buttons below prove something only if the fixture really left
  // the program off.
  ASSERT_FALSE(Vuxa::PelkoSDK::Instance()->showPPEntrance());
  EXPECT_FALSE(Shown(win->btnSignIn.Get()));
  EXPECT_FALSE(Shown(win->btnBank.Get()));
  EXPECT_FALSE(Shown("ingame/CashEntrance/btnCash"));
}

// One row of the reward table. The mask is a set of bits: 1 lights the coin effect, 2 cash and 4
// PP, so 6 = 2 + 4 means cash and PP without coin. The three flags are what must be seen, which is
// less than the mask asks for when the cash-out program is off.
struct MaskCase {
  int mask;
  bool coin, cash, pp;
};

// The reward panel for a mask, then its end 1.5 s later, on either fixture.
template <class Base>
class RewardFixture : public Base {
 protected:
  void Expect(const MaskCase& c) {
    // The base class is a template parameter, so inherited members such as win and RunFor are
    // found only when named through this.
    MainWindow* w = this->win;
    Send::SendMsg(msg::ShowCoin{c.mask});
    EXPECT_TRUE(w->getReward.Get()->activeSelf()) << c.mask;
    EXPECT_EQ(w->effect_Coin.Get()->activeSelf(), c.coin) << c.mask;
    EXPECT_EQ(w->effect_Cash.Get()->activeSelf(), c.cash) << c.mask;
    EXPECT_EQ(w->effect_PP.Get()->activeSelf(), c.pp) << c.mask;
    // The two waits close in on the end from both sides: 1.4 s after the message the panel must
    // still be up, and at 1.6 s it must be gone. A case therefore leaves a closed panel for the
    // next one in the loop.
    this->RunFor(1.4);
    EXPECT_TRUE(w->getReward.Get()->activeSelf()) << c.mask;
    this->RunFor(0.2);
    EXPECT_FALSE(w->getReward.Get()->activeSelf()) << c.mask;
  }
};
using RewardOnTest = RewardFixture<HudTest>;
using RewardOffTest = RewardFixture<HudOffTest>;

TEST_F(RewardOnTest, RewardEffectShowsTheMaskedEffects) {
  // The order matters as well as the masks. Each message has to switch off effects left from the
  // case before: 1 then 2 must drop the coin, and 7 then 0 must drop all three. Mask 0 still opens
  // the panel, with nothing lit in it.
  const MaskCase cases[] = {{1, true, false, false}, {2, false, true, false}, {4, false, false, true},
                            {6, false, true, true},  {7, true, true, true},   {0, false, false, false}};
  for (const MaskCase& c : cases) Expect(c);
}

TEST_F(RewardOffTest, RewardEffectKeepsOnlyTheGoldBitWithoutTheCashOutProgram) {
  ASSERT_FALSE(Vuxa::PelkoSDK::Instance()->showPPEntrance());
  // Without the program just bit 1 survives: 7 is shown as 1, and 6 or 2 as 0. Expect still
  // requires the panel itself to open and to close on time in those empty cases.
  const MaskCase cases[] = {
      {6, false, false, false}, {7, true, false, false}, {2, false, false, false}, {1, true, false, false}};
  for (const MaskCase& c : cases) Expect(c);
}

TEST_F(HudTest, ANewRewardRestartsTheWait) {
  // Timeline: the first reward alone would end at 1.5 s. The second one at 1.0 s moves the end to
  // 2.5 s, so the panel is still up at 2.0 s and gone at 2.6 s.
  Send::SendMsg(msg::ShowCoin{1});
  RunFor(1.0);
  Send::SendMsg(msg::ShowCoin{2});
  RunFor(1.0);
  EXPECT_TRUE(Shown(win->getReward.Get()));
  EXPECT_TRUE(win->effect_Cash.Get()->activeSelf());
  RunFor(0.6);
  EXPECT_FALSE(Shown(win->getReward.Get()));
}

TEST_F(HudTest, RewardEffectThenShowsTheNewCityTipOnce) {
  // The flag is a one-time request. The reward panel has to finish first, so there is no tip at
  // 1.0 s and there is one at 1.6 s; opening the tip clears the flag, and the second reward below
  // then ends without a tip.
  SceneMgr::Instance().canUnlockNewScene = true;
  Send::SendMsg(msg::ShowCoin{1});
  RunFor(1.0);
  EXPECT_FALSE(IsOpen("TipWindow"));
  RunFor(0.6);
  EXPECT_TRUE(IsOpen("TipWindow"));
  EXPECT_EQ(TipWindow::Instance()->tipType, TipType::SceneUnlock);
  EXPECT_EQ(TipWindow::Instance()->imgIcon.Get()->sprite, "StationPeople");
  EXPECT_FALSE(SceneMgr::Instance().canUnlockNewScene);
  Close("TipWindow");
  RunFor(0.5);
  Send::SendMsg(msg::ShowCoin{1});
  RunFor(1.6);
  EXPECT_FALSE(IsOpen("TipWindow"));
}

// A run of taps on the administrator button and whether it may open the window. The number of gaps
// is the number of taps; a gap of 0 taps without moving the clock, so {0, 2.4, 2.4} places the
// taps at 0, 2.4 and 4.8 s.
struct AdminCase {
  bool useGM;
  std::vector<double> gaps;  // seconds before each tap
  bool opens;
};

TEST_F(HudTest, AdministratorTapsOpenTheAdminWindowOnlyWithGM) {
  const AdminCase cases[] = {
      {true, {0, 1, 1}, true},        // three taps in two seconds
      {true, {0, 2.4, 2.4}, true},    // the third tap at 4.8 s
      {true, {0, 3, 3}, false},       // spread over six seconds
      {false, {0, 0.5, 0.5}, false},  // quick, but without the GM switch
      {true, {0, 1}, false},          // only two taps
  };
  for (const AdminCase& c : cases) {
    Launch::Instance()->useGM = c.useGM;
    // The tap count and its clock live in the window and outlast a case. Both are zeroed so that a
    // case counts its own taps and no time left over from the one before.
    win->clickCount = 0;
    win->curTime = 0;
    for (double gap : c.gaps) {
      if (gap > 0) RunFor(gap);
      win->btnAdmin.Get()->Click();
    }
    EXPECT_EQ(IsOpen("AdminWindow"), c.opens) << "useGM " << c.useGM << ", taps " << c.gaps.size();
    Close("AdminWindow");
    RunFor(5.1);  // the tap window runs out
    // The count has to fall back to zero by itself, also after the cases with too few or too slow
    // taps; otherwise stray taps far apart would add up to an opening.
    EXPECT_EQ(win->clickCount, 0);
  }
}

TEST_F(HudTest, TapOnTheCityBoostsInOrderAndVibrates) {
  BoostProbe probe;
  std::vector<std::optional<engine::HapticTypes>> buzz;
  // The listener writes into the local buzz by reference, so the previous listener must be put
  // back before this test returns.
  auto previous = engine::Haptics::SetListener([&](std::optional<engine::HapticTypes> t) { buzz.push_back(t); });
  probe.Listen(true);
  TapCity();
  probe.Listen(false);
  engine::Haptics::SetListener(previous);
  // The whole list is compared, so a missing message, a repeated one or a different order all
  // fail.
  const std::vector<SendType> expected{SendType::CtrlDown, SendType::TrainAcc, SendType::PeopleAcc};
  EXPECT_EQ(probe.seen, expected);
  // A tap is a press and a release, yet it may buzz once only. The assertion also protects the
  // index below.
  ASSERT_EQ(buzz.size(), 1u);
  EXPECT_EQ(buzz[0], engine::HapticTypes::MediumImpact);
}

TEST_F(HudTest, TapEffectAppearsAtTheTapAndIsReused) {
  TapCity();
  // The pool holds one entry for each effect made so far, playing or finished, so its size tells a
  // new effect from a reused one.
  ASSERT_EQ(win->effectPool.size(), 1u);
  GameObject* fx = win->effectPool[0].Get();
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_EQ(fx->parent(), win->gameObject());
  // Window pixel (700, 900) is canvas point (700, 1020): 160 right of and 60 above the centre.
  EXPECT_NEAR(fx->transform().localPosition.x, 160, 0.5);
  // The pointer counts y from the top and the canvas from the bottom: 1920 - 900 = 1020, less the
  // centre's 960, leaves 60. For x, 700 - 540 = 160. Half a unit of tolerance allows for rounding.
  EXPECT_NEAR(fx->transform().localPosition.y, 60, 0.5);
  TapCity();  // still playing: a second effect
  EXPECT_EQ(win->effectPool.size(), 2u);
  RunFor(1.0);  // both have switched themselves off
  EXPECT_FALSE(fx->activeSelf());
  // Both effects are idle by now, so the third tap must take one of them. The pool grows only when
  // every effect in it is still playing.
  TapCity();
  EXPECT_EQ(win->effectPool.size(), 2u);
}

// Makes the fixture's SetUp leave out the two saved values, so the game boots with the tutorial
// and the first-tap hint still ahead.
class FirstRunHudTest : public HudTest {
 protected:
  bool FirstRun() const override { return true; }
};

TEST_F(FirstRunHudTest, FirstTapHintWaitsForTheTutorialThenGoesForGoodWithATapWhileItShows) {
  ASSERT_FALSE(BattleMgr::Instance().Tutorial());
  EXPECT_FALSE(Shown(win->stationTip.Get()));  // the welcome card has the screen
  TapCity();                                   // ends the welcome card, not the waiting hint
  RunFor(0.2);
  // The first tap was spent on the welcome card. It must not count as the answer to a hint the
  // player has not seen yet, so nothing is marked as done.
  EXPECT_FALSE(BattleMgr::Instance().Tutorial());
  EXPECT_FALSE(Shown(win->stationTip.Get()));  // the upgrade hint has the screen now
  CurrencyMgr::Instance().AddGold(1000000);
  // The level is raised on the city's upgrade record itself, without opening the upgrade window.
  // That completes the upgrade hint, and the waiting bubble gets the screen by the next frame.
  UpgradeMgr::Instance().GetUpgradeInfo(SceneMgr::Instance().CurSceneID())->LvUp(UpgradeType::Price);
  Step();
  EXPECT_TRUE(Shown(win->stationTip.Get()));
  EXPECT_EQ(TextAt("StationTip/Text"), "Tap to speed up");
  TapCity();
  EXPECT_FALSE(Shown(win->stationTip.Get()));
  EXPECT_TRUE(BattleMgr::Instance().Tutorial());
  EXPECT_EQ(LocalSave::GetInt(BattleMgr::TUTORIAL_KEY, 0), 1);
  TapCity();
  EXPECT_FALSE(Shown(win->stationTip.Get()));
  // Boots again on the same store, so the saved 1 is what keeps the hint away now. Boot also sets
  // win anew; pointers taken from the earlier window must not be used past this point.
  Restart();
  EXPECT_FALSE(Shown(win->stationTip.Get()));
}

struct BankCase {
  int count;
  const char* text;
  const char* sprite;
  bool maxEffect;
};

TEST_F(HudTest, BankShowsTheCountOrMax) {
  SceneInfo* city = SceneMgr::Instance().GetCurInfo();
  // The table is worked out for a bank of 20: 19 is the last count shown as an amount and 20
  // becomes MAX. If the reference data changes, the test stops here instead of failing row by row.
  ASSERT_EQ(city->refScene.BankStore, 20);
  const BankCase cases[] = {{0, "$0", "bank_01", false},
                            {12, "$12", "bank_02", false},
                            {19, "$19", "bank_03", false},
                            {20, "MAX", "bank_04", true}};
  for (const BankCase& c : cases) {
    // The stored count is set before the message, and the message carries the same number, so the
    // city and the window never disagree about it.
    city->BankCount(c.count);
    Send::SendMsg(msg::BankChange{c.count, 1});
    EXPECT_EQ(TextAt("ingame/bt_bank/txtBankCount"), c.text) << c.count;
    EXPECT_EQ(SpriteAt("ingame/bt_bank"), c.sprite) << c.count;
    EXPECT_EQ(Shown("ingame/bt_bank/MaxEffect"), c.maxEffect) << c.count;
  }
  EXPECT_TRUE(Played("cash"));
  EXPECT_EQ(win->btnBank.Get()->GetComponent<engine::Animator>()->currentState(), "Bank");
}

TEST_F(HudTest, BankHintGoesOnTheFirstVisit) {
  GameObject* entrance = nullptr;
  zrtest::FakeMainWindowServices services(&GameServices::Instance());
  services.Install();
  // Notes the entrance only when its tips are asked to show, so a call that hides them cannot
  // satisfy the check further down.
  services.cashEntranceShowTips = [&](GameObject* e, bool show) {
    if (show) entrance = e;
  };
  EXPECT_FALSE(Shown(win->bankTips.Get()));
  // The bank hint has no message of its own here: it follows when the station hint has been shown
  // and then withdrawn.
  Send::SendMsg(msg::ShowStationTip{});
  Send::SendMsg(msg::HideStationTip{});
  EXPECT_TRUE(Shown(win->bankTips.Get()));
  win->btnBank.Get()->Click();
  EXPECT_TRUE(IsOpen("BankWindow"));
  EXPECT_FALSE(Shown(win->bankTips.Get()));
  EXPECT_EQ(LocalSave::GetInt(MainWindow::BANK_TIP_KEY, 0), 1);
  // The visit passes the lesson on: clicking the bank while its hint is up asks the cash entrance
  // to show its tips.
  EXPECT_EQ(entrance, Find("ingame/CashEntrance"));
  EXPECT_TRUE(Played("click"));
}

TEST_F(HudTest, StationTipShowsOverTheBusStopAndGivesWayToTheBankHint) {
  TapCity();  // dismisses the first-tap hint
  Send::SendMsg(msg::ShowStationTip{});
  EXPECT_TRUE(Shown(win->stationTip.Get()));
  // One bubble serves both the first-tap hint and the station hint, so being visible is not
  // enough; the text tells which of them is up.
  EXPECT_EQ(TextAt("StationTip/Text"), "Upgrade Station");
  Send::SendMsg(msg::HideStationTip{});
  EXPECT_FALSE(Shown(win->stationTip.Get()));
  EXPECT_TRUE(Shown(win->bankTips.Get()));
}

// One teaching element at a time: a later one waits, wanted, and shows when the one before it is
// done; a balloon waits for an unanswered hint only so long, and the hint comes back after it.
TEST_F(HudTest, TeachingElementsTakeTurns) {
  GameObject* balloon = win->btnFly.Get()->gameObject();
  // Three elements are wanted at once. The station bubble wins, and the finger and the balloon
  // must be remembered, not dropped, because nothing asks for them again later.
  Send::SendMsg(msg::ShowStationTip{});
  Send::SendMsg(msg::NewSceneCanBuy{});
  Send::SendMsg(msg::ShowFlyBtn{FlyType::Money});
  EXPECT_TRUE(Shown(win->stationTip.Get()));
  EXPECT_FALSE(Shown(win->finger.Get()));
  EXPECT_FALSE(Shown(balloon));
  // One second short of the limit the balloon still waits; the next 1.1 s end 0.1 s past it.
  RunFor(HintOrder::kHintSeconds - 1);
  EXPECT_FALSE(Shown(balloon));
  RunFor(1.1);
  EXPECT_TRUE(Shown(balloon));  // the bubble was left unanswered long enough
  EXPECT_FALSE(Shown(win->stationTip.Get()));
  Send::SendMsg(msg::CheckAD{});  // another reward sends the balloon away
  Step();
  EXPECT_FALSE(Shown(balloon));
  EXPECT_TRUE(Shown(win->stationTip.Get()));
  EXPECT_EQ(TextAt("StationTip/Text"), "Upgrade Station");
  Send::SendMsg(msg::HideStationTip{});  // the player found the station
  EXPECT_FALSE(Shown(win->stationTip.Get()));
  EXPECT_TRUE(Shown(win->bankTips.Get()));
  EXPECT_FALSE(Shown(win->finger.Get()));
  win->btnBank.Get()->Click();
  Close("BankWindow");
  EXPECT_TRUE(Shown(win->finger.Get()));  // the city finger waited its turn
  win->btnCity.Get()->Click();
  Close("SceneWindow");
  EXPECT_FALSE(Shown(win->finger.Get()));
  // The bank click above also asked for the cash entrance's hint. Its finger comes last, after the
  // city finger has been answered.
  EXPECT_TRUE(Shown("ingame/CashEntrance/btnCash/Finger"));
}

TEST_F(HudTest, ButtonsOpenTheirWindows) {
  // A level-up must be waiting before its button is there to be clicked, so the flag is set and
  // then announced.
  GradeMgr::Instance().canLvUp = true;
  Send::SendMsg(msg::CanLevelUp{});
  const std::vector<std::pair<engine::Button*, const char*>> cases = {
      {win->btnSetting.Get(), "SettingWindow"},   {win->btnCity.Get(), "SceneWindow"},
      {win->btnLvUp.Get(), "UpgradeWindow"},      {win->btnOrn.Get(), "OrnamentWindow"},
      {win->btnFacility.Get(), "FacilityWindow"}, {win->btnSignIn.Get(), "SignInWindow"},
      {win->btnBank.Get(), "BankWindow"},
  };
  for (auto& [button, window] : cases) {
    // Forgotten before each click, so that the sound found afterwards belongs to this button and
    // not to an earlier one.
    ForgetSounds();
    ASSERT_NE(button, nullptr) << window;
    EXPECT_TRUE(button->Click()) << window;
    EXPECT_TRUE(IsOpen(window)) << window;
    EXPECT_TRUE(Played("click")) << window;
    Close(window);
    RunFor(0.5);
  }
}

TEST_F(HudTest, LevelUpButtonFollowsTheWaitingLevelUp) {
  GradeMgr& grade = GradeMgr::Instance();
  // Filling the experience exactly to the limit is enough: the button appears without the test
  // announcing a level-up. The LevelUp message then takes it away.
  grade.CurExp(grade.MaxExp());
  EXPECT_TRUE(Shown(win->btnLvUp.Get()));
  Send::SendMsg(msg::LevelUp{});
  EXPECT_FALSE(Shown(win->btnLvUp.Get()));
}

TEST_F(HudTest, GoldCounterCountsTowardsTheBalance) {
  CurrencyMgr::Instance().AddGold(int64_t{123456});
  RunFor(3.0);
  // The counter runs up over several frames, so three seconds pass first. Comparing with the
  // balance's own text, not a fixed one, keeps the test independent of the gold the game starts
  // with.
  EXPECT_EQ(win->txtCoin.Get()->text, CurrencyMgr::Instance().CurGold().ToString());
}

TEST_F(HudTest, CanUpTipsFollowTheirCounts) {
  struct Case {
    // Plain function pointers: the lambdas in the table capture nothing, so three different
    // message types fit one column.
    void (*send)(int count);
    const char* tip;
  };
  const Case cases[] = {{[](int n) { Send::SendMsg(msg::CheckSceneCanUp{n}); }, "ingame/bt_cities/imgTip"},
                        {[](int n) { Send::SendMsg(msg::CheckOrnamentCanUp{n}); }, "ingame/bt_ornaments/imgTip"},
                        {[](int n) { Send::SendMsg(msg::CheckFaclityCanUp{n}); }, "ingame/bt_facilities/imgTip"}};
  for (const Case& c : cases) {
    c.send(2);
    EXPECT_TRUE(Shown(c.tip)) << c.tip;
    c.send(0);
    EXPECT_FALSE(Shown(c.tip)) << c.tip;
  }
}

TEST_F(HudTest, NewCityFingerGoesWithTheCityButton) {
  Send::SendMsg(msg::NewSceneCanBuy{});
  EXPECT_TRUE(Shown(win->finger.Get()));
  win->btnCity.Get()->Click();
  EXPECT_FALSE(Shown(win->finger.Get()));
  EXPECT_TRUE(IsOpen("SceneWindow"));
}

TEST_F(HudTest, BalloonTakesItsKind) {
  struct Case {
    FlyType kind;
    const char* icon;
    bool text, ad, ad2, ad3;
  };
  const Case cases[] = {{FlyType::Money, "bonus_rv", true, true, false, false},
                        {FlyType::PPReward, "bonus_tt", false, false, false, true},
                        {FlyType::Cash, "bonus_rp", false, false, true, false}};
  std::vector<int> handed;
  zrtest::FakeMainWindowServices services(&GameServices::Instance());
  services.Install();
  services.setFlyType = [&](GameObject* balloon, FlyType kind) {
    EXPECT_EQ(balloon, win->btnFly.Get()->gameObject());
    handed.push_back(static_cast<int>(kind));
  };
  for (const Case& c : cases) {
    // Hidden again before each message, so the balloon seen below was opened by this case and not
    // left by the previous one.
    win->btnFly.Get()->gameObject()->SetActive(false);
    Send::SendMsg(msg::ShowFlyBtn{c.kind});
    EXPECT_TRUE(Shown(win->btnFly.Get())) << c.icon;
    EXPECT_EQ(SpriteAt("ingame/btnFly/Image"), c.icon);
    EXPECT_EQ(Shown("ingame/btnFly/txtFly"), c.text) << c.icon;
    EXPECT_EQ(Shown("ingame/btnFly/imgAD"), c.ad) << c.icon;
    EXPECT_EQ(Shown("ingame/btnFly/imgAD2"), c.ad2) << c.icon;
    EXPECT_EQ(Shown("ingame/btnFly/imgAD3"), c.ad3) << c.icon;
  }
  // The kinds arrive as 0, 1 and 2 in the table's order, one call for each message. This is
  // compared before the extra money balloon below, which would add a fourth entry.
  EXPECT_EQ(handed, (std::vector<int>{0, 1, 2}));
  // A money balloon pays the cheapest train upgrade of the city: 500 in a fresh first city.
  Send::SendMsg(msg::ShowFlyBtn{FlyType::Money});
  EXPECT_EQ(TextAt("ingame/btnFly/txtFly"), "+500");
}

TEST_F(HudTest, DoubleGoldPanelMakesWayForTheOfferButton) {
  GameObject* panel = win->doubleAD.Get();
  EXPECT_FLOAT_EQ(panel->transform().localPosition.y, MainWindow::kDoubleADHighY);
  Send::SendMsg(msg::RewardADAdapt{true});
  // The panel slides, so its place is read only after 0.6 s. Making way takes it to -440, 150
  // units below the -290 it comes back to.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(panel->transform().localPosition.y, -440);
  Send::SendMsg(msg::RewardADAdapt{false});
  RunFor(0.6);
  EXPECT_FLOAT_EQ(panel->transform().localPosition.y, -290);
}

TEST_F(HudTest, SignInPopsUpAtMostOncePerRun) {
  auto info = std::make_shared<Vuxa::CheckInInfo>();
  zrtest::FakeMainWindowServices services(&GameServices::Instance());
  services.Install();
  services.checkInInfo = [&] { return info; };
  // This saved value supplies the reason to pop up; without it a new player's sign-in window stays
  // closed, as the next test shows.
  LocalSave::SetInt(MainWindow::CASH_TIPS_KEY, 1);
  Send::SendMsg(msg::UpdateCheckIn{});
  EXPECT_TRUE(IsOpen("SignInWindow"));
  EXPECT_TRUE(Shown("ingame/bt_signin/imgTip"));
  Close("SignInWindow");
  RunFor(0.5);
  Send::SendMsg(msg::UpdateCheckIn{});
  EXPECT_FALSE(IsOpen("SignInWindow"));
  // The record is shared with the hook and changed in place, so the next message sees a player who
  // has signed in today and the mark on the button goes.
  info->todayHasCheckIn = true;
  Send::SendMsg(msg::UpdateCheckIn{});
  EXPECT_FALSE(Shown("ingame/bt_signin/imgTip"));
}

TEST_F(HudTest, SignInWaitsForARecordAndAReason) {
  std::shared_ptr<Vuxa::CheckInInfo> info;
  zrtest::FakeMainWindowServices services(&GameServices::Instance());
  services.Install();
  // Captures the variable, not its present value: the hook returns null now and the record
  // assigned further down later.
  services.checkInInfo = [&] { return info; };
  Send::SendMsg(msg::UpdateCheckIn{});  // no record yet
  EXPECT_FALSE(IsOpen("SignInWindow"));
  info = std::make_shared<Vuxa::CheckInInfo>();
  Send::SendMsg(msg::UpdateCheckIn{});  // a new player who never used the cash entrance
  EXPECT_FALSE(IsOpen("SignInWindow"));
  EXPECT_TRUE(Shown("ingame/bt_signin/imgTip"));
  // Puts the first start exactly one day before this one. The difference equals kDaySeconds, so
  // the limit itself already counts as a day later.
  BattleMgr::Instance().FirstTime(BattleMgr::Instance().OpenTime() - BattleMgr::kDaySeconds);
  Send::SendMsg(msg::UpdateCheckIn{});  // a day later
  EXPECT_TRUE(IsOpen("SignInWindow"));
}

TEST_F(HudTest, SurveyWallStartsForTheAccountAndAnswersItsEvents) {
  auto user = std::make_shared<Vuxa::UserInfo>();
  user->accountId = "acc-7";
  std::string startedFor;
  IMainWindowServices::SurveyCallbacks wall;
  std::vector<std::string> points;
  bool pollra = false, shown = false;
  zrtest::FakeMainWindowServices services(&GameServices::Instance());
  services.Install();
  auto& hooks = services;
  // The fake answers at once, so the whole chain from the SDK message through the account to
  // startSurvey has run when SendMsg returns.
  hooks.updateUserInfo = [&](std::function<void(std::shared_ptr<Vuxa::UserInfo>)> cb) { cb(user); };
  hooks.startSurvey = [&](const std::string& id, IMainWindowServices::SurveyCallbacks cb) {
    startedFor = id;
    // Keeps the window's callbacks so that the test can play the wall's part below: ready, opened,
    // then reward.
    wall = std::move(cb);
  };
  hooks.triggerPoint = [&](const std::string& p) { points.push_back(p); };
  hooks.setPollra = [&](bool open) { pollra = open; };
  hooks.showSurvey = [&] { shown = true; };

  Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{true});
  // Stops here if the wall was not started, because the callbacks called below would never have
  // been filled in.
  ASSERT_EQ(startedFor, "acc-7");
  EXPECT_FALSE(Shown(win->btnTp.Get()));
  {
    engine::LogCapture cap;
    wall.ready();
    EXPECT_EQ(cap.Count("问卷面板准备完毕"), 1);
  }
  EXPECT_TRUE(Shown(win->btnTp.Get()));
  EXPECT_TRUE(Shown("ingame/bt_tpr/imgTip"));
  win->btnTp.Get()->Click();
  EXPECT_TRUE(shown);
  wall.opened();
  EXPECT_FALSE(Shown("ingame/bt_tpr/imgTip"));
  EXPECT_TRUE(pollra);
  wall.reward(30, "USD");
  EXPECT_TRUE(IsOpen("CashWindow"));
  // Compared as a whole list: these two points, in this order, and no other from the reward or
  // from a repeated report.
  EXPECT_EQ(points, (std::vector<std::string>{"tp_ready", "tp_show"}));
}

TEST_F(HudTest, SurveyWallIsNotStartedTwice) {
  int starts = 0;
  zrtest::FakeMainWindowServices services(&GameServices::Instance());
  services.Install();
  auto& hooks = services;
  hooks.updateUserInfo = [&](std::function<void(std::shared_ptr<Vuxa::UserInfo>)> cb) {
    cb(std::make_shared<Vuxa::UserInfo>());
  };
  hooks.startSurvey = [&](const std::string&, IMainWindowServices::SurveyCallbacks) { ++starts; };
  // The survey reports itself as started from the outset, so neither form of the SDK message may
  // reach startSurvey, although an account is at hand.
  hooks.surveyIsInit = [] { return true; };
  Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{true});
  EXPECT_EQ(starts, 0);
  Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{false});
  EXPECT_EQ(starts, 0);
}

}  // namespace
}  // namespace uitest
