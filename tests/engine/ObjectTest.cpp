// Scene objects: child lookup, activation, the lifecycle order, deferred destruction, weak handles,
// re-parenting, copying and keeping objects across scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreProbe.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "support/GameFixture.h"

namespace {

using coretest::JournalScope;
using coretest::LifecycleProbe;
using coretest::ValueProbe;
using engine::GameObject;
using engine::Vec3;
using engine::Weak;
using Lines = std::vector<std::string>;

class ObjectTest : public zrtest::EngineTest {};

// ---- child lookup ----

TEST_F(ObjectTest, FindsChildrenBySlashPath) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", a);
  GameObject* c = GameObject::Create("C", b);

  struct Case {
    const char* path;
    GameObject* want;
  };
  // Empty parts of a path are skipped: "A//B" finds b, "A/B/C/" finds c, and "" stays at the root.
  // Each name is matched among direct children only, with case counting, so "B" and "a" find
  // nothing.
  const Case cases[] = {
      {"A", a},      {"A/B", b},     {"A/B/C", c},     {"A//B", b},        {"", root},
      {"A/B/C/", c}, {"B", nullptr}, {"A/C", nullptr}, {"A/B/X", nullptr}, {"a", nullptr},
  };
  for (const auto& k : cases) EXPECT_EQ(root->Find(k.path), k.want) << "path '" << k.path << "'";
  EXPECT_EQ(root->transform().Find("A/B"), &b->transform());
  // The scene's Find takes the name of a root as the first part, while an object's own Find starts
  // below that object.
  EXPECT_EQ(eng().scene().Find("Root/A/B/C"), c);
  EXPECT_EQ(eng().scene().Find("Root"), root);
  EXPECT_EQ(eng().scene().Find("Nope/A"), nullptr);
}

TEST_F(ObjectTest, LookupSkipsAChildMarkedForDestruction) {
  GameObject* root = GameObject::Create("Root");
  GameObject* old = GameObject::Create("Slot", root);
  // Destroy only marks the object until the end of the frame, so two children named Slot exist
  // when Find runs, and the marked one comes first.
  GameObject::Destroy(old);
  GameObject* fresh = GameObject::Create("Slot", root);
  EXPECT_EQ(root->Find("Slot"), fresh);
}

TEST_F(ObjectTest, FindObjectOfTypeHonoursInactiveAndDoomedObjects) {
  GameObject* off = GameObject::Create("Off");
  auto* hidden = GameObject::Create("Deep", off)->AddComponent<ValueProbe>();
  // Only the parent is switched off. The probe's own object is still active by itself, so the
  // search has to look at the whole chain above it.
  off->SetActive(false);
  EXPECT_EQ(eng().scene().FindObjectOfType<ValueProbe>(), nullptr);
  EXPECT_EQ(eng().scene().FindObjectOfType<ValueProbe>(true), hidden);

  GameObject* doomed = GameObject::Create("Doomed");
  auto* inDoomed = GameObject::Create("Kid", doomed)->AddComponent<LifecycleProbe>();
  EXPECT_EQ(eng().scene().FindObjectOfType<LifecycleProbe>(), inDoomed);
  GameObject::Destroy(doomed);
  // Passing true lets inactive objects in but not doomed ones, and the probe counts as doomed
  // through its parent.
  EXPECT_EQ(eng().scene().FindObjectOfType<LifecycleProbe>(true), nullptr);
}

TEST_F(ObjectTest, GetComponentFindsDerivedTypes) {
  GameObject* go = GameObject::Create("Obj");
  auto* p = go->AddComponent<LifecycleProbe>();
  EXPECT_EQ(go->GetComponent<engine::Component>(), p);
  EXPECT_EQ(p->GetComponent<LifecycleProbe>(), p);
  EXPECT_EQ(go->GetComponent<ValueProbe>(), nullptr);
  std::vector<LifecycleProbe*> all;
  GameObject::Create("Kid", go)->AddComponent<LifecycleProbe>();
  // The search includes the object it starts from: one probe there and one on Kid make 2.
  go->GetComponentsInChildren(all);
  EXPECT_EQ(all.size(), 2u);
}

