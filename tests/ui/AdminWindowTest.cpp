/*
 * Boots the game with the gm option on, opens AdminWindow before each fixture test and checks what
 * it does to gold, level, cities, offers and saved data. Many tests find a button by the action
 * and value its AdminButton carries, click it and read the result from the manager singletons, so
 * the template's wiring is tested along with the code behind it. Gold and level tests also call
 * SetGold and SetLevel directly, to reach the input rules without a button. The last test needs no
 * booted game and only deserializes an AdminButton.
 */
#include <gtest/gtest.h>

#include "ads/AdRewardMgr.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/ui/InputField.h"
#include "framework/BigNumber.h"
#include "framework/Launch.h"
#include "ui/AdminButton.h"
#include "ui/AdminWindow.h"
#include "ui/GameWindowFixture.h"
#include "ui/MainWindow.h"
#include "ui/TipWindow.h"

namespace {

using gamewintest::GameWindowTest;

// Flattens a BigNumber to a plain double: each unit is a factor of 1000, so Number 2500 with Units
// 1 gives 2,500,000.
double Value(const BigNumber& n) {
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}
double Gold() { return Value(CurrencyMgr::Instance().CurGold()); }

// The game started with --gm.
class AdminWindowTest : public GameWindowTest {
 protected:
  // Starts from the base fixture's options and only adds gm, so whatever else the base chose still
  // holds for this boot.
  BootOptions Options() const override {
    BootOptions o = GameWindowTest::Options();
    o.gm = true;
    return o;
  }
  // A fatal assertion here keeps the test body from running, so the tests can use win without
  // checking it again.
  void SetUp() override {
    GameWindowTest::SetUp();
    win = Open<AdminWindow>();
    ASSERT_NE(win, nullptr);
  }
  // Returns the first button whose action and value both match, or null. The value tells apart
  // buttons that share an action, such as AddGold with 1e6 and with 1e9; the exact comparison
  // works because these whole numbers have exact doubles.
  engine::Button* BoundTo(const std::string& action, double value = 0) const {
    std::vector<AdminButton*> all;
    win->gameObject()->GetComponentsInChildren(all, true);
    for (AdminButton* b : all)
      if (b->action == action && b->value == value) return b->GetComponent<engine::Button>();
    return nullptr;
  }
  AdminWindow* win = nullptr;
};

TEST_F(AdminWindowTest, ThreeQuickTapsOnTheHiddenButtonOpenItWithGm) {
  // SetUp has already opened the window, so it must be closed first or the taps would prove
  // nothing.
  WindowMgr::Instance().CloseWindow<AdminWindow>();
  ASSERT_TRUE(Launch::Instance()->useGM);
  MainWindow* main = MainWindow::Instance();
  // No frame runs between the taps, so no game time passes from the first to the third.
  for (int i = 0; i < 2; ++i) main->OnAdminClick();
  EXPECT_FALSE(IsOpen("AdminWindow"));
  main->OnAdminClick();
  EXPECT_TRUE(IsOpen("AdminWindow"));
}

TEST_F(AdminWindowTest, OpeningShowsTheCurrentCityAndScrollsToTheTop) {
  EXPECT_EQ(win->txtScene.Get()->text, "Scene_1");
  EXPECT_FALSE(win->colorPrefab.Get()->activeSelf());
  win->plane.Get()->transform().localPosition.y += 300;  // scrolled down
  WindowMgr::Instance().CloseWindow<AdminWindow>();
  // The list counts from 0 and the scene ids from 1, so entry 2 is the city that ChangeScene(3)
  // moves to.
  SceneMgr::Instance().infoList[2]->IsUnlock(true);
  SceneMgr::Instance().ChangeScene(3);
  // Takes the pointer again, so the checks below read the window from this opening and not the one
  // closed above.
  win = Open<AdminWindow>();
  EXPECT_EQ(win->sceneID, 3);
  EXPECT_EQ(win->txtScene.Get()->text, "Scene_3");
  EXPECT_FLOAT_EQ(win->plane.Get()->transform().localPosition.y, win->planePosY);
  EXPECT_GT(win->planePosY, 0);  // the template's own placement: the top of the list at the top of the view
}

TEST_F(AdminWindowTest, TheTemplateButtonsAddGoldAndLevels) {
  struct Case {
    const char* action;
    double value;
    double gold;
    int levels;
  };
  // Each row also states what must stay the same: AddGold leaves the level alone, and AddLevel 10
  // adds ten levels and no gold.
  const Case cases[] = {
      {"AddGold", 1e6, 1e6, 0}, {"AddGold", 1e9, 1e9, 0}, {"AddLevel", 1, 0, 1}, {"AddLevel", 10, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.value));
    engine::Button* b = BoundTo(c.action, c.value);
    ASSERT_NE(b, nullptr);
    // Read afresh for each row because the rows add up: the second one starts with the first one's
    // million already in.
    const double gold = Gold();
    const int level = GradeMgr::Instance().CurGrade();
    ClearSounds();
    ASSERT_TRUE(b->Click());
    EXPECT_TRUE(Played("click"));
    // The tolerance is a thousandth of the expected gain, so 1e6 may be off by 1000, while a row
    // that expects no gold allows only 1e-6.
    EXPECT_NEAR(Gold() - gold, c.gold, 1e-3 * c.gold + 1e-6);
    EXPECT_EQ(GradeMgr::Instance().CurGrade() - level, c.levels);
  }
}

