// The survey wall in the booted game, on the desktop simulator: the main window starts it once the
// SDK has started, shows its button when a survey is ready, and the player's answers on the survey
// panel end in the survey reward window. Everything is tapped through the event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/PollraMgr.h"
#include "economy/BattleMgr.h"
#include "economy/InComeMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "engine/SurveyWall.h"
#include "engine/SurveyWallPanel.h"
#include "engine/SurveyWallSimulator.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "sdk/GameSDK.h"
#include "sdk/SDKJson.h"
#include "sdk/SDKSimulator.h"
#include "ui/MainWindowFixture.h"

namespace {

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
constexpr const char* kPlacement = "fedcba9876543210fedcba9876543210";
constexpr int64_t kSecondMs = 1000;

// Hands every SDK call to the simulator, noting the analytics points first.
class PointNotingPlugin : public engine::NativePlugin {
 public:
  explicit PointNotingPlugin(std::vector<std::string>* points) : points_(points) {}
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override {
    if (api == "analysisCustomLog")
      if (auto j = Vuxa::ParseJson(paramsJson); j && j->is_object())
        points_->push_back(j->value("logEventName", std::string()));
    Vuxa::SDKSimulator::sendMessage(callId, api, paramsJson);
  }

 private:
  std::vector<std::string>* points_;
};

class SurveyGameTest : public uitest::HudTest {
 protected:
  virtual bool WithSettings() const { return true; }
  BootOptions Options() const override {
    BootOptions o = HudTest::Options();
    if (WithSettings()) {
      o.surveyApiToken = kToken;
      o.surveyPlacement = kPlacement;
    }
    return o;
  }
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    engine::NativeBridge::Get().Reset();
    engine::NativeBridge::Get().SetPlugin(std::make_unique<PointNotingPlugin>(&points));
    Boot();
  }
  void TearDown() override {
    engine::NativeBridge::Get().Reset();
    HudTest::TearDown();
  }

  static PollraMgr& mgr() { return *PollraMgr::Instance(); }
  static engine::SurveyWallSimulator* sim() {
    return dynamic_cast<engine::SurveyWallSimulator*>(engine::SurveyWall::Get().Backend());
  }
  bool WaitForSurvey() {
    for (int i = 0; i < 300 && !mgr().IsInit; ++i) Step();
    return mgr().IsInit;
  }
  int Points(const std::string& name) const { return static_cast<int>(std::count(points.begin(), points.end(), name)); }

  // A tap at the middle of an object's rectangle.
  void TapOn(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    auto* rt = go->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const engine::Vec2 at = rt->canvas()->rootCanvas()->CanvasToWindow(rt->WorldRect().center());
    Tap(at.x, at.y);
  }
  // Presses the survey button and waits for the wall to report itself open.
  engine::SurveyWallPanel* OpenWall() {
    TapOn(win->btnTp.Get()->gameObject());
    Step();
    return sim() ? sim()->panel() : nullptr;
  }
  void AnswerEveryQuestion(engine::SurveyWallPanel& panel) {
    for (int q = 0; q < panel.QuestionCount(); ++q) TapOn(panel.Option(q, q % panel.OptionCount(q))->gameObject());
  }
  // A trip to the background and back, `seconds` long.
  void Away(int64_t seconds) {
    engine::Engine::Get().RaiseAppEvent(engine::AppEvent::Background);
    engine::Clock::AdvanceMs(seconds * kSecondMs);
    engine::Engine::Get().RaiseAppEvent(engine::AppEvent::Return);
    RunFor(1.0);  // the SDK refresh is answered
  }

  std::vector<std::string> points;
  engine::LogCapture log;  // made before SetUp boots the game, so it sees the whole run
};

