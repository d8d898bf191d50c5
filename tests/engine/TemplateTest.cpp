// JSON templates: building trees, bad documents, unknown components, nested templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreProbe.h"
#include "engine/ComponentRegistry.h"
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
using engine::LogLevel;
using engine::Template;
using Lines = std::vector<std::string>;

// Gives each test a directory of its own as the resource root, so a load of "Prefab/X" finds the
// file the test wrote there and not a shipped asset. The previous root is put back in TearDown,
// while the directory member still exists.
class TemplateTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(dir_.path());
  }
  void TearDown() override {
    engine::Resources::SetRoot(savedRoot_);
    EngineTest::TearDown();
  }
  // The path here includes the .json extension, which the paths given to Load leave out. The
  // stream is a temporary, so it is flushed and closed at the end of the statement and a Load on
  // the next line reads the full text.
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir_.path() / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  zrtest::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(TemplateTest, BuildsTheTreeWithItsValues) {
  auto t = Template::FromText(R"({
    "name": "Station", "tag": "Stop", "layer": 2,
    "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [ { "type": "CoreTestValueProbe", "value": 5 },
                    { "type": "CoreTestValueProbe", "value": 6, "enabled": false } ],
    "children": [ { "name": "Sign", "position": [0, 1] }, { "name": "Lamp", "active": false } ] })");
  ASSERT_TRUE(t);
  GameObject* go = t->Instantiate();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, "Station");
  EXPECT_EQ(go->tag, "Stop");
  EXPECT_EQ(go->layer, 2);
  EXPECT_EQ(go->transform().localPosition, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(go->transform().localEulerAngles, (engine::Vec3{0, 90, 0}));
  EXPECT_EQ(go->transform().localScale, (engine::Vec3{2, 2, 2}));
  // This has to stop the test when it fails, since the next lines index both entries and cast them
  // without a check. Two components of one type also show that they keep the order of the
  // document, each with its own value and enabled flag.
  ASSERT_EQ(go->components().size(), 2u);
  auto* first = static_cast<ValueProbe*>(go->components()[0].get());
  auto* second = static_cast<ValueProbe*>(go->components()[1].get());
  EXPECT_EQ(first->value, 5);
  EXPECT_TRUE(first->enabled());
  EXPECT_EQ(second->value, 6);
  EXPECT_FALSE(second->enabled());
  ASSERT_NE(go->Find("Sign"), nullptr);
  EXPECT_EQ(go->Find("Sign")->transform().localPosition, (engine::Vec3{0, 1, 0}));  // missing z stays 0
  EXPECT_FALSE(go->Find("Lamp")->activeSelf());
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(go->parent(), nullptr);
}

TEST_F(TemplateTest, InstantiatesUnderAParent) {
  GameObject* holder = GameObject::Create("Holder");
  auto t = Template::FromText(R"({"name": "Kid"})");
  // The parent is given to Instantiate and is not part of the document, so one template can be
  // placed under different objects. Without it the new object has no parent, as the test above
  // checks.
  GameObject* go = t->Instantiate(holder);
  EXPECT_EQ(go->parent(), holder);
  EXPECT_EQ(holder->Find("Kid"), go);
}

// Records, at Awake, whether its child's probe exists already.
class ParentProbe : public engine::Component {
  ZR_COMPONENT(CoreTestParentProbe)
 public:
  bool sawChild = false;
  void Awake() override { sawChild = gameObject()->GetComponentInChildren<ValueProbe>() != nullptr; }
};

TEST_F(TemplateTest, AwakeRunsOnceTheWholeTreeExists) {
  // The probe is declared in this test, so its type name must be registered before Instantiate can
  // turn the JSON entry into a component. In the document the parent's component stands before the
  // child: if Awake ran as soon as a component was added, the child would not exist yet and
  // sawChild would stay false.
  engine::ComponentRegistry::Register(ParentProbe::kTypeName, [] { return std::make_unique<ParentProbe>(); });
  auto t = Template::FromText(R"({"name": "P", "components": [ {"type": "CoreTestParentProbe"} ],
    "children": [ {"name": "C", "components": [ {"type": "CoreTestValueProbe"} ]} ] })");
  GameObject* go = t->Instantiate();
  EXPECT_TRUE(go->GetComponent<ParentProbe>()->sawChild);
}

