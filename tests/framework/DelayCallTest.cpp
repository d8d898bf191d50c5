// Delayed calls: InvokeCoroutine waits game time and calls once; DelayCall ties the wait to a
// component, so deactivating or destroying its object first drops the call.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "framework/CoDelegator.h"
#include "framework/EngineExt.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Time;

class Window : public engine::Component {
  ZR_COMPONENT(CoreTestDelayWindow)
};

class DelayCallTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    win = GameObject::Create("Win_CashEntrance")->AddComponent<Window>();
  }
  Window* win = nullptr;
  int calls = 0;
  // Captures the fixture, so each run of the function raises this test's own counter.
  std::function<void()> f = [this] { ++calls; };
};

TEST_F(DelayCallTest, ZeroDelayCallsOnTheNextFrameNotAtOnce) {
  CoDelegator::Coroutine(EngineExt::InvokeCoroutine(f, 0));
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
  Step(5);
  EXPECT_EQ(calls, 1);  // once
}

TEST_F(DelayCallTest, CallsOnceTheDelayOfGameTimeHasPassed) {
  EngineExt::DelayCall(win, f, 2);
  // Seven frames make 1.75 s, short of the delay. The eighth reaches exactly 2.0 s, which is
  // enough: the call does not wait for the delay to be exceeded.
  Step(7, 0.25);
  EXPECT_EQ(calls, 0);
  Step(1, 0.25);  // 2.0 s
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayCallTest, PausedGameTimeHoldsTheCall) {
  EngineExt::DelayCall(win, f, 1);
  Time::timeScale = 0;
  // 25 s of frames pass, but with a time scale of 0 they add nothing to game time.
  Step(100, 0.25);
  EXPECT_EQ(calls, 0);
  Time::timeScale = 1;
  Step(4, 0.25);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayCallTest, DeactivatingTheObjectAfterOneSecondDropsTheCall) {
  EngineExt::DelayCall(win, f, 2);
  RunFor(1.0);
  win->gameObject()->SetActive(false);
  RunFor(3.0);
  // Activating the object again does not revive the wait; the call is lost for good.
  win->gameObject()->SetActive(true);
  RunFor(3.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(DelayCallTest, DestroyingTheObjectFirstDropsTheCall) {
  EngineExt::DelayCall(win, f, 2);
  RunFor(1.0);
  GameObject::Destroy(win->gameObject());
  RunFor(3.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(DelayCallTest, OnAnInactiveOrMissingComponentNothingIsScheduled) {
  win->gameObject()->SetActive(false);
  // The returned handle is invalid, and activating the object later does not make up for the
  // refused call, even with a delay of 0.
  EXPECT_FALSE(EngineExt::DelayCall(win, f, 0).Valid());
  EXPECT_FALSE(EngineExt::DelayCall(nullptr, f, 0).Valid());
  win->gameObject()->SetActive(true);
  Step(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(DelayCallTest, TheHandleStopsTheCall) {
  engine::RoutineHandle h = EngineExt::DelayCall(win, f, 1);
  win->StopCoroutine(h);
  RunFor(2.0);
  EXPECT_EQ(calls, 0);
  EngineExt::DelayCall(win, nullptr, 0);  // an empty function is simply skipped
  // The frame is needed so that the wait ends and the empty function would actually be reached.
  Step();
}

}  // namespace