// ---- lifecycle order ----

TEST_F(ObjectTest, LifecycleRunsInTheDocumentedOrder) {
  JournalScope j;
  GameObject* go = GameObject::Create("Obj");
  go->AddComponent<LifecycleProbe>("p");
  EXPECT_EQ(j.Of("p"), (Lines{"Awake", "OnEnable"}));  // at once on an active object

  j.Clear();
  // The frame holds a fixed step, so Start comes ahead of FixedUpdate and not merely ahead of
  // Update.
  Step(1, 0.03);  // one fixed step, one frame
  EXPECT_EQ(j.Of("p"), (Lines{"Start", "FixedUpdate", "Update", "LateUpdate"}));

  j.Clear();
  // SetActive makes its calls at once, without a frame in between. Start is not repeated when the
  // object comes back.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(j.Of("p"), (Lines{"OnDisable", "OnEnable"}));

  j.Clear();
  GameObject::Destroy(go);
  EXPECT_TRUE(j.lines.empty());  // nothing until the end of the frame
  Step(1, 0.01);                 // no fixed step in this frame; no Update for a doomed object
  EXPECT_EQ(j.Of("p"), (Lines{"OnDisable", "OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectDefersAwakeUntilActivated) {
  JournalScope j;
  GameObject* go = GameObject::Create("Obj");
  go->SetActive(false);
  go->AddComponent<LifecycleProbe>("p");
  Step(2);
  EXPECT_TRUE(j.lines.empty());
  // The two frames above left the journal empty, so Awake was put off and comes now, inside
  // SetActive.
  go->SetActive(true);
  EXPECT_EQ(j.Of("p"), (Lines{"Awake", "OnEnable"}));
}

TEST_F(ObjectTest, DestroyingANeverActivatedObjectCallsNothing) {
  JournalScope j;
  GameObject* go = GameObject::Create("Obj");
  go->SetActive(false);
  go->AddComponent<LifecycleProbe>("p");
  GameObject::Destroy(go);
  Step();
  EXPECT_TRUE(j.lines.empty());  // OnDestroy only for components whose Awake ran
}

TEST_F(ObjectTest, StartComesOnceBeforeTheFirstUpdate) {
  JournalScope j;
  auto* p = GameObject::Create("Obj")->AddComponent<LifecycleProbe>("p");
  Step(3, 0.01);  // no fixed steps at 0.01 s... until the second frame
  int starts = 0;
  for (auto& l : j.Of("p")) starts += l == "Start";
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(p->updates, 3);
  // Awake and OnEnable take places 0 and 1, so place 2 is the first call made by a frame. With the
  // count of 1 this puts Start ahead of every Update.
  EXPECT_EQ(j.Of("p")[2], "Start");
}

// Adds a probe to its own object from its first Update.
class Spawner : public engine::Component {
  ZR_COMPONENT(CoreTestSpawner)
 public:
  bool done = false;
  // The new component joins the object while the pass is still walking over it; done keeps this to
  // the first Update.
  void Update() override {
    if (!done) gameObject()->AddComponent<LifecycleProbe>("late");
    done = true;
  }
};

TEST_F(ObjectTest, AComponentAddedDuringUpdateStartsOnTheNextFrame) {
  JournalScope j;
  GameObject::Create("Obj")->AddComponent<Spawner>();
  Step(1, 0.01);
  EXPECT_EQ(j.Of("late"), (Lines{"Awake", "OnEnable"}));
  // 0.01 + 0.005 = 0.015 s is still short of one fixed step, which is why the list below has no
  // FixedUpdate.
  Step(1, 0.005);
  EXPECT_EQ(j.Of("late"), (Lines{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(ObjectTest, DisabledComponentGetsNoUpdatesButKeepsItsObject) {
  JournalScope j;
  GameObject* go = GameObject::Create("Obj");
  auto* p = go->AddComponent<LifecycleProbe>("p");
  j.Clear();
  // The enabled flag belongs to the component alone, so the object stays active in the hierarchy
  // while its probe gets no updates.
  p->SetEnabled(false);
  EXPECT_EQ(j.Of("p"), (Lines{"OnDisable"}));
  Step(2);
  EXPECT_EQ(p->updates, 0);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_FALSE(p->isActiveAndEnabled());
  p->SetEnabled(true);
  Step();
  EXPECT_EQ(p->updates, 1);
}

// ---- activation propagation ----

TEST_F(ObjectTest, DeactivatingAParentDisablesTheWholeSubtree) {
  JournalScope j;
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root);
  GameObject* grand = GameObject::Create("Grand", child);
  GameObject* off = GameObject::Create("Off", root);
  // Switched off before its probe is added, so that probe has not had its Awake and must stay
  // silent when the root goes off and on.
  off->SetActive(false);
  root->AddComponent<LifecycleProbe>("root");
  grand->AddComponent<LifecycleProbe>("grand");
  off->AddComponent<LifecycleProbe>("off");
  j.Clear();

  root->SetActive(false);
  // The calls go from parent to child and pass through Child, which has no probe. Grand's own flag
  // stays set; only its state in the hierarchy changes.
  EXPECT_EQ(j.lines, (Lines{"root:OnDisable", "grand:OnDisable"}));
  EXPECT_TRUE(grand->activeSelf());
  EXPECT_FALSE(grand->activeInHierarchy());

  j.Clear();
  root->SetActive(true);
  EXPECT_EQ(j.lines, (Lines{"root:OnEnable", "grand:OnEnable"}));  // "off" stays off, never awoken
  EXPECT_FALSE(off->activeInHierarchy());

  j.Clear();
  // No frame has run yet, so Grand's Start is still due; the Step shows that it is held back while
  // the parent is off.
  child->SetActive(false);
  Step();
  EXPECT_EQ(j.Of("grand"), (Lines{"OnDisable"}));  // no Start or Update while its parent is off
}

TEST_F(ObjectTest, SetActiveToTheSameValueDoesNothing) {
  JournalScope j;
  GameObject* go = GameObject::Create("Obj");
  go->AddComponent<LifecycleProbe>("p");
  j.Clear();
  // Objects are active from creation, so this changes nothing and must not repeat OnEnable.
  go->SetActive(true);
  EXPECT_TRUE(j.lines.empty());
}

// ---- destruction ----

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root);
  // The objects are freed during Step, after which raw pointers to them could not be used. The
  // handles can still be asked.
  Weak<GameObject> wRoot(root), wChild(child);
  auto* comp = child->AddComponent<ValueProbe>();
  Weak<engine::Component> wComp(comp);

  GameObject::Destroy(root);
  EXPECT_TRUE(wRoot);  // still there during the frame
  EXPECT_TRUE(root->pendingDestroy());
  // Destroy was called on the root alone; the child counts as doomed, and no longer live, through
  // its parent.
  EXPECT_TRUE(child->pendingDestroyInHierarchy());
  EXPECT_FALSE(child->liveInHierarchy());
  EXPECT_EQ(eng().scene().FindRoot("Root"), nullptr);  // lookups skip it already

  Step();
  EXPECT_FALSE(wRoot);
  EXPECT_FALSE(wChild);
  EXPECT_FALSE(wComp);
  EXPECT_EQ(wChild.Get(), nullptr);
  EXPECT_TRUE(eng().scene().roots().empty());
}

// A component that destroys another object in its Update.
class Destroyer : public engine::Component {
  ZR_COMPONENT(CoreTestDestroyer)
 public:
  GameObject* victim = nullptr;
  void Update() override {
    if (victim) GameObject::Destroy(victim);
    // Clearing the pointer makes the call happen once and leaves no pointer to a freed object for
    // the next Update.
    victim = nullptr;
  }
};

TEST_F(ObjectTest, ObjectDestroyedDuringTheFrameGetsNoFurtherUpdate) {
  JournalScope j;
  GameObject* killer = GameObject::Create("Killer");
  GameObject* victim = GameObject::Create("Victim");
  // The killer is made first and so updates first. The victim is marked before its own turn, which
  // is why it does not even get Start.
  killer->AddComponent<Destroyer>()->victim = victim;
  auto* p = victim->AddComponent<LifecycleProbe>("v");
  Step(1, 0.01);
  (void)p;
  EXPECT_EQ(j.Of("v"), (Lines{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(ObjectTest, DestroyingOneComponentKeepsTheObject) {
  JournalScope j;
  GameObject* go = GameObject::Create("Obj");
  auto* p = go->AddComponent<LifecycleProbe>("p");
  go->AddComponent<ValueProbe>();
  Weak<engine::Component> wp(p);
  j.Clear();
  // This overload marks one component. Its object and the ValueProbe beside it stay.
  GameObject::Destroy(p);
  GameObject::Destroy(p);  // twice is harmless
  Step(1, 0.01);
  EXPECT_FALSE(wp);
  EXPECT_EQ(j.Of("p"), (Lines{"OnDisable", "OnDestroy"}));  // no Start or Update once doomed
  EXPECT_EQ(go->GetComponent<LifecycleProbe>(), nullptr);
  EXPECT_NE(go->GetComponent<ValueProbe>(), nullptr);
}

// Reads a handle as it goes (its object's destruction goes on around it).
class WeakReader : public engine::Component {
  ZR_COMPONENT(CoreTestWeakReader)
 public:
  Weak<GameObject> watched;
  bool* resolved = nullptr;
  // The answer goes out through a pointer to the test's variable, because the component itself is
  // gone by the time the test can look.
  ~WeakReader() override {
    if (resolved) *resolved = watched.Get() != nullptr;
  }
};

TEST_F(ObjectTest, WeakHandleGoesDeadWithItsTarget) {
  Weak<GameObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Get(), nullptr);

  GameObject* a = GameObject::Create("A");
  Weak<GameObject> wa(a), wa2(a);
  EXPECT_TRUE(wa == wa2);
  EXPECT_EQ(wa->name, "A");
  GameObject::DestroyImmediate(a);
  EXPECT_FALSE(wa);
  // A dead handle gives null rather than the old address, so callers can test it before use.
  EXPECT_EQ(wa.operator->(), nullptr);
  EXPECT_TRUE(wa == empty);  // dead handles compare equal to an empty one

  // Asked while its target is taken apart (by a component going with a child), it is dead already.
  GameObject* b = GameObject::Create("B");
  auto* reader = GameObject::Create("Kid", b)->AddComponent<WeakReader>();
  // Starts as true, so the check below also fails if the destructor never writes its answer.
  bool resolved = true;
  reader->watched.Reset(b);
  reader->resolved = &resolved;
  GameObject::DestroyImmediate(b);
  EXPECT_FALSE(resolved);
}

// ---- re-parenting ----

TEST_F(ObjectTest, SetParentKeepsTheWorldPositionOrTheLocalOne) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localScale = {2, 2, 2};
  GameObject* kid = GameObject::Create("Kid");
  kid->transform().localPosition = {12, 4, 0};

  // The world position is kept by solving for the local one: 12 = 10 + 2 * 1 and 4 = 0 + 2 * 2, so
  // the local position is (1, 2). The local scale becomes 1 / 2 = 0.5 to cancel the parent's scale
  // of 2.
  kid->SetParent(parent, true);
  EXPECT_EQ(kid->parent(), parent);
  Vec3 lp = kid->transform().localPosition;
  EXPECT_NEAR(lp.x, 1, 1e-5);
  EXPECT_NEAR(lp.y, 2, 1e-5);
  Vec3 wp = kid->transform().position();
  EXPECT_NEAR(wp.x, 12, 1e-5);
  EXPECT_NEAR(wp.y, 4, 1e-5);
  EXPECT_NEAR(kid->transform().localScale.x, 0.5, 1e-6);

  GameObject* other = GameObject::Create("Other");
  other->transform().localPosition = {0, 100, 0};
  // With false the local (1, 2) stays as it is, so the world height becomes 100 + 2 = 102.
  kid->transform().SetParent(&other->transform(), false);
  EXPECT_NEAR(kid->transform().localPosition.x, 1, 1e-5);  // local kept, world moved
  EXPECT_NEAR(kid->transform().position().y, 102, 1e-4);
  EXPECT_EQ(parent->transform().childCount(), 0);
  EXPECT_EQ(other->transform().GetChild(0), &kid->transform());

  // A null parent makes the object a root of the scene again, where FindRoot finds it.
  kid->SetParent(nullptr);
  EXPECT_EQ(kid->parent(), nullptr);
  EXPECT_EQ(eng().scene().FindRoot("Kid"), kid);
}

TEST_F(ObjectTest, SetParentUnderAnInactiveParentDisables) {
  JournalScope j;
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  GameObject* kid = GameObject::Create("Kid");
  kid->AddComponent<LifecycleProbe>("k");
  j.Clear();
  kid->SetParent(off);
  EXPECT_EQ(j.Of("k"), (Lines{"OnDisable"}));
  // The object's own active flag was never changed, so leaving the inactive parent is enough to
  // enable it again.
  kid->SetParent(nullptr);
  EXPECT_EQ(j.Of("k"), (Lines{"OnDisable", "OnEnable"}));
}

TEST_F(ObjectTest, SetParentUnderOwnDescendantIsRefused) {
  // Made before the refused calls, so that the errors they log are counted.
  engine::LogCapture cap;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  b->SetParent(b);  // itself counts as its own descendant
  // Putting A under B would close a loop and cut both off from the scene's roots. The refusal
  // leaves both parents as they were.
  a->SetParent(b);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "cannot parent A under its own descendant"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "cannot parent B under its own descendant"), 1);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST_F(ObjectTest, SiblingOrderCanBeChanged) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* c = GameObject::Create("C", root);
  // The order goes from A B C to C A B, then to C B A once A is last. Index 99 is cut to the last
  // place, 2, which gives C A B.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  a->transform().SetAsLastSibling();
  EXPECT_EQ(root->transform().GetChild(2), &a->transform());
  b->transform().SetSiblingIndex(99);  // clamped
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
}

// ---- copying ----

TEST_F(ObjectTest, InstantiateCopiesATemplateBuiltTree) {
  JournalScope j;
  // Components are named by their registered type, and their other members, such as value and
  // label, are read by each component's Deserialize.
  auto tpl = engine::Template::FromText(R"({
    "name": "Coin", "tag": "Gold", "layer": 3, "position": [1, 2, 3],
    "components": [ { "type": "CoreTestValueProbe", "value": 42 } ],
    "children": [
      { "name": "Body", "components": [ { "type": "CoreTestLifecycleProbe", "label": "body" } ],
        "children": [ { "name": "Shine", "active": false } ] }
    ] })",
                                        "Prefab/Coin");
  ASSERT_TRUE(tpl);
  GameObject* original = tpl->Instantiate();
  ASSERT_NE(original, nullptr);
  original->GetComponent<ValueProbe>()->value = 7;  // changed in code: a copy starts from the template
  original->AddComponent<ValueProbe>();             // added in code: copied fresh
  j.Clear();

  GameObject* holder = GameObject::Create("Holder");
  GameObject* copy = GameObject::Instantiate(original, holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_EQ(copy->name, "Coin");
  EXPECT_EQ(copy->tag, "Gold");
  EXPECT_EQ(copy->layer, 3);
  EXPECT_EQ(copy->transform().localPosition, (Vec3{1, 2, 3}));
  // One ValueProbe comes from the template and one was added in code. GetComponent gives the
  // first, which is the template's with 42.
  ASSERT_EQ(copy->components().size(), 2u);
  EXPECT_EQ(copy->GetComponent<ValueProbe>()->value, 42);
  ASSERT_NE(copy->Find("Body"), nullptr);
  ASSERT_NE(copy->Find("Body/Shine"), nullptr);
  EXPECT_FALSE(copy->Find("Body/Shine")->activeSelf());
  // Equal names alone would not show a deep copy; different component addresses do.
  EXPECT_NE(copy->Find("Body")->GetComponent<LifecycleProbe>(), original->Find("Body")->GetComponent<LifecycleProbe>());
  // The journal was cleared after the original was built, so these calls belong to the copy alone.
  EXPECT_EQ(j.Of("body"), (Lines{"Awake", "OnEnable"}));

  copy->Find("Body")->name = "Renamed";  // the copy is independent
  EXPECT_NE(original->Find("Body"), nullptr);
}

TEST_F(ObjectTest, InstantiateOfAnInactiveObjectStaysInactive) {
  JournalScope j;
  GameObject* original = GameObject::Create("Orig");
  original->AddComponent<LifecycleProbe>("o");
  // The original had its Awake while active. The copy takes over the inactive state before any
  // callback, so the journal stays empty.
  original->SetActive(false);
  j.Clear();
  GameObject* copy = GameObject::Instantiate(original);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(j.lines.empty());
  // Copying nothing gives null.
  EXPECT_EQ(GameObject::Instantiate(nullptr), nullptr);
}

// ---- keeping objects across scene loads ----

class SceneLoadTest : public ObjectTest {
 protected:
  // The current resource root is saved before it is replaced, because TearDown has to put it back
  // for the tests that follow.
  void SetUp() override {
    ObjectTest::SetUp();
    savedRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the scene file is
    // complete before a test loads it.
    std::ofstream(dir_.path() / "scenes/next.json") << R"({"roots": [ {"name": "Fresh"}, {"name": "Other"} ]})";
  }
  void TearDown() override {
    // Runs while dir_ still exists, so the resource root is not left pointing at a folder that
    // belongs to a finished test.
    engine::Resources::SetRoot(savedRoot_);
    ObjectTest::TearDown();
  }
  zrtest::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(SceneLoadTest, KeptObjectsSurviveALoadAndTheRestGoes) {
  GameObject* kept = GameObject::Create("Kept");
  GameObject* keptChild = GameObject::Create("Child", kept);
  GameObject* dropped = GameObject::Create("Dropped");
  GameObject::DontDestroyOnLoad(keptChild);  // keeps the whole root
  Weak<GameObject> wKept(kept), wDropped(dropped);
  EXPECT_TRUE(kept->dontDestroyOnLoad());
  EXPECT_FALSE(dropped->dontDestroyOnLoad());

  // The scene is named by its path under the resource root, without the .json ending.
  ASSERT_TRUE(eng().LoadScene("scenes/next"));
  EXPECT_EQ(eng().scene().FindRoot("Dropped"), nullptr);
  EXPECT_NE(eng().scene().FindRoot("Fresh"), nullptr);
  // Lookups miss the dropped object right after the load, but the object itself may last until the
  // end of the frame, so its handle is asked only after a Step.
  Step();
  EXPECT_TRUE(wKept);
  EXPECT_FALSE(wDropped);
  EXPECT_NE(eng().scene().Find("Kept/Child"), nullptr);
  EXPECT_NE(eng().scene().FindRoot("Other"), nullptr);
}

// SetUp writes next.json alone, so this name has no file, and the load reports that by returning
// false.
TEST_F(SceneLoadTest, MissingSceneLoadsNothing) { EXPECT_FALSE(eng().LoadScene("scenes/none")); }

}  // namespace
