/*
 * Checks, on the running game, that game states drive the real UI windows. The fixture's log
 * capture and layer lookup serve the tests, which read the window manager, the two UI roots and
 * the loading window directly. One test looks at the state right after start-up, one at the canvas
 * layers under both roots, and one switches states itself and sends progress messages to see the
 * window react.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameStateMgr.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/UIRootTwoD.h"
#include "framework/WindowMgr.h"
#include "support/GameFixture.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"

namespace {

class WindowStartUpTest : public zrtest::GameTest {
 protected:
  // As a fixture member it is constructed before gtest calls SetUp, so it already exists for
  // anything logged from there on.
  engine::LogCapture cap;  // sees the whole start-up
  engine::GameObject* Layer(const char* name) { return eng().scene().Find(std::string("UIRootTwoD/") + name); }
};

TEST_F(WindowStartUpTest, TheStatesOpenAndCloseRealWindows) {
  MainWindow* main = WindowMgr::Instance().GetWindow<MainWindow>();
  LoadingWindow* loading = WindowMgr::Instance().GetWindow<LoadingWindow>();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(main->hasOpen);
  EXPECT_TRUE(main->gameObject()->activeSelf());
  EXPECT_FALSE(loading->hasOpen);
  EXPECT_EQ(main->gameObject()->parent(), Layer("NormalCanvas"));
  EXPECT_EQ(loading->gameObject()->parent(), Layer("SystemCanvas"));
  EXPECT_GE(loading->windowInfo()->group, 1);
  EXPECT_LE(loading->windowInfo()->group, 4);
  // hasOpen is already false above, but the object is only expected to be inactive once the fade
  // has had time to run.
  RunFor(0.5);  // the loading window fades out on real time
  EXPECT_FALSE(loading->gameObject()->activeSelf());
  EXPECT_FALSE(cap.Contains("open window fail"));
  EXPECT_FALSE(cap.Contains("Failed UIPrb_Local"));
  EXPECT_FALSE(cap.Contains("Failed Load_UIPrefab from ui/"));
}

TEST_F(WindowStartUpTest, BothUIRootsComeWithTheStartUpScene) {
  ASSERT_NE(UIRootTwoD::Instance(), nullptr);
  ASSERT_NE(Vuxa::UIRootTwoD::Instance(), nullptr);
  EXPECT_TRUE(UIRootTwoD::Instance()->gameObject()->dontDestroyOnLoad());
  // The two roots are unrelated types to the list, so both are cast to Component to give it one
  // element type.
  for (auto* root : {static_cast<engine::Component*>(UIRootTwoD::Instance()),
                     static_cast<engine::Component*>(Vuxa::UIRootTwoD::Instance())})
    for (const char* layer : {"NormalCanvas", "ModalCanvas", "TipCanvas", "SystemCanvas"})
      EXPECT_NE(root->gameObject()->Find(layer), nullptr) << layer;
  EXPECT_FALSE(cap.Contains("no layer object"));
}

TEST_F(WindowStartUpTest, TheLoadingWindowFollowsTheLoadProgress) {
  // No frame runs before the checks below, so the switch must take effect within this call.
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  LoadingWindow* loading = LoadingWindow::Instance();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->hasOpen);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("MainWindow"));
  auto* bar = loading->gameObject()->Find("barBg/imgProgress")->GetComponent<engine::Image>();
  auto* text = loading->gameObject()->Find("txtProgress")->GetComponent<engine::Text>();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  Send::SendMsg(msg::LoadingProgress{0.425f});
  EXPECT_FLOAT_EQ(loading->progress, 0.425f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.425f);
  // 42.5 percent must show as 42%, not 43%.
  EXPECT_EQ(text->text, "42%");
  Send::SendMsg(msg::LoadingProgress{7.0f});  // nonsense is held to the bar's ends
  EXPECT_EQ(text->text, "100%");

  GameStateMgr::Instance().SwitchState(GameState::Main);
  // A listening window would now show 10%. The text pointer is still read, so closing must not
  // destroy the window.
  Send::SendMsg(msg::LoadingProgress{0.1f});  // closed: it no longer listens
  EXPECT_EQ(text->text, "100%");
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
}

}  // namespace