TEST_F(AdminWindowTest, SetGoldTakesTheTypedWholeNumber) {
  engine::InputField* field = win->goldInput.Get();
  ASSERT_NE(field, nullptr);
  const double before = Gold();
  win->SetGold();  // empty: nothing
  EXPECT_DOUBLE_EQ(Gold(), before);

  field->SetText("2500000");
  ASSERT_TRUE(BoundTo("SetGold")->Click());
  const BigNumber& gold = CurrencyMgr::Instance().CurGold();
  // 2,500,000 is kept as 2500 with one unit of 1000, not as 2.5 with two, and the text shows that
  // same split.
  EXPECT_DOUBLE_EQ(gold.Number(), 2500);
  EXPECT_EQ(gold.Units(), 1);
  EXPECT_EQ(gold.ToString(), "2,500" + gold.GetUnit());
  EXPECT_FALSE(gold.GetUnit().empty());
  EXPECT_EQ(field->text(), "");
}

TEST_F(AdminWindowTest, TheFieldsTakeDigitsOnlyAndRefuseWhatIsNoAmount) {
  struct Case {
    const char* typed;
    const char* kept;  // what the field holds (it drops anything but digits and a leading minus)
    bool taken;        // gold and level become the number
  };
  // Dropping the dot turns "1.5" into 15, not 1. A leading minus survives the filter, so "-5" and
  // "-" reach SetGold and SetLevel and have to be refused there.
  const Case cases[] = {{"12abc", "12", true}, {"1.5", "15", true}, {"-5", "-5", false}, {"-", "-", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new capture for each row, so a refusal logged for one input can't satisfy the check for
    // the next.
    engine::LogCapture cap;
    // The accepted rows change both values, so by the time "-5" is tried the amounts to preserve
    // are 15 and 15.
    const double gold = Gold();
    const int level = GradeMgr::Instance().CurGrade();
    win->goldInput.Get()->SetText(c.typed);
    win->levelInput.Get()->SetText(c.typed);
    ASSERT_EQ(win->goldInput.Get()->text(), c.kept);
    win->SetGold();
    win->SetLevel();
    if (c.taken) {
      EXPECT_DOUBLE_EQ(Gold(), std::stod(c.kept));
      EXPECT_EQ(GradeMgr::Instance().CurGrade(), std::stoi(c.kept));
      EXPECT_EQ(win->goldInput.Get()->text(), "");
    } else {
      // Refused: logged, nothing changes, and the text stays to be corrected.
      EXPECT_DOUBLE_EQ(Gold(), gold);
      EXPECT_EQ(GradeMgr::Instance().CurGrade(), level);
      EXPECT_EQ(win->goldInput.Get()->text(), c.kept);
      EXPECT_EQ(win->levelInput.Get()->text(), c.kept);
      EXPECT_TRUE(cap.Contains("AdminWindow: gold"));
      EXPECT_TRUE(cap.Contains("AdminWindow: level"));
    }
  }
}

TEST_F(AdminWindowTest, LevelZeroIsRefused) {
  engine::LogCapture cap;
  win->levelInput.Get()->SetText("0");
  win->SetLevel();
  // Zero passes the digit filter but is below the lowest level; the new game's level 1 must
  // remain.
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 1);
  EXPECT_TRUE(cap.Contains("AdminWindow: level '0'"));
}

