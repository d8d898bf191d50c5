// The SDK layer's shared pieces on game time: the loading overlay, the message box, the floating
// tip, the countdown text and the delayed appearance, built from their shipped templates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/WindowMgr.h"
#include "sdk/Confirm.h"
#include "sdk/DelayAppear.h"
#include "sdk/FloatTip.h"
#include "sdk/Loading.h"
#include "sdk/TimeCountDownText.h"
#include "support/GameFixture.h"

namespace {

// Opens the windows and components of the SDK layer, moves the engine on by frames with Step and
// RunFor, and checks what is shown at chosen moments and when each piece ends. Windows are opened
// and looked up through the shared window manager, while the countdown and delay tests build their
// own host objects. The time scale is global, so the base fixture sets it to 1 around each test.
// In the loading tests the request callback stores tokens, which a test finishes or leaves open
// while Watch records times relative to openedAt.
constexpr double kFrame = 1.0 / 30.0;

class SdkCommonWindowsTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::timeScale = 1;
  }
  void TearDown() override {
    // A test may end with the clock stopped, even through a failed ASSERT, so the scale is put
    // back here and not in the test bodies.
    engine::Time::timeScale = 1;
    EngineTest::TearDown();
  }
  static Vuxa::WindowMgr& mgr() { return Vuxa::WindowMgr::Instance(); }
  static bool IsOpen(const std::string& name) { return mgr().IsOpen(name); }
  static double Now() { return engine::Time::time; }
};

// ---- Loading ----

class LoadingTest : public SdkCommonWindowsTest {
 protected:
  // A request that only keeps its token; the test decides whether it is ever answered.
  void Request(float maxTime = Vuxa::Loading::kMaxTime, float delayTime = Vuxa::Loading::kDelayTime) {
    // Tokens are kept in the order the requests go out, so tokens[1] belongs to the second call.
    // The last argument runs on a timeout and is counted to show that it happens once.
    mgr().LoadingCall([this](std::shared_ptr<Vuxa::CallEnt> ent) { tokens.push_back(std::move(ent)); }, maxTime,
                      delayTime, [this] { ++timeouts; });
  }
  bool MaskShown() {
    Vuxa::Loading* w = mgr().GetWindow<Vuxa::Loading>();
    return w && w->bgMask.Get() && w->bgMask.Get()->activeInHierarchy();
  }
  // Runs frame by frame until the overlay has closed (or `limit` seconds passed), noting when the
  // mask first showed and when the overlay closed.
  void Watch(double limit) {
    // The limit is measured on the same clock as Now(), so the time scale must be above 0 when
    // this is called. Set openedAt before the request, or both recorded times are wrong.
    const double end = Now() + limit;
    while (Now() < end && IsOpen("Loading")) {
      Step(1, kFrame);
      // Recorded once and kept across calls, so a test can watch, finish a token and watch again
      // without losing the first sighting.
      if (!maskAt && MaskShown()) maskAt = Now() - openedAt;
      if (!IsOpen("Loading")) closedAt = Now() - openedAt;
    }
  }

  std::vector<std::shared_ptr<Vuxa::CallEnt>> tokens;
  int timeouts = 0;
  double openedAt = 0;
  std::optional<double> maskAt, closedAt;
};

TEST_F(LoadingTest, ARequestAnsweredWithinASecondNeverShowsTheMask) {
  openedAt = Now();
  Request();
  ASSERT_EQ(tokens.size(), 1u) << "the request goes out as the overlay opens";
  EXPECT_TRUE(IsOpen("Loading"));
  EXPECT_FALSE(MaskShown());
  // The answer comes after about 0.9 s and the overlay closes on the next frame, still short of
  // the 1 s at which the mask would show. The 20 s run afterwards passes the 11 s mark, where a
  // timer left running would count a timeout.
  Watch(0.9);
  tokens[0]->Finish();
  Watch(1.0);
  EXPECT_FALSE(maskAt);
  ASSERT_TRUE(closedAt);
  EXPECT_LT(*closedAt, 1.0);
  RunFor(20);
  EXPECT_EQ(timeouts, 0);
}

TEST_F(LoadingTest, ARequestNeverAnsweredMasksAtOneSecondAndGivesUpTenSecondsLater) {
  openedAt = Now();
  Request();
  Watch(30);
  ASSERT_TRUE(maskAt);
  ASSERT_TRUE(closedAt);
  // The two waits run one after the other: 1 s until the mask, then 10 s until giving up, 11 s
  // together. Each wait can end up to a frame late, hence one frame of tolerance here and two for
  // the close.
  EXPECT_NEAR(*maskAt, 1.0, kFrame + 1e-3);
  EXPECT_NEAR(*closedAt, 11.0, 2 * kFrame + 1e-3);
  EXPECT_FALSE(MaskShown());
  EXPECT_EQ(timeouts, 1);
  // A late answer changes nothing.
  tokens[0]->Finish();
  // Longer than a full 11 s run, so a wait started again by the late answer would show up as a
  // second timeout.
  RunFor(12);
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(IsOpen("Loading"));
}