TEST_F(TemplateTest, InvalidJsonLogsThePathAndTheErrorAndYieldsNothing) {
  engine::LogCapture cap;
  EXPECT_EQ(Template::FromText(R"({"name": )", "ui/Win_Broken"), nullptr);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].level, LogLevel::Error);
  // A search from position 0 backwards can match only at the start, so this checks that the
  // message begins with the path. Whoever reads the log needs it to find the broken document.
  EXPECT_EQ(cap.Lines()[0].text.rfind("template ui/Win_Broken: ", 0), 0u) << cap.Lines()[0].text;
  EXPECT_NE(cap.Lines()[0].text.find("parse error"), std::string::npos) << cap.Lines()[0].text;

  // Empties the capture so that the count of one line below belongs to the second document alone.
  // That one fails on its trailing comma, and its path is logged as it was given to Load, without
  // the extension.
  cap.Clear();
  Write("Prefab/Bad.json", "{ \"name\": \"x\", }");
  EXPECT_EQ(Template::Load("Prefab/Bad"), nullptr);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].text.rfind("template Prefab/Bad: ", 0), 0u) << cap.Lines()[0].text;
}

TEST_F(TemplateTest, ADocumentThatIsNotAnObjectIsRefused) {
  engine::LogCapture cap;
  // All four texts are valid JSON, so it is not the parser that refuses them but the check on the
  // document's kind, with one error each. Empty text also yields nothing, but its message is left
  // open here.
  for (const char* text : {"[1, 2]", "42", "\"text\"", "null"}) EXPECT_EQ(Template::FromText(text, "t"), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "template t: the document is not a JSON object"), 4);
  EXPECT_EQ(Template::FromText("", "empty"), nullptr);
}

TEST_F(TemplateTest, UnknownComponentTypeWarnsAndTheRestIsBuilt) {
  engine::LogCapture cap;
  auto t = Template::FromText(R"({"name": "X", "components": [ {"type": "NoSuchThing"}, {"type": 7}, 5,
                                  {"type": "CoreTestValueProbe", "value": 3} ] })",
                              "Prefab/X");
  GameObject* go = t->Instantiate();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Warn, "template Prefab/X: unknown component type 'NoSuchThing'"), 1);
  // Two entries are reported with an empty name: the one whose type is a number and the bare 5,
  // which has no type at all. Each bad entry costs only itself, so the value probe after them is
  // still built.
  EXPECT_EQ(cap.Count(LogLevel::Warn, "template Prefab/X: unknown component type ''"), 2);
  ASSERT_NE(go->GetComponent<ValueProbe>(), nullptr);
  EXPECT_EQ(go->GetComponent<ValueProbe>()->value, 3);
}

// A wrong value leaves the default of its own field and does not refuse the object. It goes down
// to single numbers: scale [2, "y", 4] becomes (2, 1, 4), because 1 is the default for y. A child
// that is not an object is different: it is logged and skipped, and its sibling is built.
TEST_F(TemplateTest, ValuesOfTheWrongTypeAreIgnored) {
  auto t = Template::FromText(R"({"name": 5, "active": "no", "tag": [], "layer": "x", "position": "up",
                                  "scale": [2, "y", 4], "components": {}, "children": [ 1, {"name": "Ok"} ]})",
                              "odd");
  // The capture starts after parsing, so the error counted below comes from Instantiate; FromText
  // has accepted the document with its odd values.
  engine::LogCapture cap;
  GameObject* go = t->Instantiate();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, "GameObject");
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->tag, "Untagged");
  EXPECT_EQ(go->layer, 0);
  EXPECT_EQ(go->transform().localScale, (engine::Vec3{2, 1, 4}));
  EXPECT_NE(go->Find("Ok"), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "template odd: an object entry is not a JSON object"), 1);
}

TEST_F(TemplateTest, NestedTemplateTakesTheOuterOverrides) {
  JournalScope j;
  Write("Prefab/Inner.json", R"({"name": "Inner", "components": [ {"type": "CoreTestLifecycleProbe", "label": "in"} ],
                                 "children": [ {"name": "Part"} ]})");
  // Name, position and active of the outer entry replace those of the inner template, while its
  // components are added: one from the file and one from here make two. The inner children stay,
  // so "Renamed/Part" can be found. The second copy overrides only active and keeps the name
  // "Inner".
  auto t = Template::FromText(R"({"name": "Outer", "children": [
      {"template": "Prefab/Inner", "name": "Renamed", "position": [5, 0, 0],
       "components": [ {"type": "CoreTestLifecycleProbe", "label": "extra"} ]},
      {"template": "Prefab/Inner", "active": false} ]})",
                              "outer");
  GameObject* go = t->Instantiate();
  ASSERT_NE(go->Find("Renamed/Part"), nullptr);
  EXPECT_EQ(go->Find("Renamed")->transform().localPosition.x, 5.0f);
  EXPECT_EQ(go->Find("Renamed")->components().size(), 2u);
  // The second copy holds a probe too, but it leaves no line in the journal below: it is inactive
  // before anything on it could wake.
  ASSERT_NE(go->Find("Inner"), nullptr);
  EXPECT_FALSE(go->Find("Inner")->activeSelf());
  // The nested copy wakes once, with its extra component, and was never enabled and disabled on the way.
  EXPECT_EQ(j.lines, (Lines{"in:Awake", "in:OnEnable", "extra:Awake", "extra:OnEnable"}));
}