TEST_F(SurveyGameTest, AReadySurveyShowsTheButtonForTheAccountOfTheSdk) {
  EXPECT_FALSE(Shown(win->btnTp.Get()));
  ASSERT_TRUE(WaitForSurvey());
  ASSERT_NE(sim(), nullptr);
  ASSERT_NE(Vuxa::GameSDK::user(), nullptr);
  EXPECT_EQ(sim()->userIdentifier(), Vuxa::GameSDK::user()->accountId);
  Step();
  EXPECT_TRUE(Shown(win->btnTp.Get()));
  EXPECT_EQ(log.Count("问卷面板准备完毕"), 1);
  EXPECT_EQ(log.Count("初始化完成..."), 1);
  EXPECT_EQ(Points("tp_ready"), 1);
  EXPECT_EQ(Points("tp_show"), 0);
}

TEST_F(SurveyGameTest, AnAnsweredAndSubmittedSurveyOpensTheRewardWindowWithItsAmount) {
  ASSERT_TRUE(WaitForSurvey());
  engine::SurveyWallPanel* panel = OpenWall();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(mgr().IsPollra);
  EXPECT_EQ(Points("tp_show"), 1);
  EXPECT_FALSE(Shown("ingame/bt_tpr/imgTip"));

  // The panel covers the whole screen: the city and the HUD around its card are out of reach.
  TapCity();
  EXPECT_TRUE(win->effectPool.empty());  // a tap on the city would have played a tap effect
  TapOn(win->btnSetting.Get()->gameObject());
  EXPECT_FALSE(IsOpen("SettingWindow"));
  engine::GameObject* submit = panel->submitButton()->gameObject();
  TapOn(submit);
  EXPECT_NE(sim()->panel(), nullptr);  // nothing answered yet
  AnswerEveryQuestion(*panel);
  for (int q = 0; q < panel->QuestionCount(); ++q) EXPECT_EQ(panel->Choice(q), q % panel->OptionCount(q));
  TapOn(submit);
  Step();
  EXPECT_EQ(sim()->panel(), nullptr);
  EXPECT_EQ(mgr().curReward.amount, 30);
  EXPECT_EQ(mgr().curReward.currency, "cash");
  EXPECT_EQ(log.Count("survey reward cash 30"), 1);
  EXPECT_TRUE(IsOpen("CashWindow"));
  EXPECT_TRUE(mgr().IsPollra);  // until the reward window is collected or closed
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(kToken), std::string::npos);
    EXPECT_EQ(line.text.find(kPlacement), std::string::npos);
  }
}

TEST_F(SurveyGameTest, AWallClosedEarlyPaysNothingAndReleasesTheOfflineWindow) {
  ASSERT_TRUE(WaitForSurvey());
  engine::SurveyWallPanel* panel = OpenWall();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(mgr().IsPollra);

  // The player leaves the game for a while with the wall open: no offline window over it.
  Away(1000);
  ASSERT_TRUE(InComeMgr::Instance().CanShow());
  EXPECT_FALSE(IsOpen(BattleMgr::OFFLINE_WINDOW));

  TapOn(panel->Option(0, 0)->gameObject());
  TapOn(panel->closeButton()->gameObject());
  Step();
  EXPECT_EQ(sim()->panel(), nullptr);
  EXPECT_FALSE(mgr().IsPollra);
  EXPECT_EQ(mgr().rewardCount, 0);
  EXPECT_FALSE(IsOpen("CashWindow"));

  // With the wall gone the next return offers the earnings.
  Away(200);
  EXPECT_TRUE(IsOpen(BattleMgr::OFFLINE_WINDOW));
}

class SurveyOffGameTest : public SurveyGameTest {
 protected:
  bool WithSettings() const override { return false; }
};

TEST_F(SurveyOffGameTest, WithoutSettingsTheWallIsNeverStartedAndTheButtonStaysHidden) {
  RunFor(5);
  EXPECT_EQ(
      log.Count(engine::LogLevel::Warn, "survey wall is off: the setting survey.api_token is missing or not valid"), 1);
  EXPECT_FALSE(mgr().IsInit);
  EXPECT_FALSE(Shown(win->btnTp.Get()));
  EXPECT_EQ(Points("tp_ready"), 0);
  EXPECT_EQ(sim()->userIdentifier(), "");  // the wall was never configured
}

}  // namespace