TEST_F(LoadingTest, WaitsOnGameTimeSoAStoppedClockHoldsTheOverlay) {
  openedAt = Now();
  Request();
  engine::Time::timeScale = 0;
  // Four seconds is past the 1 s mask delay, so a wait on real time would already have shown the
  // mask.
  Step(120, kFrame);  // four seconds of real time
  EXPECT_TRUE(IsOpen("Loading"));
  EXPECT_FALSE(MaskShown());
  engine::Time::timeScale = 1;
  Watch(30);
  EXPECT_EQ(timeouts, 1);
}

TEST_F(LoadingTest, EachOpeningHasItsOwnToken) {
  Request();
  tokens[0]->Finish();
  Step();
  ASSERT_FALSE(IsOpen("Loading"));
  // The first token is already finished at this point. If the overlay kept it or handed it out
  // again, the second opening would close within the three frames below.
  Request();
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_NE(tokens[0], tokens[1]);
  EXPECT_FALSE(tokens[1]->IsFinished());
  Step(3, kFrame);
  EXPECT_TRUE(IsOpen("Loading")) << "the first opening's finished token does not close the second";
}

TEST_F(LoadingTest, ARequestMadeWhileTheOverlayShowsIsSentAndAwaited) {
  Request();
  RunFor(0.5);
  Request();
  ASSERT_EQ(tokens.size(), 2u);
  // With two requests waiting on one overlay, finishing the first must not close it; it closes on
  // the frame after the last open token is finished.
  tokens[0]->Finish();
  Step(3, kFrame);
  EXPECT_TRUE(IsOpen("Loading"));
  tokens[1]->Finish();
  Step();
  EXPECT_FALSE(IsOpen("Loading"));
}

struct TimeCase {
  const char* name;
  MsgArgs extra;  // the arguments after the request function
  // Both times are seconds since opening. The close is the delay plus the wait: a wait of 3 and a
  // delay of 0.5 give a mask at 0.5 and a close at 3.5.
  double maskAt;
  double closedAt;
};

class LoadingTimesTest : public LoadingTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(LoadingTimesTest, MissingOrUnusableTimesTakeTheDefaults) {
  const TimeCase& c = GetParam();
  MsgArgs args;
  // The function has to be wrapped by CallEnt::Func to be recognised as a request; a plain
  // function of another signature is refused, as a later test shows.
  args.Push(Vuxa::CallEnt::Func([this](std::shared_ptr<Vuxa::CallEnt> ent) { tokens.push_back(std::move(ent)); }));
  for (const MsgValue& v : c.extra) args.Push(v);
  openedAt = Now();
  mgr().OpenWindow("Loading", args);
  ASSERT_EQ(tokens.size(), 1u);
  Watch(40);
  ASSERT_TRUE(maskAt);
  ASSERT_TRUE(closedAt) << "the overlay always lets go of the screen";
  EXPECT_NEAR(*maskAt, c.maskAt, kFrame + 1e-3);
  EXPECT_NEAR(*closedAt, c.closedAt, 2 * kFrame + 1e-3);
}