TEST_F(TemplateTest, MissingNestedTemplateLogsAndSkipsThatObject) {
  engine::LogCapture cap;
  auto t = Template::FromText(R"({"name": "Outer", "children": [ {"template": "Prefab/Gone"}, {"name": "Kept"} ]})",
                              "outer");
  GameObject* go = t->Instantiate();
  // The error names both the outer template and the path that was not found. Only that entry is
  // dropped, so one child remains of the two.
  EXPECT_EQ(cap.Count(LogLevel::Error, "template outer: nested template not found: Prefab/Gone"), 1);
  EXPECT_EQ(go->transform().childCount(), 1);
  EXPECT_NE(go->Find("Kept"), nullptr);
}

TEST_F(TemplateTest, ATemplateThatIncludesItselfIsRefused) {
  // In the first file each level creates an object and then asks for itself as a child, so objects
  // exist down to the limit and the root is returned. In the second the template is its own root:
  // no level ever reaches an object to create, so the result is null. Load accepts both.
  Write("Prefab/Loop.json", R"({"name": "Loop", "children": [ {"template": "Prefab/Loop"} ]})");
  Write("Prefab/Self.json", R"({"template": "Prefab/Self"})");
  engine::LogCapture cap;
  auto loop = Template::Load("Prefab/Loop");
  ASSERT_TRUE(loop);
  GameObject* go = loop->Instantiate();
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(cap.Contains("objects nested deeper than 100 levels"));
  auto self = Template::Load("Prefab/Self");
  ASSERT_TRUE(self);
  EXPECT_EQ(self->Instantiate(), nullptr);
}

TEST_F(TemplateTest, DeeplyNestedChildrenAreRefusedBeyondTheLimit) {
  std::string text;
  // Builds 150 nested objects around an empty one, well past the limit of 100. The text parses; it
  // is Instantiate that stops. The error comes once, because nothing below the refused level is
  // visited.
  for (int i = 0; i < 150; ++i) text += R"({"name": "n", "children": [)";
  text += "{}";
  for (int i = 0; i < 150; ++i) text += "]}";
  auto t = Template::FromText(text, "deep");
  ASSERT_TRUE(t);
  engine::LogCapture cap;
  GameObject* go = t->Instantiate();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "template deep: objects nested deeper than 100 levels"), 1);
}

TEST_F(TemplateTest, SceneTemplateBuildsEveryRoot) {
  auto t = Template::FromText(R"({"roots": [ {"name": "A"}, {"name": "B"}, 3 ]})", "scene");
  engine::LogCapture cap;
  // The result counts the objects built, so the stray 3 in the list is not included. A document
  // without "roots" is taken as a single root and gives 1.
  EXPECT_EQ(t->InstantiateRoots(), 2);
  EXPECT_NE(eng().scene().FindRoot("A"), nullptr);
  EXPECT_NE(eng().scene().FindRoot("B"), nullptr);
  auto single = Template::FromText(R"({"name": "Solo"})", "solo");
  EXPECT_EQ(single->InstantiateRoots(), 1);
}

TEST_F(TemplateTest, LoadIsCachedByPath) {
  Write("Prefab/Same.json", R"({"name": "Same"})");
  auto a = Template::Load("Prefab/Same");
  auto b = Template::Load("Prefab/Same");
  ASSERT_TRUE(a);
  // Compares addresses: the second load must return the very same template, not an equal one
  // parsed again. A path without a file yields null.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->path, "Prefab/Same");
  EXPECT_EQ(Template::Load("Prefab/Missing"), nullptr);
}

TEST_F(TemplateTest, Vec3ReaderKeepsTheFallbackForMissingOrOddEntries) {
  engine::Vec3 fb{7, 8, 9};
  // Each entry falls back on its own. [1] sets x and keeps 8 and 9; something that is not an array
  // keeps all three; null keeps the 8 of its place, and a fourth number is ignored.
  EXPECT_EQ(engine::JsonVec3(nlohmann::json::parse("[1]"), fb), (engine::Vec3{1, 8, 9}));
  EXPECT_EQ(engine::JsonVec3(nlohmann::json::parse("{}"), fb), fb);
  EXPECT_EQ(engine::JsonVec3(nlohmann::json::parse("[1, null, 3, 4]"), fb), (engine::Vec3{1, 8, 3}));
}

}  // namespace
