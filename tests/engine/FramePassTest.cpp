// The frame passes: who gets FixedUpdate, Update and LateUpdate, and that a change made by a
// callback (an activation, a re-parenting, a destruction) reaches objects deep below at once, in the
// same pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreProbe.h"
#include "engine/Engine.h"
#include "support/GameFixture.h"

namespace {

using coretest::JournalScope;
using coretest::LifecycleProbe;
using engine::GameObject;
using Lines = std::vector<std::string>;

class FramePassTest : public zrtest::EngineTest {};

// Runs a piece of code from its Update (every frame while `act` is set).
class Actor : public engine::Component {
  ZR_COMPONENT(CoreTestActor)
 public:
  std::function<void()> act;
  void Update() override {
    if (act) act();
  }
};

// A tree Root/Mid/Leaf with a probe on Leaf, an inactive Parking object, and an actor made before
// them all, so that it runs first in every pass.
struct Tree {
  Actor* actor = GameObject::Create("Actor")->AddComponent<Actor>();
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root);
  GameObject* leaf = GameObject::Create("Leaf", mid);
  GameObject* parking = GameObject::Create("Parking");
  LifecycleProbe* probe = leaf->AddComponent<LifecycleProbe>("leaf");
  Tree() { parking->SetActive(false); }
};

