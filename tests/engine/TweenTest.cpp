/*
 * Advances tweens frame by frame and checks the values they write, the callbacks they fire and
 * what their handles report afterwards. A tween comes from a DO function on a target or from
 * Tweens::To with a getter and a setter, is set up by chained calls, and then moves only when the
 * engine steps. Sequences place such tweens, callbacks and pauses on one time line and take over
 * their control. Most tests step by tenths of a second and use durations that are multiples of
 * that, so the expected value at each check can be worked out by hand.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/GameFixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Tweens;
using engine::Vec3;

class TweenTest : public zrtest::EngineTest {
 protected:
  GameObject* Make(const char* name = "Box") { return GameObject::Create(name); }
  // Frames of 0.1 s real time.
  void Tenths(int n) { Step(n, 0.1); }
};

TEST_F(TweenTest, EaseCurvesStartAtZeroAndEndAtOne) {
  struct Case {
    Ease ease;
    float mid;
  };
  // The middle value tells the curves apart, as all of them share their ends. At 0.5 InQuad gives
  // 0.5 * 0.5 = 0.25 and OutQuad its mirror 0.75; the cubic pair gives 0.125 and 0.875. The InOut
  // curves are symmetric and pass through 0.5. OutBack is already above 1 there, so a value may
  // overshoot its end on the way.
  const Case cases[] = {{Ease::Linear, 0.5f},     {Ease::InSine, 0.29289f}, {Ease::OutSine, 0.70711f},
                        {Ease::InOutSine, 0.5f},  {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
                        {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f},
                        {Ease::InOutCubic, 0.5f}, {Ease::OutBack, 1.0877f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(engine::EaseValue(c.ease, 0), 0, 1e-5);
    EXPECT_NEAR(engine::EaseValue(c.ease, 1), 1, 1e-5);
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.mid, 1e-3);
  }
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactlyOnTime) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  engine::DOLocalMove(a->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  engine::DOLocalMove(b->transform(), {10, 0, 0}, 1.0f);  // default ease
  Tenths(5);
  // Half the time has passed: the linear move is at 10 * 0.5 = 5, the one with the default OutQuad
  // at 10 * 0.75 = 7.5.
  EXPECT_NEAR(a->transform().localPosition.x, 5.0f, 1e-4);
  EXPECT_NEAR(b->transform().localPosition.x, 7.5f, 1e-4);
  Tenths(5);
  // Compared without a tolerance: at the end the target must hold the end value itself, not a sum
  // of steps that is nearly 10.
  EXPECT_EQ(a->transform().localPosition, (Vec3{10, 0, 0}));
  EXPECT_EQ(b->transform().localPosition, (Vec3{10, 0, 0}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ScaleRotateFadeAndFillReachTheirEnds) {
  GameObject* go = Make();
  auto* group = go->AddComponent<engine::CanvasGroup>();
  auto* image = go->AddComponent<engine::Image>();
  // Starts the fill at 0, so that the 1 at the end can only come from the tween. All five tweens
  // run on one object at the same time and must not push each other out.
  image->SetFillAmount(0);
  engine::DOScale(go->transform(), 2.0f, 0.3f);
  engine::DOLocalRotate(go->transform(), {0, 0, 90}, 0.3f);
  engine::DOFade(*group, 0, 0.3f);
  // The cast hands the image over as its Graphic base, and this fade works on the alpha of its
  // colour; the one above works on the alpha of the group.
  engine::DOFade(static_cast<engine::Graphic&>(*image), 0.5f, 0.3f);
  engine::DOFillAmount(*image, 1, 0.3f);
  Tenths(3);
  EXPECT_EQ(go->transform().localScale, (Vec3{2, 2, 2}));
  EXPECT_EQ(go->transform().localEulerAngles, (Vec3{0, 0, 90}));
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}

TEST_F(TweenTest, GenericFloatTweenRunsThroughGetterAndSetter) {
  float value = 2;
  int sets = 0;
  Tweens::To([&] { return value; },
             [&](float v) {
               value = v;
               ++sets;
             },
             4, 0.2f)
      .SetEase(Ease::Linear);
  Tenths(1);
  EXPECT_NEAR(value, 3, 1e-5);
  Tenths(1);
  EXPECT_FLOAT_EQ(value, 4);
  // One write per frame: creating the tween writes nothing, and reaching the end adds no extra
  // write after the last step.
  EXPECT_EQ(sets, 2);
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTimeTweensButNotRealTimeOnes) {
  GameObject* game = Make("Game");
  GameObject* real = Make("Real");
  auto g = engine::DOScale(game->transform(), 0.0f, 0.3f);
  auto r = engine::DOScale(real->transform(), 0.0f, 0.3f).SetUpdate(true);
  engine::Time::timeScale = 0;
  Tenths(3);
  EXPECT_EQ(game->transform().localScale, Vec3::One());
  EXPECT_EQ(real->transform().localScale, Vec3::Zero());
  // After 0.3 s with the game stopped, the first tween is still waiting with its scale untouched,
  // while the one on real time is over. Its handle can still be asked and reports completion.
  EXPECT_TRUE(g.IsActive());
  EXPECT_TRUE(r.IsComplete());
  engine::Time::timeScale = 1;
  Tenths(3);
  EXPECT_EQ(game->transform().localScale, Vec3::Zero());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheTweenStarts) {
  float value = 0;
  bool started = false;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 0.2f)
      .SetEase(Ease::Linear)
      .SetDelay(0.3f)
      .OnStart([&] { started = true; });
  Tenths(2);
  EXPECT_FALSE(started);
  value = 6;  // changed while the tween waits: it starts from here
  // The delay ends at 0.3 s and the clock now stands at 0.4 s. The 0.1 s beyond the delay already
  // counts for the tween, otherwise the value would still be 6.
  Tenths(2);
  EXPECT_TRUE(started);
  EXPECT_NEAR(value, 8, 1e-4);  // 0.1 s of 0.2 s from 6 to 10
  Tenths(1);
  EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, SetFromOverridesTheGetter) {
  float value = 5;
  // Halfway the value is 0 + 10 * 0.5 = 5. Had the start come from the getter, it would be 5 + 5 *
  // 0.5 = 7.5.
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 0.2f).SetFrom(0).SetEase(Ease::Linear);
  Tenths(1);
  EXPECT_NEAR(value, 5, 1e-4);
}

TEST_F(TweenTest, CompletionKillAndKillWithCompletion) {
  struct Case {
    const char* name;
    int killMode;  // 0: run out, 1: Kill(false) midway, 2: Kill(true) midway
    float endX;
    int completes;
    int kills;
  };
  // After five tenths the linear move is at 5. A plain kill leaves it there and skips OnComplete;
  // a completing kill jumps to 10 and calls it. OnKill comes exactly once in all three cases, also
  // when the tween simply runs out, so clean-up code can rely on it.
  const Case cases[] = {{"runs out", 0, 10, 1, 1}, {"killed", 1, 5, 0, 1}, {"killed completing", 2, 10, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make();
    int completes = 0, kills = 0;
    auto t = engine::DOLocalMove(go->transform(), {10, 0, 0}, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completes; })
                 .OnKill([&] { ++kills; });
    Tenths(5);
    if (c.killMode == 1) t.Kill(false);
    if (c.killMode == 2) t.Kill(true);
    // Together with the first five tenths this makes 1.1 s, past the end of the tween. A killed
    // tween that was still running would reach 10 and be caught.
    Tenths(6);
    EXPECT_NEAR(go->transform().localPosition.x, c.endX, 1e-4);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, c.kills);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // a finished tween ignores further control
    EXPECT_EQ(completes, c.completes);
    GameObject::DestroyImmediate(go);
  }
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweenWithoutCallingBack) {
  GameObject* go = Make();
  auto* group = go->AddComponent<engine::CanvasGroup>();
  int calls = 0;
  auto move = engine::DOLocalMove(go->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  auto fade = engine::DOFade(*group, 0, 1.0f).OnUpdate([&] { ++calls; });
  Tenths(1);
  // The first frame has already called the fade's OnUpdate, so counting starts again from here.
  calls = 0;
  GameObject::Destroy(go);
  Tenths(20);           // the object goes at the end of the first frame; the tweens must not touch it after
  EXPECT_EQ(calls, 1);  // the fade's update in the frame the object still lived
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  // Losing the target is not the same as finishing: the tween is no longer active, but it does not
  // count as complete either. The handles stay usable after their tweens are gone.
  EXPECT_FALSE(move.IsComplete());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AnExtraTargetIsTrackedToo) {
  GameObject* owner = Make("Owner");
  float value = 0;
  int completes = 0;
  // A tween made from a getter and a setter knows no object, so it would run on after its owner is
  // gone. SetTarget ties it to one. Destroyed at 0.2 s, it stops at about 1 - 0.8 * 0.8 = 0.36 and
  // never completes, although 1.2 s pass in all.
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 1.0f).SetTarget(owner).OnComplete([&] {
    ++completes;
  });
  Tenths(2);
  GameObject::DestroyImmediate(owner);
  Tenths(10);
  EXPECT_EQ(completes, 0);
  EXPECT_LT(value, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  engine::DOScale(a->transform(), 0.0f, 1.0f);
  engine::DOLocalMove(a->transform(), {1, 1, 1}, 1.0f);
  engine::DOScale(b->transform(), 0.0f, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // The target is the object even though the tweens were made from its transform. The result is
  // the number of tweens stopped, and true completes them first, so both end values are in place.
  // Asking again finds none, and the tween of the other object runs on.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  EXPECT_EQ(a->transform().localScale, Vec3::Zero());
  EXPECT_EQ(a->transform().localPosition, (Vec3{1, 1, 1}));
  EXPECT_EQ(Tweens::Kill(a), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, SequenceAppendsJoinsAndCallsBackInTimeOrder) {
  GameObject* go = Make();
  std::vector<std::string> log;
  auto seq = Tweens::NewSequence();
  // The move takes 0 to 0.2 s. Join starts the scale together with it, so it ends at 0.4 s, and
  // the appended callback goes behind the longer of the two. The interval extends the whole to 0.6
  // s. InsertCallback names a time on the line, so it comes first although it is added late, and
  // it does not change the duration.
  seq.Append(engine::DOLocalMove(go->transform(), {10, 0, 0}, 0.2f).OnComplete([&] { log.push_back("move"); }))
      .Join(engine::DOScale(go->transform(), 2.0f, 0.4f).OnComplete([&] { log.push_back("scale"); }))
      .AppendCallback([&] { log.push_back("after"); })
      .AppendInterval(0.2f)
      .InsertCallback(0.1f, [&] { log.push_back("at 0.1"); })
      .OnComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 0.6f);
  Tenths(1);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.1"}));
  Tenths(1);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.1", "move"}));
  Tenths(2);
  // The end of the scale and the callback fall on the same moment, 0.4 s; the tween's completion
  // is reported first. The sequence stays active because of the interval behind them.
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.1", "move", "scale", "after"}));
  EXPECT_TRUE(seq.IsActive());
  Tenths(2);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.1", "move", "scale", "after", "done"}));
  EXPECT_EQ(go->transform().localScale, (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, PrependIntervalShiftsEverything) {
  float v = 0;
  auto seq = Tweens::NewSequence();
  // Moves the tween from 0 to 0.3 s, so it runs until 0.4 s. The entry is already in the sequence
  // when the interval is put before it.
  seq.Append(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f)).PrependInterval(0.3f);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
  Tenths(3);
  EXPECT_FLOAT_EQ(v, 0);
  Tenths(1);
  EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(TweenTest, KillingASequenceKillsItsChildrenAndCompletingItCompletesThem) {
  GameObject* go = Make();
  int childCompletes = 0;
  auto seq = Tweens::NewSequence();
  seq.Append(engine::DOLocalMove(go->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++childCompletes; }))
      .Append(engine::DOScale(go->transform(), 3.0f, 1.0f).OnComplete([&] { ++childCompletes; }));
  Tenths(2);
  // At 0.2 s the first child is under way and the second has not begun. Completing the sequence
  // completes both, so even a child that never ran writes its end value and calls back.
  seq.Kill(true);
  EXPECT_EQ(childCompletes, 2);
  EXPECT_EQ(go->transform().localScale, (Vec3{3, 3, 3}));

  auto other = Tweens::NewSequence();
  auto child = engine::DOLocalMove(go->transform(), {5, 0, 0}, 1.0f);
  other.Append(child);
  Tenths(2);
  other.Kill();
  // The child's own handle still refers to the tween after Append. A plain kill of the sequence
  // stops the child where it is, without counting it as complete.
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(child.IsComplete());
}

TEST_F(TweenTest, AStartedSequenceRefusesNewEntries) {
  float v = 0;
  auto seq = Tweens::NewSequence();
  seq.AppendInterval(1.0f);
  Tenths(1);
  engine::LogCapture cap;
  // One frame has passed, so the time line is fixed. The callback is refused with a log entry and
  // is not run at once either: after two more seconds v is still 0.
  seq.AppendCallback([&] { v = 1; });
  EXPECT_EQ(cap.Count("Tween: a sequence cannot take entries once it has started"), 1);
  Tenths(20);
  EXPECT_FLOAT_EQ(v, 0);
}

TEST_F(TweenTest, DelayedCallsRunOnTheirClock) {
  int game = 0, real = 0;
  Tweens::DelayedCall(0.3f, [&] { ++game; });
  // The last argument selects real time. With the game stopped for 0.4 s only this call runs; the
  // other has counted nothing and needs its full 0.3 s once time moves again.
  Tweens::DelayedCall(
      0.3f, [&] { ++real; }, true);
  engine::Time::timeScale = 0;
  Tenths(4);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  engine::Time::timeScale = 1;
  Tenths(3);
  EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, ATweenStartedInsideACallbackCountsFromThatMoment) {
  float v = 0;
  Tweens::DelayedCall(0.1f,
                      [&] { Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 0.2f).SetEase(Ease::Linear); });
  // The call fires in this frame and creates the tween, but the frame's 0.1 s is not charged to
  // it. The next frame brings it to 0.5 and the one after that to 1.
  Tenths(1);
  EXPECT_FLOAT_EQ(v, 0);
  Tenths(1);
  EXPECT_NEAR(v, 0.5f, 1e-4);
  Tenths(1);
  EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstUpdate) {
  GameObject* go = Make();
  int completes = 0;
  engine::DOScale(go->transform(), 4.0f, 0).OnComplete([&] { ++completes; });
  // A frame of no length: no time passes, yet the tween must finish. Its progress cannot come from
  // dividing elapsed time by a duration of zero.
  Step(1, 0);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(go->transform().localScale, (Vec3{4, 4, 4}));
}

TEST_F(TweenTest, TearingTheEngineDownDropsTweensWithoutCallingBack) {
  GameObject* go = Make();
  int calls = 0;
  engine::DOScale(go->transform(), 0.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  Tenths(1);
  // A reset drops the tween silently, without even OnKill, because what a callback refers to may
  // already be gone by then.
  eng().Reset();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(calls, 0);
  // A new runner takes over after the reset.
  GameObject* again = Make();
  engine::DOScale(again->transform(), 0.0f, 0.1f);
  Tenths(1);
  EXPECT_EQ(again->transform().localScale, Vec3::Zero());
}

TEST_F(TweenTest, ACallbackMayKillEveryTweenOfItsTarget) {
  GameObject* go = Make();
  int completes = 0;
  // The callback runs inside the update of the tween it belongs to and kills that tween along with
  // the move. The finishing tween must not complete a second time. The move is stopped without
  // completing, so the count stays at 1 even though 1.2 s would have been enough for it to end.
  engine::DOScale(go->transform(), 0.0f, 0.1f).OnComplete([&] {
    ++completes;
    Tweens::Kill(go);
  });
  engine::DOLocalMove(go->transform(), {3, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  Tenths(12);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
