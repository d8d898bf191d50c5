// Plain singletons, scene-component singletons (the duplicate check and creation on demand) and the
// routine runner that lives on one.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/CoDelegator.h"
#include "framework/ObjectPool.h"
#include "framework/Singleton.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

// The class passes itself to its base, which lets Instance() create and return the derived type.
// The constructor counts its calls so that a second construction would be noticed.
class CounterMgr : public Singleton<CounterMgr> {
 public:
  CounterMgr() { ++constructed; }
  // Belongs to the class and not to the instance, so it keeps counting when an instance is dropped
  // and a new one is made.
  static inline int constructed = 0;
  int value = 0;
};

namespace sdk {
// Has the same short name as the class above but is a different type on the SDK layer's base, so
// it checks that the two do not share an instance.
class CounterMgr : public Vuxa::Singleton<sdk::CounterMgr> {
 public:
  int value = 0;
};
}  // namespace sdk

class SingletonTest : public zrtest::EngineTest {};

TEST_F(SingletonTest, PlainSingletonIsCreatedOnFirstUseAndKept) {
  // Tests that ran earlier in the same process may have raised the count, so it starts again from
  // zero here.
  CounterMgr::constructed = 0;
  // Asking must not create the instance. This also needs the fixture to begin without one left by
  // another test.
  EXPECT_FALSE(CounterMgr::HasInstance());
  CounterMgr& a = CounterMgr::Instance();
  a.value = 5;
  EXPECT_TRUE(CounterMgr::HasInstance());
  EXPECT_EQ(&CounterMgr::Instance(), &a);
  EXPECT_EQ(CounterMgr::Instance().value, 5);
  EXPECT_EQ(CounterMgr::constructed, 1);
  sdk::CounterMgr::Instance().value = 9;  // a twin keeps its own instance
  EXPECT_EQ(CounterMgr::Instance().value, 5);
}

TEST_F(SingletonTest, FreshProcessStateStartsFromNewInstances) {
  CounterMgr::Instance().value = 3;
  zrtest::ResetProcessState();
  EXPECT_FALSE(CounterMgr::HasInstance());
  // 0 and not 3: the instance is a new one. References taken before the reset must not be used
  // afterwards, so Instance() is called again.
  EXPECT_EQ(CounterMgr::Instance().value, 0);
}

TEST_F(SingletonTest, InstanceCreatesAnObjectNamedAfterTheClass) {
  EXPECT_FALSE(CoDelegator::HasInstance());
  CoDelegator* d = CoDelegator::Instance();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->gameObject()->name, "CoDelegator");
  EXPECT_EQ(d->gameObject()->components().size(), 1u);
  EXPECT_EQ(eng().scene().FindRoot("CoDelegator"), d->gameObject());
  EXPECT_EQ(CoDelegator::Instance(), d);
  EXPECT_TRUE(d->gameObject()->dontDestroyOnLoad());  // the routine runner is persistent

  Vuxa::CoDelegator* v = Vuxa::CoDelegator::Instance();  // the SDK layer's twin: its own object
  // The two runners are separate types, so their addresses are compared through their common base,
  // Component.
  EXPECT_NE(static_cast<engine::Component*>(v), static_cast<engine::Component*>(d));
  EXPECT_EQ(v->gameObject()->name, "CoDelegator");
  EXPECT_NE(v->gameObject(), d->gameObject());
}

// A component found in the scene is used where it is, on an object of any name, here "Launch".
// Only when there is none does Instance() make an object called "CoDelegator".
TEST_F(SingletonTest, InstanceAdoptsAComponentAlreadyInTheScene) {
  GameObject* holder = GameObject::Create("Launch");
  auto* d = holder->AddComponent<CoDelegator>();
  EXPECT_EQ(CoDelegator::Instance(), d);
  EXPECT_EQ(eng().scene().FindRoot("CoDelegator"), nullptr);
}