// The arguments are the wait, then the delay. A delay of 0 is valid and shows the mask on the
// first frame, but a wait of 0, below 0 or without end falls back to 10 s. Integers count as
// numbers, so 4 and 2 close at 6; text does not.
INSTANTIATE_TEST_SUITE_P(
    Parameters, LoadingTimesTest,
    ::testing::Values(TimeCase{"none", {}, 1, 11}, TimeCase{"both_given", MsgArgs::Of(3.0f, 0.5f), 0.5, 3.5},
                      TimeCase{"no_delay", MsgArgs::Of(2.0f, 0.0f), kFrame, 2},
                      TimeCase{"zero_wait", MsgArgs::Of(0.0f, 1.0f), 1, 11},
                      TimeCase{"negative_wait", MsgArgs::Of(-4.0f, 1.0f), 1, 11},
                      TimeCase{"endless_wait", MsgArgs::Of(std::numeric_limits<float>::infinity(), 1.0f), 1, 11},
                      TimeCase{"text_times", MsgArgs::Of("ten", "one"), 1, 11},
                      TimeCase{"int_times", MsgArgs::Of(4, 2), 2, 6}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, WithoutARequestFunctionItDoesNotHoldTheScreen) {
  for (const MsgArgs& args : {MsgArgs(), MsgArgs::Of(std::function<void(int)>([](int) {}), 10.0f, 1.0f),
                              MsgArgs::Of("request", 10.0f, 1.0f)}) {
    // A new capture for each pass keeps the expected count at 1 for each kind of bad argument. The
    // window must already be closed when OpenWindow returns.
    engine::LogCapture cap;
    mgr().OpenWindow("Loading", args);
    EXPECT_FALSE(IsOpen("Loading"));
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Loading: opened without a request function"), 1);
    Step();
  }
}

// ---- Confirm ----

TEST_F(SdkCommonWindowsTest, TheMessageBoxShowsItsTextAndItsButtonClosesIt) {
  mgr().ShowConfirm("Exchange requested");
  auto* box = mgr().GetWindow<Vuxa::Confirm>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->txtTip.Get()->text, "Exchange requested");
  // The open box is reused: the earlier pointer shows the new text and the open list still holds a
  // single name.
  mgr().ShowConfirm("Second message");
  EXPECT_EQ(box->txtTip.Get()->text, "Second message");
  EXPECT_EQ(mgr().openList, std::vector<std::string>{"Confirm"});
  ASSERT_TRUE(box->btnOk.Get()->Click());
  EXPECT_FALSE(IsOpen("Confirm"));
  // An argument that is not text clears the tip instead of leaving the previous message. Reading
  // through the old pointer relies on the closed window being kept for the next opening.
  mgr().OpenWindow("Confirm", MsgArgs::Of(42));
  EXPECT_EQ(box->txtTip.Get()->text, "");
}

// ---- FloatTip ----

class FloatTipTest : public SdkCommonWindowsTest {
 protected:
  Vuxa::FloatTip* Tip() { return mgr().GetWindow<Vuxa::FloatTip>(); }
  engine::Transform& Plate() { return Tip()->bg.Get()->transform(); }
};

TEST_F(FloatTipTest, PopsUpWaitsRisesAndCloses) {
  mgr().ShowFloatTip("Ad is loading");
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(Tip()->txtTip.Get()->text, "Ad is loading");
  EXPECT_FLOAT_EQ(Plate().localPosition.y, 0);
  // The tip's timeline is 0.2 s growing to 1.2, 0.2 s back to 1.0, 1 s of waiting and 1 s of
  // rising to 300. The checks fall at 0.2, 0.4, 1.35, 1.9 and just after 2.4 s.
  RunFor(0.2);
  EXPECT_NEAR(Plate().localScale.x, 1.2f, 1e-3);
  RunFor(0.2);
  EXPECT_NEAR(Plate().localScale.x, 1.0f, 1e-3);
  RunFor(0.95);
  EXPECT_FLOAT_EQ(Plate().localPosition.y, 0) << "it waits a second before rising";
  RunFor(0.55);
  EXPECT_GT(Plate().localPosition.y, 0);
  EXPECT_TRUE(IsOpen("FloatTip"));
  RunFor(0.5 + kFrame);
  EXPECT_NEAR(Plate().localPosition.y, 300, 1e-3);
  EXPECT_FALSE(IsOpen("FloatTip"));
}

TEST_F(FloatTipTest, ASecondTipReplacesTheFirstFromHeightZero) {
  mgr().ShowFloatTip("one");
  // At 1.9 s the first tip is halfway through its rise, so the second one has a height to reset.
  // Its own timeline then starts from zero and ends 2.4 s later, at 4.3 s.
  RunFor(1.9);
  ASSERT_GT(Plate().localPosition.y, 0);
  const float x = Plate().localPosition.x;
  mgr().ShowFloatTip("two");
  EXPECT_EQ(Tip()->txtTip.Get()->text, "two");
  EXPECT_FLOAT_EQ(Plate().localPosition.y, 0);
  EXPECT_FLOAT_EQ(Plate().localPosition.x, x);
  // The first tip's sequence would have closed the window at 2.4 s.
  RunFor(1.0);
  EXPECT_TRUE(IsOpen("FloatTip"));
  EXPECT_FLOAT_EQ(Plate().localPosition.y, 0);
  RunFor(1.4 + kFrame);
  EXPECT_FALSE(IsOpen("FloatTip"));
}

// ---- TimeCountDownText ----