TEST_F(AdminWindowTest, SetLevelTakesTheTypedLevel) {
  win->levelInput.Get()->SetText("7");
  ASSERT_TRUE(BoundTo("SetLevel")->Click());
  // The level is set, not added: from level 1, adding 7 would give 8.
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 7);
  EXPECT_EQ(win->levelInput.Get()->text(), "");
}

TEST_F(AdminWindowTest, AllSceneUnlocksEveryCity) {
  ASSERT_TRUE(BoundTo("AllScene")->Click());
  for (auto& info : SceneMgr::Instance().infoList) EXPECT_TRUE(info->IsUnlock()) << info->Index();
}

TEST_F(AdminWindowTest, SpeedRewardOffersTheSpeedOffer) {
  AdRewardMgr& ads = AdRewardMgr::Instance();
  AdRewardInfo* speed = ads.GetRewardInfo(AdRewardType::Speed);
  ASSERT_NE(speed, nullptr);
  // Puts both values in the state the click must change, so the checks after it can't pass on
  // leftovers.
  ads.showAD = false;
  speed->state = AdState::Ready;
  ASSERT_TRUE(BoundTo("SpeedReward")->Click());
  EXPECT_TRUE(ads.showAD);
  EXPECT_NE(speed->state, AdState::Ready);
}

// The managers hold the old values and write them back within seconds; a clear that must give a
// fresh game keeps the rest of the session out of the store and ends the game after its tip.
TEST_F(AdminWindowTest, ClearAllDeletesEverySavedKeyForGoodAndEndsTheGameAfterItsTip) {
  // Makes sure there is a saved key to delete; without it the HasKey check after the click would
  // pass even if nothing was cleared.
  CurrencyMgr::Instance().AddGold(int64_t{1234});
  ASSERT_TRUE(engine::Prefs().HasKey("NUMBER_KEYGold"));
  const double gold = Gold();
  ASSERT_TRUE(BoundTo("ClearAll")->Click());
  EXPECT_FALSE(engine::Prefs().HasKey("NUMBER_KEYGold"));
  EXPECT_FALSE(engine::Prefs().HasKey("Grade"));
  EXPECT_TRUE(engine::Prefs().Frozen());
  // Only the store is emptied: the running session keeps its gold in memory, which is why the
  // store must be frozen against later writes.
  EXPECT_DOUBLE_EQ(Gold(), gold);
  RunFor(0.4);
  EXPECT_FALSE(IsOpen("AdminWindow"));
  ASSERT_TRUE(IsOpen("TipWindow"));
  TipWindow* tip = TipWindow::Instance();
  EXPECT_EQ(tip->txtDesc.Get()->text, "Saved data cleared. The game closes now and starts fresh next time.");
  // The quit waits for the OK button, so the player gets to read the tip first.
  EXPECT_FALSE(engine::Engine::Get().quitRequested());
  ASSERT_TRUE(tip->btnOK.Get()->Click());
  EXPECT_TRUE(engine::Engine::Get().quitRequested());
}

TEST_F(AdminWindowTest, CloseButtonClicksAndCloses) {
  ClearSounds();
  ASSERT_TRUE(win->btnClose.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_FALSE(IsOpen("AdminWindow"));
}

// A plain TEST without the fixture: the action name is checked in Deserialize itself, before any
// window or click is involved.
TEST(AdminButtonTest, AnUnknownActionIsReportedWhenRead) {
  engine::LogCapture cap;
  AdminButton b;
  b.Deserialize(nlohmann::json{{"action", "AddGems"}, {"value", 5}});
  EXPECT_EQ(cap.Count("AdminButton: unknown action 'AddGems'"), 1);
  b.Deserialize(nlohmann::json{{"action", "AddGold"}, {"value", 5}});
  EXPECT_EQ(b.action, "AddGold");
  EXPECT_DOUBLE_EQ(b.value, 5);
  EXPECT_EQ(cap.Count("AdminButton: unknown action 'AddGold'"), 0);
}

}  // namespace
