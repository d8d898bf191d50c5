// Bad input the booted game must survive: a window template stripped of its controls, and a window
// resized to almost nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "framework/GameStateMgr.h"
#include "framework/WindowMgr.h"
#include "support/GameFixture.h"
#include "ui/SettingWindow.h"

namespace {

// Points the asset root at a folder of its own for its lifetime, then puts the old root back.
class ScopedAssetRoot {
 public:
  // The initializer saves the old root before SetRoot replaces it. The cache is cleared after the
  // switch so that assets loaded from the old root aren't used in place of the new folder's.
  explicit ScopedAssetRoot(const std::filesystem::path& root) : old_(engine::Resources::Root()) {
    engine::Resources::SetRoot(root);
    engine::Resources::ClearCache();
  }
  ~ScopedAssetRoot() {
    engine::Resources::SetRoot(old_);
    engine::Resources::ClearCache();
  }
  // A copy would put the old root back a second time, at its own destruction.
  ScopedAssetRoot(const ScopedAssetRoot&) = delete;
  ScopedAssetRoot& operator=(const ScopedAssetRoot&) = delete;

 private:
  std::filesystem::path old_;
};

class BadInputTest : public zrtest::GameTest {
 protected:
  // The screen size is global, so it is put back here or a 2x2 window would carry over into the
  // next test.
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    zrtest::GameTest::TearDown();
  }
};

// The template holds just the two components and no child objects, so each control the window
// looks up is absent.
TEST_F(BadInputTest, SettingWindowWithoutItsControlsOpensAndCloses) {
  zrtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "ui");
  std::ofstream(dir.path() / "ui" / "Win_SettingWindow.json")
      << R"({"name":"Win_SettingWindow","components":[{"type":"WindowInfo"},{"type":"SettingWindow"}]})";
  {
    // Declared after dir and in an inner block, so the real root is back before the folder is
    // deleted and before the last frames run.
    ScopedAssetRoot root(dir.path());
    engine::LogCapture cap;
    WindowMgr::Instance().OpenWindow("SettingWindow");
    Step(30);
    auto* win = WindowMgr::Instance().GetWindow<SettingWindow>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
    EXPECT_EQ(win->GetButton(SettingType::Sound), nullptr);
    EXPECT_EQ(win->GetButton(SettingType::Vibrate), nullptr);
    // Exactly one report per control, though the window has been open for 30 frames.
    EXPECT_EQ(cap.Count("SettingWindow: missing control setting/bt_close"), 1);
    EXPECT_EQ(cap.Count("SettingWindow: missing control setting/plane/prefab"), 1);
    WindowMgr::Instance().CloseWindow("SettingWindow");
    Step(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SettingWindow"));
  }
  Step(30);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
}

TEST_F(BadInputTest, TinyWindowKeepsTheGameRunning) {
  ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  engine::Screen::Set(2, 2);
  Step(30);
  // Presses and, a frame later, releases at pixel (1, 1), inside the 2x2 window.
  engine::EventSystem::Get().Pointer(2, 1, 1);
  Step();
  engine::EventSystem::Get().Pointer(3, 1, 1);
  Step(30);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
}

}  // namespace
