// Escape (Android's Back) closes the topmost window through its close button and leaves the main
// screen alone; a window stacked over another closes first.
#include "MainWindowFixture.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "framework/BackKey.h"

namespace {

class BackKeyTest : public uitest::HudTest {
 protected:
  void PressBack() {
    engine::Input::KeyDown(BackKey::kKey);
    Step();
    RunFor(1.0);  // the closing animation
  }
};

TEST_F(BackKeyTest, ClosesTheTopmostWindowOnlyAndNothingOnTheMainScreen) {
  EXPECT_EQ(BackKey::Target(), nullptr);
  PressBack();
  EXPECT_TRUE(IsOpen("MainWindow"));

  WindowMgr::Instance().OpenWindow("SceneWindow");
  RunFor(1.0);
  WindowMgr::Instance().OpenWindow("SettingWindow");
  RunFor(1.0);
  ASSERT_TRUE(IsOpen("SceneWindow") && IsOpen("SettingWindow"));
  ASSERT_NE(BackKey::Target(), nullptr);
  PressBack();
  EXPECT_FALSE(IsOpen("SettingWindow"));
  EXPECT_TRUE(IsOpen("SceneWindow"));
  PressBack();
  EXPECT_FALSE(IsOpen("SceneWindow"));
  EXPECT_TRUE(IsOpen("MainWindow"));
  PressBack();
  EXPECT_TRUE(IsOpen("MainWindow"));
}

TEST_F(BackKeyTest, EveryClosableWindowClosesThroughItsButton) {
  for (const char* name :
       {"SceneWindow", "OrnamentWindow", "FacilityWindow", "SettingWindow", "SignInWindow", "BankWindow"}) {
    SCOPED_TRACE(name);
    WindowMgr::Instance().OpenWindow(name);
    RunFor(5.0);                  // past the delay some windows hold their close button back for
    if (!IsOpen(name)) continue;  // some open only when the game allows
    engine::Button* b = BackKey::Target();
    ASSERT_NE(b, nullptr);
    PressBack();
    EXPECT_FALSE(IsOpen(name));
  }
}

}  // namespace
