// The survey wall: its event queue (main thread, between frames, in order) and the desktop
// simulator with its survey panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SurveyWall.h"
#include "engine/SurveyWallPanel.h"
#include "engine/SurveyWallSimulator.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/GameFixture.h"

namespace {

using engine::SurveyPlacement;
using engine::SurveyReward;
using engine::SurveyWall;

// Thirty-two characters from 0-9 and a-f, the one shape the key check accepts. The key test makes
// its bad keys out of this one by dropping its first character or adding one, so its length
// matters. The placement differs from it, so an event that carried the token in place of the
// placement id would not match.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
constexpr const char* kPlacement = "fedcba9876543210fedcba9876543210";

// Every event the wall delivered, as "kind:detail", and the frame it came in.
class SurveyWallTest : public zrtest::EngineTest {
 protected:
  // The wall is one shared instance, so it is reset before the listeners go in; otherwise events
  // or listeners left by an earlier test could show up here. The base fixture is set up first and
  // the wall is attached last.
  void SetUp() override {
    EngineTest::SetUp();
    SurveyWall::Get().Reset();
    SurveyWall::Get().SetListeners({
        [this](const SurveyPlacement& p) {
          Note("ready:" + p.id + ":" + std::to_string(p.code) + ":" + (p.hasSurvey ? "1" : "0"));
        },
        [this](const SurveyPlacement& p) { Note("opened:" + p.id); },
        [this](const SurveyPlacement& p) { Note("dismissed:" + p.id); },
        [this](const SurveyReward& r) { Note("reward:" + std::to_string(r.amount) + ":" + r.currency); },
    });
    SurveyWall::Get().Attach();
  }
  // The listeners hold this fixture's address, so they must be gone before the fixture is. The
  // wall is reset while the engine of the base fixture is still up, the reverse of the order in
  // SetUp.
  void TearDown() override {
    SurveyWall::Get().Reset();
    EngineTest::TearDown();
  }
  // Both lists grow together, so events[i] came in frame frames[i]. A test that clears only events
  // breaks that pairing and must not read frames by index afterwards.
  void Note(std::string e) {
    events.push_back(std::move(e));
    frames.push_back(engine::Time::frameCount);
  }
  std::vector<std::string> events;
  std::vector<uint64_t> frames;
};

TEST(SurveyWallKeyTest, ThirtyTwoLowercaseHexDigitsOnly) {
  EXPECT_TRUE(engine::IsSurveyWallKey(kToken));
  EXPECT_TRUE(engine::IsSurveyWallKey(std::string(32, '0')));
  // The empty key, 31 and 33 characters fail on length. The last three have exactly 32 characters,
  // so only a check of each character can refuse them: capitals, a 'g', and a space in place of a
  // digit.
  for (const std::string& bad :
       {std::string(), std::string(kToken).substr(1), std::string(kToken) + "0",
        std::string("0123456789ABCDEF0123456789abcdef"), std::string("0123456789abcdeg0123456789abcdef"),
        std::string("0123456789abcdef 123456789abcdef")})
    EXPECT_FALSE(engine::IsSurveyWallKey(bad)) << bad;
}

TEST_F(SurveyWallTest, EventsWaitForTheNextFrameAndKeepTheirOrder) {
  auto& wall = SurveyWall::Get();
  wall.PostPlacementReady({"p", 0, true});
  wall.PostOpened({"p", 0, true});
  wall.PostReward({30, "cash"});
  wall.PostDismissed({"p", 0, true});
  // Posting only queues: no listener has run, although four events are pending. The step then
  // delivers all four in one frame, in the order they were posted and not grouped by kind.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(wall.Pending(), 4u);
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"ready:p:0:1", "opened:p", "reward:30:cash", "dismissed:p"}));
  EXPECT_EQ(wall.Pending(), 0u);
}

