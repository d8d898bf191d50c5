// The survey manager over a recording survey wall: what it hands the wall, how it answers the
// wall's events, what it refuses, and how the main window and the offline offer reach it (GameServices).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ads/GameServices.h"
#include "ads/PollraMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SurveyWall.h"
#include "support/GameFixture.h"

namespace {

using engine::LogLevel;
using engine::SurveyWall;
using Calls = std::vector<std::string>;

// Both values are 32 lowercase hex digits, the form the manager accepts. They differ, so a token
// handed over as the placement would show in the recorded calls.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
constexpr const char* kPlacement = "fedcba9876543210fedcba9876543210";

// Writes each call as one "verb:argument" string into a shared list, so a single comparison checks
// the calls, their arguments and their order.
class RecordingWall : public engine::SurveyWallBackend {
 public:
  explicit RecordingWall(Calls* calls) : calls_(calls) {}
  void Configure(const std::string& apiToken) override { calls_->push_back("configure:" + apiToken); }
  void SetUserIdentifier(const std::string& id) override { calls_->push_back("user:" + id); }
  void InitPlacement(const std::string& id) override { calls_->push_back("placement:" + id); }
  void ShowSurveyWall(const engine::SurveyPlacement& p) override { calls_->push_back("show:" + p.id); }

 private:
  // Not owned: the list belongs to the fixture and has to outlive the wall's backend.
  Calls* calls_;
};

class PollraMgrTest : public zrtest::EngineTest {
 protected:
  // The backend is in place before the manager is created, and the two settings are filled in
  // before any test calls StartInit, which reads them.
  void SetUp() override {
    EngineTest::SetUp();
    SurveyWall::Get().Reset();
    SurveyWall::Get().SetBackend(std::make_unique<RecordingWall>(&calls));
    mgr = engine::GameObject::Create("PollraMgr")->AddComponent<PollraMgr>();
    mgr->androidApi = kToken;
    mgr->survey_Gold = kPlacement;
  }
  void TearDown() override {
    // Drops the recording backend first, while the list it points to still exists.
    SurveyWall::Get().Reset();
    EngineTest::TearDown();
  }
  // Each callback only raises its own counter, so a test can tell which events came through and
  // how often.
  void Start(const std::string& user = "acc-1") {
    mgr->StartInit(
        user, [this] { ++ready; }, [this] { ++opened; }, [this] { ++closed; }, [this] { ++rewarded; });
  }
  // The wall reports; the manager hears it between frames.
  void Ready(int code = 0, bool hasSurvey = true) {
    // The defaults, code 0 with a survey, are the one combination that makes the wall available.
    SurveyWall::Get().PostPlacementReady({kPlacement, code, hasSurvey});
    Step();
  }
  void Opened() {
    SurveyWall::Get().PostOpened({kPlacement, 0, true});
    Step();
  }
  void Reward(int amount, const std::string& currency = "cash") {
    SurveyWall::Get().PostReward({amount, currency});
    Step();
  }
  void Dismissed() {
    SurveyWall::Get().PostDismissed({kPlacement, 0, true});
    Step();
  }
  // Looks for the full token and placement in every captured line, at any log level.
  static void ExpectNoSecret(const engine::LogCapture& cap) {
    for (const auto& line : cap.Lines()) {
      EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find(kPlacement), std::string::npos) << line.text;
    }
  }

  Calls calls;
  PollraMgr* mgr = nullptr;
  int ready = 0, opened = 0, closed = 0, rewarded = 0;
};

TEST_F(PollraMgrTest, StartInitSetsTheWallUpForThePlayerOrForTheTestUser) {
  for (const bool debug : {false, true}) {
    calls.clear();
    // With isDebug set, the account passed in is replaced by the fixed user "Test". The same
    // manager is started twice, so a second StartInit must set the wall up again.
    mgr->isDebug = debug;
    const std::string who = debug ? "Test" : "acc-1";
    engine::LogCapture cap;
    Start("acc-1");
    // Equality of the whole list fixes the order too: token, then user, then placement.
    EXPECT_EQ(calls, (Calls{std::string("configure:") + kToken, "user:" + who, std::string("placement:") + kPlacement}))
        << debug;
    EXPECT_EQ(cap.Count(LogLevel::Info, "开始初始化问卷SDK... userIdentifier: " + who), 1);
    ExpectNoSecret(cap);
  }
  EXPECT_FALSE(mgr->IsInit);  // nothing until the placement is ready
}

