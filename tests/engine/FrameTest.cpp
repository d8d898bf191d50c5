// The frame loop: fixed steps of 0.02 s of scaled game time, time scale, the stall guard, the
// order of the stages, and application events.
#include <gtest/gtest.h>

#include "CoreProbe.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "support/GameFixture.h"

namespace {

using coretest::JournalScope;
using coretest::LifecycleProbe;
using engine::FrameStage;
using engine::GameObject;
using engine::Time;

class FrameTest : public zrtest::EngineTest {};

// The expected count is frames * frameSeconds * timeScale / 0.02. For 30 frames of 1/30 s at scale
// 0.5 that is 0.5 s of game time, or 25 steps.
TEST_F(FrameTest, FiftyFixedStepsPerSecondOfGameTime) {
  struct Case {
    float timeScale;
    int frames;
    double frameSeconds;
    uint64_t steps;
  };
  const Case cases[] = {
      {1, 30, 1.0 / 30, 50},                           // one second of real time
      {1, 60, 1.0 / 60, 50},                           // frame rate does not matter
      {1, 7, 1.0 / 7, 50},                             // frames that do not divide the step
      {2, 30, 1.0 / 30, 100},                          // time scale 2 doubles them
      {0.5f, 30, 1.0 / 30, 25}, {0, 30, 1.0 / 30, 0},  // time scale 0 stops them
  };
  for (const auto& k : cases) {
    // Reset takes the step count back to 0 for each case. It has to come before the time scale is
    // set, because it also puts the scale back to 1.
    eng().Reset();
    auto* p = GameObject::Create("Obj")->AddComponent<LifecycleProbe>("p");
    Time::timeScale = k.timeScale;
    Step(k.frames, k.frameSeconds);
    EXPECT_EQ(Time::fixedStepCount, k.steps) << "scale " << k.timeScale << ", " << k.frames << " frames";
    EXPECT_EQ(static_cast<uint64_t>(p->fixedUpdates), k.steps);
    // Update follows frames and not game time, so it still runs 30 times at time scale 0.
    EXPECT_EQ(p->updates, k.frames);
  }
}

TEST_F(FrameTest, StepsStayExactOverALongRun) {
  // One hour is 216000 frames of 1/60 s and 3600 / 0.02 = 180000 steps. The count is compared
  // exactly, so rounding errors that pile up over the run until a step is lost or gained would
  // show.
  RunFor(3600.0, 1.0 / 60);
  EXPECT_EQ(Time::fixedStepCount, 180000u);
  EXPECT_NEAR(Time::fixedTime, 3600.0, 1e-6);
  EXPECT_NEAR(Time::time, 3600.0, 1e-6);
}

TEST_F(FrameTest, DeltaTimeIsTheStepInsideAFixedStep) {
  std::vector<float> seen;
  eng().AddSystem(FrameStage::FixedStep, [&] { seen.push_back(Time::deltaTime); });
  // A frame of 0.05 s holds two whole steps (0.04 s) and leaves 0.01 s over. deltaTime reads 0.02
  // inside the steps and is back at the frame's 0.05 afterwards.
  Step(1, 0.05);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0], 0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
}

TEST_F(FrameTest, ALongStallIsCappedAtAThirdOfASecond) {
  // The stall passes as 1/3 s of game time: 0.3333 / 0.02 = 16.67, so 16 whole steps run. The
  // real-time values keep the full 10 s.
  Step(1, 10.0);
  EXPECT_EQ(Time::fixedStepCount, 16u);  // 1/3 s of steps, not 500
  EXPECT_NEAR(Time::time, 1.0 / 3, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup, 10.0, 1e-9);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 10.0f);
}

TEST_F(FrameTest, RunForAdvancesGameTimeUnderAnyTimeScale) {
  Time::timeScale = 2;
  // RunFor counts game seconds, so at scale 2 one of them takes half a second of real time.
  RunFor(1.0);
  EXPECT_NEAR(Time::time, 1.0, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup, 0.5, 1e-6);
}

TEST_F(FrameTest, StagesRunInFrameOrder) {
  JournalScope j;
  GameObject::Create("Obj")->AddComponent<LifecycleProbe>("p");
  for (auto [stage, name] : {std::pair{FrameStage::Input, "Input"},
                             {FrameStage::PreUpdate, "PreUpdate"},
                             {FrameStage::FixedStep, "FixedStep"},
                             {FrameStage::PostUpdate, "PostUpdate"},
                             {FrameStage::Render, "Render"},
                             {FrameStage::EndOfFrame, "EndOfFrame"}})
    eng().AddSystem(stage, [&j, n = std::string(name)] { j.lines.push_back("sys:" + n); });
  // Adding the probe to an active object has already written Awake and OnEnable; they are dropped
  // so that the journal holds just the frame below.
  j.Clear();
  // A frame of 0.02 s holds exactly one fixed step, so each stage appears once and Start comes
  // ahead of FixedUpdate.
  Step(1, 0.02);
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"sys:Input", "sys:PreUpdate", "p:Start", "p:FixedUpdate", "sys:FixedStep",
                                      "p:Update", "sys:PostUpdate", "p:LateUpdate", "sys:Render", "sys:EndOfFrame"}));
}