TEST_F(SurveyWallTest, AnEventPostedByAnotherThreadOrDuringDeliveryComesInALaterFrame) {
  auto& wall = SurveyWall::Get();
  std::thread sdk([&] { wall.PostOpened({"bg", 0, true}); });
  // Joining before the step makes the result certain: the event is in the queue by then, and the
  // other thread touches only the queue, never the events list, which the listener fills during
  // the step.
  sdk.join();
  // A listener that answers an event with another one: the answer waits for the next pump.
  auto listeners = SurveyWall::Listeners{};
  listeners.opened = [this, &wall](const SurveyPlacement& p) {
    Note("opened:" + p.id);
    wall.PostDismissed(p);
  };
  listeners.dismissed = [this](const SurveyPlacement& p) { Note("dismissed:" + p.id); };
  wall.SetListeners(listeners);
  Step();
  ASSERT_EQ(events, (std::vector<std::string>{"opened:bg"}));
  Step();
  ASSERT_EQ(events, (std::vector<std::string>{"opened:bg", "dismissed:bg"}));
  // The answer was posted while the first event was being delivered, yet it comes exactly one
  // frame later. A pump that kept going until the queue was empty would deliver both in the same
  // frame, and two listeners answering each other could keep it from ending.
  EXPECT_EQ(frames[1], frames[0] + 1);
}

// This fixture installs no back-end, so each call ends as one error in the log instead of a crash
// or silence.
TEST_F(SurveyWallTest, WithoutABackendCallsAreLoggedAndWithoutListenersEventsAreDropped) {
  auto& wall = SurveyWall::Get();
  engine::LogCapture cap;
  wall.Configure(kToken);
  wall.ShowSurveyWall({"p", 0, true});
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "survey wall back-end is missing, configure is not sent"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "survey wall back-end is missing, showSurveyWall is not sent"), 1);
  // The error names the call but must not carry its argument: no captured line may contain the
  // token.
  for (const auto& line : cap.Lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos);
  wall.ClearListeners();
  wall.PostReward({1, "cash"});
  // The pump counts delivered events, so it returns 0 here, yet the queue is empty afterwards. An
  // event without a listener is not kept for one that is set later.
  EXPECT_EQ(wall.Pump(), 0u);
  EXPECT_EQ(wall.Pending(), 0u);
}

// The simulator behind the wall, with the panel of the shipped assets.
class SurveySimulatorTest : public SurveyWallTest {
 protected:
  // The wall takes ownership of the simulator; the raw pointer is taken before the move, because
  // the unique_ptr is empty after it. The tests use it only to look at the panel and the user
  // identifier.
  void SetUp() override {
    SurveyWallTest::SetUp();
    auto s = std::make_unique<engine::SurveyWallSimulator>();
    sim = s.get();
    SurveyWall::Get().SetBackend(std::move(s));
  }
  // Runs the whole start-up and lets 0.1 s more than the waiting time pass, so the ready event has
  // already been noted when this returns. Tests that care only about later events clear the list
  // first.
  void Ready(const std::string& token = kToken, const std::string& placement = kPlacement) {
    auto& wall = SurveyWall::Get();
    wall.Configure(token);
    wall.SetUserIdentifier("acc-1");
    wall.InitPlacement(placement);
    RunFor(engine::SurveyWallSimulator::kReadySeconds + 0.1);
  }
  // Passes a placement written by hand with code 0 and a survey, so it does not depend on the
  // ready event. If the wall is already open, the result is the panel that was there before.
  engine::SurveyWallPanel* Open() {
    SurveyWall::Get().ShowSurveyWall({kPlacement, 0, true});
    return sim->panel();
  }
  static void AnswerAll(engine::SurveyWallPanel& panel) {
    for (int q = 0; q < panel.QuestionCount(); ++q) ASSERT_TRUE(panel.Choose(q, 0));
  }
  engine::SurveyWallSimulator* sim = nullptr;
};

TEST_F(SurveySimulatorTest, APlacementIsReadyAboutTwoSecondsOfGameTimeLater) {
  auto& wall = SurveyWall::Get();
  wall.Configure(kToken);
  wall.SetUserIdentifier("acc-1");
  wall.InitPlacement(kPlacement);
  EXPECT_EQ(sim->userIdentifier(), "acc-1");
  // Stops 0.1 s short of the deadline. The 30 paused frames add nothing, so the remaining 0.1 s is
  // still owed, and the last 0.2 s covers it with 0.1 s to spare.
  RunFor(engine::SurveyWallSimulator::kReadySeconds - 0.1);
  EXPECT_TRUE(events.empty());
  engine::Time::timeScale = 0;  // a paused game holds it back
  Step(30);
  EXPECT_TRUE(events.empty());
  engine::Time::timeScale = 1;
  RunFor(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{std::string("ready:") + kPlacement + ":0:1"}));
}

