// Routines: the frame-by-frame semantics of every wait, nesting, stopping, and routines ending with
// their component's object.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;

// Adds no behaviour of its own; it exists to own the routines that the tests start.
class Host : public engine::Component {
  ZR_COMPONENT(CoreTestRoutineHost)
};

// Records the frame on which each step of a routine ran.
struct Trace {
  // Kept in the order the steps ran, which matters when several of them fall in the same frame.
  std::vector<std::pair<std::string, uint64_t>> steps;
  void Mark(std::string what) { steps.emplace_back(std::move(what), Time::frameCount); }
  bool Has(const std::string& what) const {
    for (auto& s : steps)
      if (s.first == what) return true;
    return false;
  }
  // Gives the frame of the first match. A step that never ran gives UINT64_MAX, so comparing it
  // with a real frame number fails instead of passing by accident.
  uint64_t FrameOf(const std::string& what) const {
    for (auto& s : steps)
      if (s.first == what) return s.second;
    return UINT64_MAX;
  }
};

// The routines here hold the Trace by reference across their waits, so it must outlive every
// resumption.
Routine Waits(Trace& t, engine::NextFrame) {
  t.Mark("begin");
  co_await engine::NextFrame{};
  t.Mark("end");
}

Routine WaitsSeconds(Trace& t, double s) {
  t.Mark("begin");
  co_await engine::WaitForSeconds{s};
  t.Mark("end");
}

Routine WaitsRealtime(Trace& t, double s) {
  co_await engine::WaitForSecondsRealtime{s};
  t.Mark("real");
}

// The flag is read right after the wait ends, so it tells from which part of the frame the routine
// was resumed.
Routine WaitsFixed(Trace& t, bool* inFixed) {
  co_await engine::WaitForFixedUpdate{};
  *inFixed = Time::inFixedStep;
  t.Mark("fixed");
}

// tick0 is recorded on starting and one more tick on each frame, so a routine left running for n
// steps has n + 1 entries. The tests below count on this.
Routine Forever(Trace& t) {
  for (int i = 0;; ++i) {
    t.Mark("tick" + std::to_string(i));
    co_await engine::NextFrame{};
  }
}

class RoutineTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    obj = GameObject::Create("Host");
    host = obj->AddComponent<Host>();
  }
  GameObject* obj = nullptr;
  Host* host = nullptr;
  Trace t;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesNextFrame) {
  // The body runs inside StartCoroutine up to its first co_await, so "begin" is there before any
  // frame has passed.
  RoutineHandle h = host->StartCoroutine(Waits(t, {}));
  EXPECT_TRUE(t.Has("begin"));
  EXPECT_FALSE(t.Has("end"));
  EXPECT_FALSE(h.IsDone());
  Step();
  EXPECT_EQ(t.FrameOf("end"), 1u);
  EXPECT_TRUE(h.IsDone());
  // A finished routine also leaves the scheduler rather than staying there as a done entry.
  EXPECT_EQ(eng().scheduler().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsIsDoneAtOnce) {
  // The trace is passed as a parameter because a coroutine keeps its parameters in its own frame,
  // while lambda captures stay in the closure object.
  auto instant = [](Trace& tr) -> Routine {
    tr.Mark("ran");
    co_return;
  };
  RoutineHandle h = host->StartCoroutine(instant(t));
  EXPECT_TRUE(t.Has("ran"));
  EXPECT_TRUE(h.IsDone());
}

// Starts a routine from its first Update.
class Starter : public engine::Component {
  ZR_COMPONENT(CoreTestStarter)
 public:
  Trace* trace = nullptr;
  bool started = false;
  void Update() override {
    // Without the started flag, every Update would start a further routine.
    if (trace && !started) {
      started = true;
      StartCoroutine(Waits(*trace, {}));
    }
  }
};

// The routine begins in the Update of frame 1 and must not be resumed later in that same frame, so
// its NextFrame wait ends on frame 2.
TEST_F(RoutineTest, StartedDuringUpdateResumesOnTheFollowingFrame) {
  obj->AddComponent<Starter>()->trace = &t;
  Step();
  EXPECT_EQ(t.FrameOf("begin"), 1u);
  EXPECT_FALSE(t.Has("end"));
  Step();
  EXPECT_EQ(t.FrameOf("end"), 2u);
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
  host->StartCoroutine(WaitsSeconds(t, 1.0));
  // Three frames of 0.25 s make 0.75 s, still short of the wait. Quarters add up exactly in
  // binary, so the fourth frame reaches exactly 1.0 and the wait ends on equality.
  Step(3, 0.25);
  EXPECT_FALSE(t.Has("end"));
  Step(1, 0.25);  // game time reaches 1.0 on frame 4
  EXPECT_EQ(t.FrameOf("end"), 4u);
}

// Even a wait of zero suspends once; it does not fall straight through.
TEST_F(RoutineTest, WaitForZeroSecondsIsTheNextFrame) {
  host->StartCoroutine(WaitsSeconds(t, 0));
  EXPECT_FALSE(t.Has("end"));
  Step();
  EXPECT_EQ(t.FrameOf("end"), 1u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealtimeOnes) {
  host->StartCoroutine(WaitsSeconds(t, 0.5));
  host->StartCoroutine(WaitsRealtime(t, 0.5));
  Time::timeScale = 0;
  Step(10, 0.25);
  EXPECT_FALSE(t.Has("end"));
  // Real time passes despite the zero scale: two frames of 0.25 s make the 0.5 s.
  EXPECT_EQ(t.FrameOf("real"), 2u);
  EXPECT_DOUBLE_EQ(Time::time, 0.0);
  Time::timeScale = 1;
  Step(2, 0.25);
  // Ten frozen frames add nothing, then two at normal scale supply the 0.5 s, hence frame 12.
  EXPECT_EQ(t.FrameOf("end"), 12u);
}

TEST_F(RoutineTest, TimeScaleTwoHalvesAGameTimeWait) {
  Time::timeScale = 2;
  host->StartCoroutine(WaitsSeconds(t, 1.0));
  // Each 0.25 s frame counts as 0.5 s of game time, so two frames complete the 1.0 s wait.
  Step(2, 0.25);
  EXPECT_EQ(t.FrameOf("end"), 2u);
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesInsideTheNextFixedStep) {
  // The frame number alone could not tell a fixed step from another part of frame 2, so the
  // routine reports this as well.
  bool inFixed = false;
  host->StartCoroutine(WaitsFixed(t, &inFixed));
  Step(1, 0.01);  // no fixed step yet
  EXPECT_FALSE(t.Has("fixed"));
  Step(1, 0.01);  // 0.02 s accumulated: one step
  EXPECT_EQ(t.FrameOf("fixed"), 2u);
  EXPECT_TRUE(inFixed);
}

TEST_F(RoutineTest, WaitForFixedUpdateNeverResumesWhileTimeIsStopped) {
  bool inFixed = false;
  Time::timeScale = 0;
  host->StartCoroutine(WaitsFixed(t, &inFixed));
  // Fixed steps are fed by scaled time, so with a scale of zero none comes due however many frames
  // pass.
  Step(20);
  EXPECT_FALSE(t.Has("fixed"));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  int flag = 0;
  auto r = [](Trace& tr, int& f) -> Routine {
    co_await engine::WaitUntil{[&f] { return f == 1; }};
    tr.Mark("until");
  };
  host->StartCoroutine(r(t, flag));
  Step(3);
  EXPECT_FALSE(t.Has("until"));
  // Setting the flag resumes nothing by itself; the condition is seen to hold on the next frame,
  // number 4.
  flag = 1;
  Step();
  EXPECT_EQ(t.FrameOf("until"), 4u);
}

// ---- nesting ----

Routine Child(Trace& t) {
  t.Mark("child-begin");
  // Two waits keep the parent suspended over more than one frame and give the stopping test a
  // point between them.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  t.Mark("child-end");
}

Routine Parent(Trace& t) {
  t.Mark("parent-begin");
  // Awaiting a Routine starts the child at once, within the parent's own run, and the parent goes
  // on when the child ends.
  co_await Child(t);
  t.Mark("parent-after-child");
  co_await engine::NextFrame{};
  t.Mark("parent-end");
}

// Both routines begin on frame 0. The child's two waits end on frames 1 and 2, the parent goes on
// within frame 2, and its own wait ends on frame 3.
TEST_F(RoutineTest, ParentResumesInTheFrameItsChildEnds) {
  host->StartCoroutine(Parent(t));
  EXPECT_TRUE(t.Has("child-begin"));
  Step(2);
  EXPECT_EQ(t.FrameOf("child-end"), 2u);
  EXPECT_EQ(t.FrameOf("parent-after-child"), 2u);
  Step();
  EXPECT_EQ(t.FrameOf("parent-end"), 3u);
  std::vector<std::string> order;
  for (auto& s : t.steps) order.push_back(s.first);
  // Child end and parent resumption share frame 2, so only the recorded order shows which came
  // first.
  EXPECT_EQ(order,
            (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-after-child", "parent-end"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsItsChild) {
  RoutineHandle h = host->StartCoroutine(Parent(t));
  // Leaves the child between its two waits, so the stop reaches a nested routine that is itself
  // suspended.
  Step();
  host->StopCoroutine(h);
  Step(5);
  EXPECT_FALSE(t.Has("child-end"));
  EXPECT_FALSE(t.Has("parent-after-child"));
  EXPECT_EQ(eng().scheduler().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAHandleOfAnotherComponentsRoutine) {
  Host* other = GameObject::Create("Other")->AddComponent<Host>();
  RoutineHandle inner = other->StartCoroutine(WaitsSeconds(t, 0.5));
  auto waiter = [](Trace& tr, RoutineHandle h) -> Routine {
    co_await h;
    tr.Mark("after");
  };
  host->StartCoroutine(waiter(t, inner));
  Step(2, 0.25);
  // Two frames of 0.25 s end the inner wait, and the waiter goes on in that same frame although
  // another component owns it.
  EXPECT_EQ(t.FrameOf("end"), 2u);
  EXPECT_EQ(t.FrameOf("after"), 2u);
}

TEST_F(RoutineTest, AwaitingAStoppedRoutineGoesOnTheNextFrame) {
  Host* other = GameObject::Create("Other")->AddComponent<Host>();
  RoutineHandle inner = other->StartCoroutine(Forever(t));
  auto waiter = [](Trace& tr, RoutineHandle h) -> Routine {
    co_await h;
    tr.Mark("after");
  };
  host->StartCoroutine(waiter(t, inner));
  Step();
  other->StopCoroutine(inner);
  // Stopping the inner routine does not run the waiter from inside StopCoroutine; it is released
  // on the following frame.
  EXPECT_FALSE(t.Has("after"));
  Step();
  EXPECT_EQ(t.FrameOf("after"), 2u);
}

// ---- stopping ----

TEST_F(RoutineTest, StopsByHandleAndByName) {
  Trace a, b;
  RoutineHandle ha = host->StartCoroutine(Forever(a), "a");
  RoutineHandle hb = host->StartCoroutine(Forever(b), "b");
  EXPECT_EQ(hb.Name(), "b");
  Step();
  host->StopCoroutine(ha);
  // The explicit string_view selects stopping by name rather than by handle.
  host->StopCoroutine(std::string_view("b"));
  EXPECT_TRUE(ha.IsDone());
  EXPECT_TRUE(hb.IsDone());
  Step(3);
  // tick0 on starting and tick1 from the single step; the three later frames add nothing.
  EXPECT_EQ(a.steps.size(), 2u);
  EXPECT_EQ(b.steps.size(), 2u);
  host->StopCoroutine(ha);  // stopping again, or an empty handle, is harmless
  host->StopCoroutine(RoutineHandle{});
  host->StopCoroutine(std::string_view("none"));
}

TEST_F(RoutineTest, StopByNameTouchesOnlyThatComponentsRoutines) {
  // A second Host on the same object, so the test tells ownership by component from ownership by
  // object.
  Host* other = obj->AddComponent<Host>();
  Trace a, b;
  host->StartCoroutine(Forever(a), "loop");
  other->StartCoroutine(Forever(b), "loop");
  host->StopCoroutine(std::string_view("loop"));
  Step(2);
  EXPECT_EQ(a.steps.size(), 1u);
  // The other loop keeps going: tick0 plus one tick for each of the two frames.
  EXPECT_EQ(b.steps.size(), 3u);
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
  auto self = [](Trace& tr, Host* h) -> Routine {
    co_await engine::NextFrame{};
    // The routine is executing at this moment, so the stop can only take effect once it suspends
    // again.
    h->StopCoroutine(std::string_view("me"));
    tr.Mark("after-stop");  // runs on until the next wait, as the engine's routines always have
    co_await engine::NextFrame{};
    tr.Mark("never");
  };
  RoutineHandle h = host->StartCoroutine(self(t, host), "me");
  Step(3);
  EXPECT_TRUE(t.Has("after-stop"));
  EXPECT_FALSE(t.Has("never"));
  EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, StopAllCoroutinesStopsEveryRoutineOfTheComponent) {
  Trace a, b;
  host->StartCoroutine(Forever(a));
  host->StartCoroutine(Forever(b));
  host->StopAllCoroutines();
  Step(2);
  // One tick0 from each routine, recorded on starting, and nothing after the stop.
  EXPECT_EQ(a.steps.size() + b.steps.size(), 2u);
}

// ---- routines end with their object ----

TEST_F(RoutineTest, DeactivatingTheObjectDropsItsRoutines) {
  RoutineHandle h = host->StartCoroutine(WaitsSeconds(t, 2.0));
  // Half of the 2 s wait is used up. The 2 s run after reactivation would be more than enough to
  // finish it, had the routine survived.
  RunFor(1.0);
  obj->SetActive(false);
  EXPECT_TRUE(h.IsDone());
  obj->SetActive(true);  // reactivating does not bring them back
  RunFor(2.0);
  EXPECT_FALSE(t.Has("end"));
}

TEST_F(RoutineTest, DeactivatingAParentDropsTheRoutinesBelow) {
  GameObject* kid = GameObject::Create("Kid", obj);
  Host* kidHost = kid->AddComponent<Host>();
  RoutineHandle h = kidHost->StartCoroutine(Forever(t));
  // Only the parent is switched off, so the drop has to follow the hierarchy down to the child's
  // component.
  obj->SetActive(false);
  EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, DestroyingTheObjectDropsItsRoutinesAtOnce) {
  RoutineHandle h = host->StartCoroutine(Forever(t));
  GameObject::Destroy(obj);
  Step();
  EXPECT_EQ(t.steps.size(), 1u);
  // The handle can still be asked after the owning object was destroyed, and it reports done.
  EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, DestroyingTheComponentDropsItsRoutines) {
  RoutineHandle h = host->StartCoroutine(Forever(t));
  // Destroys just the component while its object stays, which must be enough to end the routine.
  GameObject::Destroy(host);
  Step(2);
  EXPECT_EQ(t.steps.size(), 1u);
  EXPECT_TRUE(h.IsDone());
}

// Unlike deactivating the object, disabling the component leaves its routines alone: tick0 and two
// more ticks make 3.
TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
  host->StartCoroutine(Forever(t));
  host->SetEnabled(false);
  Step(2);
  EXPECT_EQ(t.steps.size(), 3u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  engine::LogCapture cap;
  obj->SetActive(false);
  RoutineHandle h = host->StartCoroutine(Forever(t));
  EXPECT_FALSE(h.Valid());
  EXPECT_TRUE(h.IsDone());
  // Forever(t) creates the coroutine before StartCoroutine can refuse it, so an empty trace also
  // shows that creating a routine does not run its body.
  EXPECT_TRUE(t.steps.empty());
  EXPECT_EQ(
      cap.Count(engine::LogLevel::Warn, "Coroutine couldn't be started because the game object 'Host' is inactive!"),
      1);
}

TEST_F(RoutineTest, EngineLevelRoutineHasNoOwner) {
  // With a null owner the routine is tied to no object, so destroying the fixture's object before
  // the next frame does not end it.
  RoutineHandle h = eng().scheduler().Start(nullptr, Waits(t, {}));
  GameObject::Destroy(obj);
  Step();
  EXPECT_TRUE(t.Has("end"));
  EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, ResetDropsEveryRoutine) {
  host->StartCoroutine(Forever(t));
  eng().scheduler().Start(nullptr, Forever(t));
  // One routine with an owner and one without, since Reset has to clear both kinds.
  EXPECT_EQ(eng().scheduler().Count(), 2u);
  eng().Reset();
  EXPECT_EQ(eng().scheduler().Count(), 0u);
}

}  // namespace