TEST_F(FrameTest, ASystemCanRemoveItself) {
  int calls = 0;
  int id = 0;
  // id is captured by reference because AddSystem returns it only after the lambda is made. A
  // captured copy would still be 0 when the frame runs.
  id = eng().AddSystem(FrameStage::PreUpdate, [&] {
    ++calls;
    eng().RemoveSystem(id);
  });
  Step(3);
  EXPECT_EQ(calls, 1);
}

// A system that adds many others (the list grows under it) and removes itself still runs to its end
// with what it holds; the ones it added wait for the next frame's stage.
TEST_F(FrameTest, ASystemRunsToItsEndWhileTheListChangesUnderIt) {
  std::vector<std::string> seen;
  int id = 0;
  // The name is captured by value, so it lives inside the callable itself. Reading it after the 40
  // additions and the removal shows that the running callable outlasts both.
  id = eng().AddSystem(FrameStage::PreUpdate, [&, name = std::string("the first system's own name")] {
    for (int i = 0; i < 40; ++i)
      eng().AddSystem(FrameStage::PreUpdate, [&seen, i] { seen.push_back(std::to_string(i)); });
    eng().RemoveSystem(id);
    seen.push_back(name);
  });
  Step(1);
  EXPECT_EQ(seen, std::vector<std::string>{"the first system's own name"});
  seen.clear();
  Step(1);
  // The added systems run in the order they were added, and the first system's name is absent
  // because it was removed.
  ASSERT_EQ(seen.size(), 40u);
  EXPECT_EQ(seen.front(), "0");
  EXPECT_EQ(seen.back(), "39");
}

class AppProbe : public engine::Component {
  ZR_COMPONENT(CoreTestAppProbe)
 public:
  // The callbacks write through this pointer without a null check, so a test sets it before it
  // raises an event.
  std::vector<std::string>* out = nullptr;
  void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { out->push_back("quit"); }
};

TEST_F(FrameTest, AppEventsReachComponentsFirstThenListeners) {
  std::vector<std::string> seen;
  GameObject::Create("A")->AddComponent<AppProbe>()->out = &seen;
  GameObject* off = GameObject::Create("Off");
  off->AddComponent<AppProbe>()->out = &seen;
  off->SetActive(false);  // inactive objects hear nothing
  // Background and Return both give "L"; Quit alone is told apart.
  eng().AddAppListener([&](engine::AppEvent e) { seen.push_back(e == engine::AppEvent::Quit ? "L-quit" : "L"); });
  eng().RaiseAppEvent(engine::AppEvent::Background);
  eng().RaiseAppEvent(engine::AppEvent::Return);
  eng().RaiseAppEvent(engine::AppEvent::Quit);
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "L", "resume", "L", "quit", "L-quit"}));
}

TEST_F(FrameTest, InTheBackgroundFramesPassOnlyRealTime) {
  GameObject::Create("Obj")->AddComponent<LifecycleProbe>("p");
  Step(3);
  const auto frames = Time::frameCount;
  const auto steps = Time::fixedStepCount;
  const double gameTime = Time::time;
  const double realTime = Time::realtimeSinceStartup;
  eng().RaiseAppEvent(engine::AppEvent::Background);
  {
    // The journal is opened only now, so the calls of the first three frames are not in it:
    // without a journal the probe writes nothing.
    JournalScope j;
    // Step's default frame is 1/30 s, so these 30 frames make up the whole 1.0 s of real time
    // checked below, and RunFor adds none.
    Step(30);
    RunFor(10);  // returns instead of waiting for game time that does not come
    EXPECT_TRUE(j.Of("p").empty());
  }
  EXPECT_EQ(Time::frameCount, frames);
  EXPECT_EQ(Time::fixedStepCount, steps);
  EXPECT_EQ(Time::time, gameTime);
  EXPECT_NEAR(Time::realtimeSinceStartup, realTime + 1.0, 1e-9);
  eng().RaiseAppEvent(engine::AppEvent::Return);
  Step(30);
  EXPECT_NEAR(Time::time, gameTime + 1.0, 1e-9);
  // One second of game time gives exactly 50 steps, so the time spent in the background is not
  // caught up on return.
  EXPECT_EQ(Time::fixedStepCount, steps + 50);
  eng().RaiseAppEvent(engine::AppEvent::Background);
  eng().Reset();  // a new start is in the foreground
  EXPECT_FALSE(eng().inBackground());
}

TEST_F(FrameTest, ResetRestoresTime) {
  // Five frames of 1/30 s at scale 3 are 0.5 s of game time, so the values checked below have all
  // left their starting state before Reset.
  Time::timeScale = 3;
  Step(5);
  eng().Reset();
  EXPECT_EQ(Time::frameCount, 0u);
  EXPECT_EQ(Time::fixedStepCount, 0u);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Time::time, 0.0);
}

}  // namespace