TEST_F(SurveySimulatorTest, ABadTokenOrPlacementIsReadyWithCodeMinusOneAndNoSurvey) {
  struct Case {
    std::string token, placement;
  };
  // Three bad tokens with a good placement, then a good token with a bad placement. Each still
  // gets its ready event, so a caller waiting for one is not left hanging; code -1 and the missing
  // survey tell it of the failure.
  for (const Case& c : {Case{"", kPlacement}, Case{std::string(kToken).substr(1), kPlacement},
                        Case{"0123456789ABCDEF0123456789ABCDEF", kPlacement}, Case{kToken, "survey_Gold"}}) {
    events.clear();
    Ready(c.token, c.placement);
    EXPECT_EQ(events, (std::vector<std::string>{"ready:" + c.placement + ":-1:0"})) << c.token;
  }
  events.clear();
  engine::LogCapture cap;
  // Showing a placement without a survey leaves a warning and no panel. No opened event follows
  // either, so no dismissed event should be expected.
  SurveyWall::Get().ShowSurveyWall({kPlacement, -1, false});
  EXPECT_EQ(sim->panel(), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "survey wall: the placement has no survey to show"), 1);
  Step();
  EXPECT_TRUE(events.empty());
}

TEST_F(SurveySimulatorTest, TheSubmittedPanelPaysItsRewardAndDismissesTheWall) {
  Ready();
  events.clear();
  engine::SurveyWallPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->dontDestroyOnLoad());
  ASSERT_GE(panel->QuestionCount(), 2);
  ASSERT_LE(panel->QuestionCount(), 3);
  auto* reward = panel->gameObject()->Find("Card/txtReward")->GetComponent<engine::Text>();
  EXPECT_EQ(reward->text, "Answer all 3 questions and earn $30");
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{std::string("opened:") + kPlacement}));

  // Submit waits for an answer to every question; one answer per question.
  engine::Button* submit = panel->submitButton();
  ASSERT_NE(submit, nullptr);
  EXPECT_FALSE(submit->Click());
  // Answers all but the last question: with three questions, 0 and 1 get option 1 and question 2
  // stays open, which is enough to keep submit locked.
  for (int q = 0; q + 1 < panel->QuestionCount(); ++q) ASSERT_TRUE(panel->Choose(q, 1));
  EXPECT_FALSE(submit->IsInteractable());
  ASSERT_TRUE(panel->Choose(0, 2));
  EXPECT_EQ(panel->Choice(0), 2);
  EXPECT_FALSE(panel->Option(0, 1)->isOn());
  panel->Option(0, 2)->SetIsOn(false);  // a second tap on the chosen option keeps it
  EXPECT_EQ(panel->Choice(0), 2);
  ASSERT_TRUE(panel->Choose(panel->QuestionCount() - 1, 0));
  EXPECT_TRUE(panel->AllAnswered());
  ASSERT_TRUE(submit->Click());
  // The simulator lets go of the panel at once, while the reward and dismissed events wait for the
  // next step. The button is still used on the next line, so the panel's objects have to live
  // until the frame ends; after the step none is left in the scene.
  EXPECT_EQ(sim->panel(), nullptr);
  EXPECT_FALSE(submit->Click());  // the panel is finished: a second submit pays nothing
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{std::string("opened:") + kPlacement, "reward:30:cash",
                                              std::string("dismissed:") + kPlacement}));
  EXPECT_EQ(engine::Engine::Get().scene().FindObjectOfType<engine::SurveyWallPanel>(true), nullptr);
}

TEST_F(SurveySimulatorTest, AClosedPanelOnlyDismissesTheWall) {
  Ready();
  engine::SurveyWallPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Choose(0, 0));
  // Delivers the opened event before the list is cleared, so that only what closing causes
  // remains. One question was answered, and that alone earns no reward.
  Step();
  events.clear();
  ASSERT_TRUE(panel->closeButton()->Click());
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{std::string("dismissed:") + kPlacement}));
  EXPECT_EQ(sim->panel(), nullptr);
}

TEST_F(SurveySimulatorTest, AWallThatIsOpenIsNotOpenedAgain) {
  Ready();
  engine::SurveyWallPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  engine::LogCapture cap;
  EXPECT_EQ(Open(), panel);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "survey wall is already open"), 1);
  // This empties the test's own list, not the wall's queue. The opened event of the first call is
  // still waiting there and comes with the next step; a second one would show that the repeated
  // call had posted too.
  events.clear();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{std::string("opened:") + kPlacement}));  // one opening only
  AnswerAll(*panel);
  ASSERT_TRUE(panel->submitButton()->Click());
  // Closed in this frame: the wall may open again at once.
  ASSERT_NE(Open(), nullptr);
}

}  // namespace