TEST_F(PollraMgrTest, OnlyAReadyPlacementWithASurveyMakesTheWallAvailable) {
  struct Case {
    int code;
    bool hasSurvey;
    bool available;
  };
  // A code of -1 refuses even when a survey is reported, and code 0 still needs one, so only the
  // last case passes.
  for (const Case c : {Case{-1, false, false}, Case{-1, true, false}, Case{0, false, false}, Case{0, true, true}}) {
    // The manager is shared by the cases, so its flag and the counter are cleared to keep one
    // result from leaking into the next.
    mgr->IsInit = false;
    ready = 0;
    Start();
    engine::LogCapture cap;
    Ready(c.code, c.hasSurvey);
    EXPECT_EQ(mgr->curPlacement.code, c.code);  // kept in every case
    EXPECT_EQ(mgr->IsInit, c.available) << c.code << c.hasSurvey;
    EXPECT_EQ(ready, c.available ? 1 : 0);
    EXPECT_EQ(cap.Count(LogLevel::Info, "初始化完成..."), c.available ? 1 : 0);
  }
  // The last case left the wall available; showing it passes on the configured placement.
  mgr->ShowResearch();
  EXPECT_EQ(calls.back(), std::string("show:") + kPlacement);
}

TEST_F(PollraMgrTest, TheWallsEventsRunTheCallbacksGivenAndSkipTheOthers) {
  Start();
  Ready();
  Opened();
  Reward(30);
  Dismissed();
  EXPECT_EQ((std::vector<int>{ready, opened, rewarded, closed}), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(mgr->curReward.amount, 30);
  EXPECT_EQ(mgr->curReward.currency, "cash");

  // Replaces the four callbacks with empty ones. The manager must check each before calling it,
  // and still do its own bookkeeping for the event.
  mgr->StartInit("acc-1", nullptr, nullptr, nullptr, nullptr);
  Ready();
  Opened();
  Reward(12, "USD");
  Dismissed();
  EXPECT_EQ(mgr->curReward.amount, 12);
  // Counts both rewards, 30 and 12, though only the first had a callback to hear it.
  EXPECT_EQ(mgr->rewardCount, 2);
}

TEST_F(PollraMgrTest, ARewardOutsideOneToTheCapIsRefusedAndLogged) {
  Start();
  Ready();
  Opened();
  mgr->IsPollra = true;  // as the main window's opened callback sets it
  // Covers both sides of the range: negative, zero, one above the cap (10001) and the largest int.
  for (const int amount : {-5, 0, PollraMgr::kMaxReward + 1, INT_MAX}) {
    engine::LogCapture cap;
    Reward(amount);
    EXPECT_EQ(cap.Count(LogLevel::Error,
                        "survey wall: a reward of " + std::to_string(amount) + " cash is refused (must be 1 to 10000)"),
              1);
  }
  EXPECT_EQ(rewarded, 0);
  // A refused amount is not stored either, so nothing can read it later as a reward to pay.
  EXPECT_EQ(mgr->curReward.amount, 0);
  // No reward window will come to clear the flag: the dismissed wall does.
  Dismissed();
  EXPECT_FALSE(mgr->IsPollra);

  // Both ends of the range are accepted, 1 and 10000. The earlier refusals do not block later
  // rewards.
  for (const int amount : {1, PollraMgr::kMaxReward}) {
    Reward(amount);
    EXPECT_EQ(mgr->curReward.amount, amount);
  }
  EXPECT_EQ(rewarded, 2);
}

TEST_F(PollraMgrTest, TheOpenFlagOutlivesARewardedWallButNotAnEmptyOne) {
  Start();
  Ready();
  Opened();
  mgr->IsPollra = true;
  Reward(30);
  Dismissed();
  EXPECT_TRUE(mgr->IsPollra);  // the survey reward window clears it when it closes
  // Does by hand what the reward window does on closing.
  mgr->IsPollra = false;

  Opened();  // the next opening starts without a reward
  mgr->IsPollra = true;
  Dismissed();
  // The reward of 30 belonged to the previous opening. If Opened did not forget it, this dismissal
  // would take the wall for a rewarded one and leave the flag set with no window coming to clear
  // it.
  EXPECT_FALSE(mgr->IsPollra);
  // The closed callback runs on both dismissals, whether or not the flag is kept.
  EXPECT_EQ(closed, 2);
}

TEST_F(PollraMgrTest, AMissingOrMalformedSettingKeepsTheWallOffWithOneLineNamingIt) {
  struct Case {
    std::string token, placement, setting;
  };
  // Dropping the first character leaves 31 digits, one too few.
  const std::string digits31 = std::string(kToken).substr(1);
  // The right length but in capitals, so it is refused for letter case alone.
  const std::string upper = "0123456789ABCDEF0123456789ABCDEF";
  for (const Case& c : {Case{"", kPlacement, "survey.api_token"}, Case{digits31, kPlacement, "survey.api_token"},
                        Case{upper, kPlacement, "survey.api_token"}, Case{kToken, "", "survey.placement"},
                        Case{kToken, upper, "survey.placement"}}) {
    // Every case needs a fresh process because the warning is given only once. The reset also
    // means the backend and the manager have to be made again.
    zrtest::ResetProcessState();
    SurveyWall::Get().SetBackend(std::make_unique<RecordingWall>(&calls));
    calls.clear();
    mgr = engine::GameObject::Create("PollraMgr")->AddComponent<PollraMgr>();
    mgr->androidApi = c.token;
    mgr->survey_Gold = c.placement;
    engine::LogCapture cap;
    Start();
    Start();  // asked again: still one line
    // Even the valid half of a setting pair must not reach the wall.
    EXPECT_TRUE(calls.empty()) << c.setting;
    ASSERT_EQ(cap.Lines().size(), 1u) << c.setting;
    EXPECT_EQ(cap.Count(LogLevel::Warn, "survey wall is off: the setting " + c.setting + " is missing or not valid"),
              1);
    // The line may name the setting but not show its value. Empty values are skipped because
    // find("") matches at position 0 of any text.
    for (const std::string& value : {c.token, c.placement})
      if (!value.empty()) {
        EXPECT_EQ(cap.Lines()[0].text.find(value), std::string::npos);
      }
    EXPECT_FALSE(mgr->IsInit);
  }
}

TEST_F(PollraMgrTest, TheServicesReachTheManagerWhileItLives) {
  GameServices::InstallAll();
  std::vector<std::string> heard;
  // Only two of the callbacks are filled in; the others stay empty and must be skipped when their
  // events arrive.
  IMainWindowServices::SurveyCallbacks cb;
  cb.ready = [&] { heard.push_back("ready"); };
  cb.reward = [&](int amount, const std::string& currency) { heard.push_back(std::to_string(amount) + currency); };
  MainWindowServices::Get().StartSurvey("acc-9", cb);
  // Index 1, since the configure call comes first.
  EXPECT_EQ(calls[1], "user:acc-9");
  EXPECT_FALSE(MainWindowServices::Get().SurveyIsInit());
  Ready();
  EXPECT_TRUE(MainWindowServices::Get().SurveyIsInit());
  MainWindowServices::Get().ShowSurvey();
  EXPECT_EQ(calls.back(), std::string("show:") + kPlacement);
  Opened();  // no opened callback was given
  MainWindowServices::Get().SetPollra(true);
  EXPECT_TRUE(mgr->IsPollra);
  // The flag set through the main window's interface is read back through the offline gate: both
  // reach the one kept in the manager.
  EXPECT_TRUE(OfflineGate::Get().IsPollra());
  Reward(30);
  // The amount and currency arrive together, 30 and "cash" joined as "30cash".
  EXPECT_EQ(heard, (std::vector<std::string>{"ready", "30cash"}));

  // From here mgr points to a destroyed component and must not be used. The services answer false
  // instead of reaching for it, and the wall has lost its backend along with the manager.
  engine::GameObject::DestroyImmediate(mgr->gameObject());
  EXPECT_FALSE(MainWindowServices::Get().SurveyIsInit());
  EXPECT_FALSE(OfflineGate::Get().IsPollra());
  EXPECT_FALSE(SurveyWall::Get().HasBackend());
}

TEST_F(PollraMgrTest, ASecondManagerRemovesItselfAndLeavesTheWallAlone) {
  engine::LogCapture cap;
  auto* second = engine::GameObject::Create("Another")->AddComponent<PollraMgr>();
  EXPECT_EQ(cap.Count(LogLevel::Warn, "has instance destory PollraMgr"), 1);
  // Only marked so far, so the second manager can still be read on this line.
  EXPECT_TRUE(second->gameObject()->pendingDestroy());
  Step();  // the duplicate goes at the end of the frame
  EXPECT_EQ(PollraMgr::Instance(), mgr);
  // Destroying the real manager drops the backend, as the test above shows; destroying a duplicate
  // must not, or the first manager would be left without a wall.
  EXPECT_TRUE(SurveyWall::Get().HasBackend());
  mgr->IsInit = true;  // the services still reach the first manager
  EXPECT_TRUE(GameServices::Instance().SurveyIsInit());
}

}  // namespace