// The first component added wins. The later one logs the warning, and its whole object goes with
// it once a frame has run.
TEST_F(SingletonTest, TwoObjectsWithTheComponentLeaveOneAndOneWarning) {
  engine::LogCapture cap;
  GameObject* first = GameObject::Create("First");
  GameObject* second = GameObject::Create("Second");
  auto* a = first->AddComponent<CoDelegator>();
  second->AddComponent<CoDelegator>();
  Step();
  // The text is matched exactly as it is logged, spelling included.
  EXPECT_EQ(cap.Count(LogLevel::Warn, "has instance destory CoDelegator"), 1);
  EXPECT_EQ(eng().scene().FindRoot("Second"), nullptr);  // the duplicate went with its object
  EXPECT_EQ(eng().scene().FindRoot("First"), first);
  EXPECT_EQ(CoDelegator::Instance(), a);
  std::vector<CoDelegator*> all;
  for (auto& r : eng().scene().roots()) r->GetComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(SingletonTest, DuplicatesInOneTemplateLeaveTheFirst) {
  engine::LogCapture cap;
  auto t = engine::Template::FromText(R"({"roots": [
      {"name": "A", "components": [ {"type": "CoDelegator"} ]},
      {"name": "B", "components": [ {"type": "CoDelegator"} ]} ]})",
                                      "scene");
  // Both roots are created before the duplicate is removed, so the count is 2; B disappears during
  // the Step that follows.
  ASSERT_EQ(t->InstantiateRoots(), 2);
  Step();
  EXPECT_EQ(cap.Count(LogLevel::Warn, "has instance destory CoDelegator"), 1);
  EXPECT_EQ(CoDelegator::Instance()->gameObject()->name, "A");
  EXPECT_EQ(eng().scene().FindRoot("B"), nullptr);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedANewOneIsMade) {
  CoDelegator* d = CoDelegator::Instance();
  GameObject::Destroy(d->gameObject());
  // Called before a frame has run, while d is still in memory. The Step afterwards checks that
  // removing d does not take the new instance with it.
  CoDelegator* next = CoDelegator::Instance();  // the doomed one no longer counts
  EXPECT_NE(next, d);
  Step();
  EXPECT_EQ(CoDelegator::Instance(), next);
}

// Differs from the routine runner in one point: the second pool's object is removed as well, but
// without a warning.
TEST_F(SingletonTest, APoolKeepsItsOwnInstanceAndDropsASecondSilently) {
  engine::LogCapture cap;
  auto* p1 = GameObject::Create("Pool1")->AddComponent<ObjectPool>();
  GameObject::Create("Pool2")->AddComponent<ObjectPool>();
  Step();
  EXPECT_EQ(ObjectPool::Instance.Get(), p1);
  EXPECT_EQ(eng().scene().FindRoot("Pool2"), nullptr);
  EXPECT_FALSE(cap.Contains("has instance destory"));
  EXPECT_TRUE(p1->gameObject()->dontDestroyOnLoad());
}

// ---- the routine runner ----

engine::Routine Ticker(int& ticks) {
  // Counts once when the routine starts and once for each frame after that, and never ends by
  // itself. The routine keeps a reference to the caller's variable, which must therefore outlive
  // the last time it is resumed.
  while (true) {
    ++ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(SingletonTest, CoDelegatorRunsAndStopsRoutinesByHandleAndName) {
  int a = 0, b = 0;
  engine::RoutineHandle h = CoDelegator::Coroutine(Ticker(a));
  CoDelegator::Coroutine(Ticker(b), "ticker");
  Step(2);
  // One tick at the start plus one for each of two frames gives 3.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  CoDelegator::StopCoroutineEx(h);
  // Spelled out as a string_view so that the call stops by name; the line above stops by handle.
  CoDelegator::StopCoroutineEx(std::string_view("ticker"));
  Step(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
}

TEST_F(SingletonTest, CoDelegatorRoutinesSurviveASceneChange) {
  int a = 0;
  CoDelegator::Coroutine(Ticker(a));
  GameObject::Create("SceneStuff");
  eng().LoadScene("scenes/does-not-exist");  // drops every object not kept, then finds nothing
  Step(2);
  // One tick at the start and two from Step: the scene change neither stopped the routine nor
  // started it again.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(eng().scene().FindRoot("SceneStuff"), nullptr);
}

// A name is known only to the runner it was given to. Both routines are called "t", yet stopping
// it on the SDK's runner leaves the game's going: a counts its start and one frame, b only its
// start.
TEST_F(SingletonTest, TwinRunnersAreIndependent) {
  int a = 0, b = 0;
  CoDelegator::Coroutine(Ticker(a), "t");
  Vuxa::CoDelegator::Coroutine(Ticker(b), "t");
  Vuxa::CoDelegator::StopCoroutineEx(std::string_view("t"));
  Step();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

}  // namespace
