// The automatic player takes the survey once: it presses the survey button when it shows, answers
// the panel, submits, and collects the reward window; then it goes back to buying.
#include <gtest/gtest.h>

#include <string>

#include "ads/PollraMgr.h"
#include "ui/RewardPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SurveyWallPanel.h"
#include "framework/StateReport.h"
#include "framework/WindowMgr.h"
#include "support/GameFixture.h"

namespace {

// A recognisable 32-character value, so that a search through the log text can't match by
// accident.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
constexpr const char* kPlacement = "fedcba9876543210fedcba9876543210";

class SurveyAutoplayTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = GameTest::Options();
    o.autoplay = true;
    o.surveyApiToken = kToken;
    o.surveyPlacement = kPlacement;
    return o;
  }
  // Built with the fixture, before SetUp runs; the test reads its lines at the very end.
  engine::LogCapture log;
};

TEST_F(SurveyAutoplayTest, TheAutomaticPlayerAnswersTheSurveyOnceAndCollectsItsReward) {
  RewardPlayer* player = engine::Engine::Get().scene().FindObjectOfType<RewardPlayer>();
  ASSERT_NE(player, nullptr);
  bool panelSeen = false, rewardSeen = false;
  // Runs all 600 steps without leaving early, so a second survey taken after the first would show
  // in the reward count below.
  for (int i = 0; i < 30 * 20; ++i) {
    Step();
    // The panel and the reward window come and go during the run, so both sightings are latched
    // with |= and stay true.
    panelSeen |= engine::Engine::Get().scene().FindObjectOfType<engine::SurveyWallPanel>() != nullptr;
    rewardSeen |= WindowMgr::Instance().IsOpen("CashWindow");
  }
  EXPECT_TRUE(player->surveyTaken);
  EXPECT_TRUE(panelSeen);
  EXPECT_TRUE(rewardSeen);
  EXPECT_EQ(PollraMgr::Instance()->rewardCount, 1);
  // Seen during the run but closed now: the player must have dismissed the window, not merely
  // reached it.
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("CashWindow"));
  EXPECT_EQ(engine::Engine::Get().scene().FindObjectOfType<engine::SurveyWallPanel>(true), nullptr);
  const nlohmann::json survey = StateReport::Build()["survey"];
  EXPECT_EQ(survey["ready"], true);
  EXPECT_EQ(survey["rewards"], 1);
  // Neither credential may appear in the captured log; a failure prints the offending line.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kPlacement), std::string::npos) << line.text;
  }
}

}  // namespace
