/*
 * Exercises the settings window: one switch row per setting, each saving its own key, changing
 * colour at once and sliding its knob between 30 and -30. Beyond the display, the tests check the
 * effect on sound effects and haptics, and that a saved choice survives reopening. The fixture
 * opens the window before each test, and the rows are looked up by setting type.
 */
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "framework/LocalSave.h"
#include "framework/SettingsMgr.h"
#include "framework/ToolMgr.h"
#include "refdata/RefLanguage.h"
#include "ui/GameWindowFixture.h"
#include "ui/SettingWindow.h"

namespace {

using gamewintest::GameWindowTest;

class SettingWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    win = Open<SettingWindow>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use win without
    // checking it again.
    ASSERT_NE(win, nullptr);
  }
  engine::Color SwitchColor(SettingType t) const {
    return win->GetButton(t)->button.Get()->GetComponent<engine::Image>()->color;
  }
  float KnobX(SettingType t) const { return win->GetButton(t)->imgToggle.Get()->transform().localPosition.x; }
  // Replaces win, so a SettingButton fetched before this call must be fetched again from the new
  // opening.
  void Reopen() {
    WindowMgr::Instance().CloseWindow<SettingWindow>();
    RunFor(0.1);
    win = Open<SettingWindow>();
  }
  SettingWindow* win = nullptr;
};

TEST_F(SettingWindowTest, OneRowPerSettingIsMadeFromTheHiddenTemplate) {
  ASSERT_EQ(win->buttonList.size(), 2u);
  EXPECT_EQ(win->buttonList[0]->type, SettingType::Vibrate);
  EXPECT_EQ(win->buttonList[1]->type, SettingType::Sound);
  // The template stays inactive while its copies are shown under the same parent.
  EXPECT_FALSE(win->prefab.Get()->activeSelf());
  for (auto& b : win->buttonList) {
    EXPECT_TRUE(Shown(b->go.Get()));
    EXPECT_EQ(b->go.Get()->parent(), win->prefab.Get()->parent());
  }
  EXPECT_EQ(win->GetButton(SettingType::Sound)->imgIcon.Get()->sprite, "sound");
  EXPECT_EQ(win->GetButton(SettingType::Vibrate)->imgIcon.Get()->sprite, "vibration");
  EXPECT_EQ(win->GetButton(SettingType::Sound)->txtTitle.Get()->text, RefLanguage::GetValue("Sound"));
  EXPECT_EQ(win->GetButton(SettingType::Vibrate)->txtTitle.Get()->text, RefLanguage::GetValue("Vibrate"));
}

TEST_F(SettingWindowTest, EachSwitchSavesItsOwnKeyAndShowsItsState) {
  struct Case {
    SettingType type;
    const char* key;
  };
  const Case cases[] = {{SettingType::Sound, "OpenMusic"}, {SettingType::Vibrate, "OpenVibrate"}};
  const engine::Color green = ToolMgr::HtmlToColor("4EEB99FF"), red = ToolMgr::HtmlToColor("FF5454FF");
  // Each pass begins and ends with the switch on. The Vibrate pass depends on that: with the sound
  // left off by the first pass, its click would not be heard.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SettingButton* sw = win->GetButton(c.type);
    EXPECT_TRUE(sw->open);
    EXPECT_EQ(SwitchColor(c.type), green);
    EXPECT_FLOAT_EQ(KnobX(c.type), 30);

    ClearSounds();
    ASSERT_TRUE(sw->button.Get()->Click());
    EXPECT_TRUE(Played("click"));  // played before the switch turned the sound off
    // The default is the opposite of the expected value, so the false can only come from the
    // store. The read after the second press does the same with a false default.
    EXPECT_FALSE(LocalSave::GetBool(c.key, true));
    EXPECT_TRUE(LocalSave::HasKey(c.key));
    EXPECT_FALSE(sw->open);
    EXPECT_EQ(SwitchColor(c.type), red);
    // The colour changes with the press, but the knob takes time to slide, so its position is read
    // only after 0.3.
    RunFor(0.3);
    EXPECT_FLOAT_EQ(KnobX(c.type), -30);

    ASSERT_TRUE(sw->button.Get()->Click());
    EXPECT_TRUE(LocalSave::GetBool(c.key, false));
    RunFor(0.3);
    EXPECT_FLOAT_EQ(KnobX(c.type), 30);
  }
}

TEST_F(SettingWindowTest, SoundSwitchedOffStaysOffWhenReopenedAndTheMusicPlaysOn) {
  ASSERT_TRUE(win->GetButton(SettingType::Sound)->button.Get()->Click());
  Reopen();
  SettingButton* sw = win->GetButton(SettingType::Sound);
  EXPECT_FALSE(sw->open);
  EXPECT_EQ(SwitchColor(SettingType::Sound), ToolMgr::HtmlToColor("FF5454FF"));
  RunFor(0.3);
  EXPECT_FLOAT_EQ(KnobX(SettingType::Sound), -30);
  EXPECT_TRUE(win->GetButton(SettingType::Vibrate)->open);
  ASSERT_NE(SoundMgr::Instance()->bgSource.Get(), nullptr);
  // The switch silences played effects, not the background source, which keeps playing.
  EXPECT_TRUE(SoundMgr::Instance()->bgSource.Get()->isPlaying());
  ClearSounds();
  SoundMgr::Instance()->PlaySound("cost");
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SettingWindowTest, VibrationSwitchedOffSilencesEveryVibration) {
  ASSERT_TRUE(win->GetButton(SettingType::Vibrate)->button.Get()->Click());
  // Drops anything recorded up to and including the switch press, so only the three calls below
  // are judged.
  haptics.clear();
  for (VibrateType t : {VibrateType::None, VibrateType::Medium, VibrateType::GetCoin})
    SettingsMgr::Instance().Vibrate(t);
  EXPECT_TRUE(haptics.empty());
}

TEST_F(SettingWindowTest, CloseButtonClicksClosesAndAsksForTheCloseWindowAd) {
  ClearSounds();
  ASSERT_TRUE(win->btnClose.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_FALSE(IsOpen("SettingWindow"));
  EXPECT_EQ(CountOf(Triggers(), "closeWindow"), 1u);
  // Closed, the window no longer listens to its close button.
  EXPECT_EQ(win->btnClose.Get()->onClick.Count(), 0u);
}

}  // namespace