class CountDownTest : public SdkCommonWindowsTest {
 protected:
  void SetUp() override {
    SdkCommonWindowsTest::SetUp();
    host = engine::GameObject::Create("CountDown");
    text = host->AddComponent<engine::Text>();
    count = host->AddComponent<Vuxa::TimeCountDownText>();
  }
  engine::GameObject* host = nullptr;
  engine::Text* text = nullptr;
  Vuxa::TimeCountDownText* count = nullptr;
  int calls = 0;
};

TEST_F(CountDownTest, TwoMinutesFiveAndAHalfShowTwoColonFiveAndEndOnce) {
  count->SetTimer(125.5f, [this] { ++calls; });
  Step(1, kFrame);
  EXPECT_EQ(text->text, "2:5");
  // Leaves about 0.1 s on the timer: the text already reads 0:0 because fractions are cut off, yet
  // the callback must wait for the real end.
  RunFor(125.5 - kFrame - 0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(text->text, "0:0");
  RunFor(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(count->timeDown, 0);
  RunFor(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(CountDownTest, FinishEndsAtOnceAndCallsBackOnce) {
  count->SetTimer(30, [this] { ++calls; });
  RunFor(1);
  count->Finish();
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(count->timeDown, 0);
  RunFor(40);
  EXPECT_EQ(calls, 1);
}

TEST_F(CountDownTest, CountsOnlyOnGameTime) {
  count->SetTimer(10, [this] { ++calls; });
  engine::Time::timeScale = 0;
  Step(600, kFrame);
  EXPECT_FLOAT_EQ(count->timeDown, 10);
  EXPECT_EQ(calls, 0);
}

TEST_F(CountDownTest, TimeTexts) {
  struct Case {
    bool needFormat;
    const char* format;
    float seconds;
    const char* shown;
  };
  // Formatted times drop the fraction, do not pad the seconds and do not carry minutes into hours,
  // so 59.99 gives 0:59 and 3600 gives 60:0. Without a format the seconds are rounded up: 4.2
  // shows 5, while 4.0 stays 4.
  const Case cases[] = {
      {true, "{0}:{1}", 65, "1:5"},    {true, "{0}:{1}", 59.99f, "0:59"},
      {true, "{0}:{1}", 3600, "60:0"}, {true, "{0}m {1}s", 125.5f, "2m 5s"},
      {false, "{0}:{1}", 4.2f, "5"},   {false, "{0}:{1}", 4.0f, "4"},
      {true, "{2}", 10, "{2}"},  // a format that does not format shows as it is
  };
  for (const Case& c : cases) {
    count->needFormat = c.needFormat;
    count->format = c.format;
    EXPECT_EQ(count->TimeText(c.seconds), c.shown) << c.format << " " << c.seconds;
  }
}

TEST_F(CountDownTest, WithoutATextItStillEnds) {
  engine::GameObject* bare = engine::GameObject::Create("Bare");
  auto* c = bare->AddComponent<Vuxa::TimeCountDownText>();
  c->SetTimer(0.5f, [this] { ++calls; });
  RunFor(1);
  EXPECT_EQ(calls, 1);
}

// ---- DelayAppear ----

class DelayAppearTest : public SdkCommonWindowsTest {
 protected:
  Vuxa::DelayAppear* Make(float delay) {
    engine::GameObject* host = engine::GameObject::Create("Delay");
    shown = engine::GameObject::Create("Shown", host);
    auto* d = host->AddComponent<Vuxa::DelayAppear>();
    d->appearObject.Reset(shown);
    // The fields are filled in before a frame has run, so the first frame already works with the
    // test's delay.
    d->delayTime = delay;
    return d;
  }
  engine::GameObject* shown = nullptr;
};

TEST_F(DelayAppearTest, ZeroDelayShowsTheObjectOnTheFirstFrame) {
  Make(0);
  Step(1, kFrame);
  EXPECT_TRUE(shown->activeSelf());
}

TEST_F(DelayAppearTest, HidesUntilTheDelayHasPassedAndResetStartsOver) {
  Vuxa::DelayAppear* d = Make(1.5f);
  Step(1, kFrame);
  EXPECT_FALSE(shown->activeSelf());
  // With the frame before it this makes about 1.33 s, short of the 1.5 s delay; the next 0.3 s
  // passes it. Reset hides the object at once, without a frame, and the same two steps are
  // measured again from there.
  RunFor(1.3);
  EXPECT_FALSE(shown->activeSelf());
  RunFor(0.3);
  EXPECT_TRUE(shown->activeSelf());
  d->Reset();
  EXPECT_FALSE(shown->activeSelf());
  RunFor(1.3);
  EXPECT_FALSE(shown->activeSelf());
  RunFor(0.3);
  EXPECT_TRUE(shown->activeSelf());
}

}  // namespace