TEST_F(FramePassTest, AChangeAboveStopsTheLeafInTheSamePass) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
  };
  const Case cases[] = {
      {"the root deactivated", [](Tree& t) { t.root->SetActive(false); }},
      {"the middle deactivated", [](Tree& t) { t.mid->SetActive(false); }},
      {"the middle moved under an inactive object", [](Tree& t) { t.mid->SetParent(t.parking); }},
      {"the leaf's parent deactivated after the leaf was asked about",
       [](Tree& t) {
         (void)t.leaf->liveInHierarchy();
         t.mid->SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().Reset();
    Tree t;
    Step(2, 0.01);  // started, cached as live
    const int before = t.probe->updates;
    ASSERT_EQ(before, 2);
    t.actor->act = [&] {
      c.change(t);
      t.actor->act = nullptr;
    };
    Step(1, 0.01);
    EXPECT_EQ(t.probe->updates, before);
    EXPECT_FALSE(t.leaf->activeInHierarchy());
  }
}

TEST_F(FramePassTest, AChangeAboveRestartsTheLeafInTheSamePass) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> stop, restart;
  };
  const Case cases[] = {
      {"the root", [](Tree& t) { t.root->SetActive(false); }, [](Tree& t) { t.root->SetActive(true); }},
      {"the middle", [](Tree& t) { t.mid->SetActive(false); }, [](Tree& t) { t.mid->SetActive(true); }},
      {"a parking place", [](Tree& t) { t.mid->SetParent(t.parking); }, [](Tree& t) { t.mid->SetParent(t.root); }},
      {"the parking place itself", [](Tree& t) { t.root->SetParent(t.parking); },
       [](Tree& t) { t.parking->SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().Reset();
    Tree t;
    Step(1, 0.01);
    c.stop(t);
    Step(1, 0.01);
    const int stopped = t.probe->updates;
    EXPECT_EQ(stopped, 1);
    t.actor->act = [&] {
      c.restart(t);
      t.actor->act = nullptr;
    };
    Step(1, 0.01);
    EXPECT_EQ(t.probe->updates, stopped + 1);  // the actor ran first: the leaf is live again this pass
  }
}

TEST_F(FramePassTest, ADestroyedRootTakesItsLeafOutOfThePassAtOnce) {
  JournalScope j;
  Tree t;
  Step(1, 0.01);
  j.Clear();
  t.actor->act = [&] {
    GameObject::Destroy(t.root);
    t.actor->act = nullptr;
  };
  Step(1, 0.005);  // no fixed step in this frame
  EXPECT_EQ(j.Of("leaf"), (Lines{"OnDisable", "OnDestroy"}));
}

// A change made by a component late in the pass to one before it (which leaves or joins the pass
// behind the walk) neither skips nor repeats anything after it.
TEST_F(FramePassTest, ChangesBehindTheWalkKeepItsPlace) {
  struct Case {
    const char* what;
    bool earlyStartsDisabled;
    std::function<void(LifecycleProbe* early)> change;
    Lines earlySees;
  };
  const Case cases[] = {
      {"an earlier component disabled", false, [](LifecycleProbe* e) { e->SetEnabled(false); },
       {"Update", "OnDisable"}},
      // Enabled behind the walk: no Update this frame, and no LateUpdate before its Start.
      {"an earlier component enabled again", true, [](LifecycleProbe* e) { e->SetEnabled(true); }, {"OnEnable"}},
      {"an earlier object deactivated", false, [](LifecycleProbe* e) { e->gameObject()->SetActive(false); },
       {"Update", "OnDisable"}},
      {"an earlier object destroyed at once", false,
       [](LifecycleProbe* e) { GameObject::DestroyImmediate(e->gameObject()); }, {"Update", "OnDisable", "OnDestroy"}},
      {"a component added to an earlier object", false,
       [](LifecycleProbe* e) { e->gameObject()->AddComponent<LifecycleProbe>("new"); }, {"Update", "LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().Reset();
    JournalScope j;
    auto* early = GameObject::Create("Early")->AddComponent<LifecycleProbe>("early");
    auto* actor = GameObject::Create("Actor")->AddComponent<Actor>();
    GameObject::Create("After")->AddComponent<LifecycleProbe>("after");
    if (c.earlyStartsDisabled) early->SetEnabled(false);
    int actorRuns = 0;
    bool armed = false;
    actor->act = [&] {
      ++actorRuns;
      if (armed) c.change(early);
      armed = false;
    };
    Step(1, 0.005);  // all started; no fixed step in these frames
    j.Clear();
    actorRuns = 0;
    armed = true;
    Step(1, 0.005);
    EXPECT_EQ(actorRuns, 1);
    EXPECT_EQ(j.Of("after"), (Lines{"Update", "LateUpdate"}));
    EXPECT_EQ(j.Of("early"), c.earlySees);
    if (!j.Of("new").empty()) {
      EXPECT_EQ(j.Of("new"), (Lines{"Awake", "OnEnable"}));  // made during the walk: starts next frame
    }
  }
}

// Only the callbacks its class has.
class LateOnly : public engine::Component {
  ZR_COMPONENT(CoreTestLateOnly)
 public:
  std::vector<std::string>* seen = nullptr;
  void Start() override { seen->push_back("Start"); }
  void LateUpdate() override { seen->push_back("LateUpdate"); }
};

class FixedOnly : public engine::Component {
  ZR_COMPONENT(CoreTestFixedOnly)
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

// A probe subclass with no type name of its own: it keeps every pass, so its own Update runs.
class QuietProbe : public coretest::ValueProbe {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(FramePassTest, EachClassGetsTheCallbacksItHas) {
  Lines seen;
  auto* late = GameObject::Create("Late")->AddComponent<LateOnly>();
  late->seen = &seen;
  auto* fixed = GameObject::Create("Fixed")->AddComponent<FixedOnly>();
  auto* quiet = GameObject::Create("Quiet")->AddComponent<QuietProbe>();
  auto* probe = GameObject::Create("Probe")->AddComponent<LifecycleProbe>("p");
  Step(1, 0.01);  // no fixed step yet: Start comes in the update pass, LateUpdate the same frame
  EXPECT_EQ(seen, (Lines{"Start", "LateUpdate"}));
  Step(5, 0.02);
  EXPECT_EQ(fixed->steps, 5);
  EXPECT_EQ(probe->fixedUpdates, 5);
  EXPECT_EQ(quiet->updates, 6);
  EXPECT_EQ(seen.size(), 7u);

  // Activity changes leave each pass its components.
  for (GameObject* go : {late->gameObject(), fixed->gameObject(), quiet->gameObject()}) go->SetActive(false);
  Step(2, 0.02);
  for (GameObject* go : {late->gameObject(), fixed->gameObject(), quiet->gameObject()}) go->SetActive(true);
  Step(1, 0.02);
  EXPECT_EQ(fixed->steps, 6);
  EXPECT_EQ(quiet->updates, 7);
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(probe->updates, 9);
}

TEST_F(FramePassTest, AComponentStartedByAFixedStepLeavesThePassesItLacks) {
  Lines seen;
  auto* late = GameObject::Create("Late")->AddComponent<LateOnly>();
  late->seen = &seen;
  Step(1, 0.02);  // a fixed step first: Start comes there
  EXPECT_EQ(seen, (Lines{"Start", "LateUpdate"}));
  GameObject::Destroy(late->gameObject());
  Step(1, 0.02);  // its slots are emptied and the lists close up without it
  EXPECT_EQ(seen.size(), 2u);
  auto* again = GameObject::Create("Again")->AddComponent<LateOnly>();
  again->seen = &seen;
  Step(1, 0.02);
  EXPECT_EQ(seen, (Lines{"Start", "LateUpdate", "Start", "LateUpdate"}));
}

}  // namespace
