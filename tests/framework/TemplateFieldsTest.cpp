// Template fields of the wrong type: each is a warning naming the template, the object and the
// field, its default stands and the game starts all the same; every shipped template goes through
// the template fuzz target (the start-up scene booted) without one.
#define ZR_FUZZ_NO_MAIN
#include "../fuzz/template_fuzz.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SimpleNetwork.h"
#include "support/GameFixture.h"

namespace {

// Reads in binary, so the bytes reach the parser unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the complete expected log line. The template name is fixed as "t", so a test that uses
// this must pass "t" as the name to FromText.
std::string Warning(const std::string& object, const std::string& field, const char* found, const char* expected) {
  return "template t: object " + object + ": field " + field + " is " + found + ", not " + expected +
         "; the default stays";
}

class TemplateFieldsTest : public zrtest::GameTest {
 protected:
  // Boot later, from the test's own start-up scene.
  void SetUp() override { EngineTest::SetUp(); }
};

TEST_F(TemplateFieldsTest, AWronglyTypedFieldOfTheStartUpSceneIsAWarningAndTheGameStarts) {
  // The shipped scene is changed only in memory: two boolean fields of the PelkoSDK component get
  // a string and a number, and the file on disk stays as it is.
  auto doc = nlohmann::json::parse(ReadText(std::filesystem::path(ZR_SOURCE_DIR) / "assets/scenes/main.json"));
  bool found = false;
  for (auto& root : doc["roots"])
    if (root.value("name", "") == "PelkoSDK")
      for (auto& c : root["components"])
        if (c.value("type", "") == "Vuxa.PelkoSDK") {
          c["initExternal"] = "yes";
          c["displaySDK"] = 1;
          found = true;
        }
  // Stops here if the scene no longer holds that object or component, since the warnings checked
  // below could then never appear.
  ASSERT_TRUE(found);
  // Made before the template is parsed and instantiated, so a warning from either step is caught.
  engine::LogCapture cap;
  auto tpl = engine::Template::FromText(doc.dump(), "scenes/main");
  ASSERT_TRUE(tpl);
  ASSERT_GT(tpl->InstantiateRoots(), 0);
  EXPECT_TRUE(WaitForStartUp());
  const std::string where = "template scenes/main: object PelkoSDK: field Vuxa.PelkoSDK.";
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, where + "initExternal is a string, not a boolean; the default stays"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, where + "displaySDK is a number, not a boolean; the default stays"), 1);
  ASSERT_TRUE(Vuxa::PelkoSDK::Instance());
  // The text "yes" is not coerced to true; the field keeps its default, false.
  EXPECT_FALSE(Vuxa::PelkoSDK::Instance()->initExternal);
}

TEST_F(TemplateFieldsTest, EachWronglyTypedFieldIsNamedAndKeepsItsDefault) {
  // Components is a JSON array that is spliced into an object named X. Warnings must list every
  // field warning the array causes, because the total is compared as well as the single lines.
  struct Case {
    const char* components;
    std::vector<std::string> warnings;
  } cases[] = {
      {R"([{"type":"Camera","fieldOfView":"wide","pixelWidth":true,"background":7}])",
       {Warning("X", "Camera.fieldOfView", "a string", "a number within the range of float"),
        Warning("X", "Camera.pixelWidth", "a boolean", "a number"),
        Warning("X", "Camera.background", "a number", "a colour (\"#RRGGBB\" or [r, g, b])")}},
      {R"([{"type":"Text","fontSize":[12],"text":{"a":1},"alignment":3,"color":null}])",
       {Warning("X", "Text.fontSize", "an array", "a number"), Warning("X", "Text.text", "an object", "a string"),
        Warning("X", "Text.alignment", "a number", "a name"),
        Warning("X", "Text.color", "null", "a colour (\"#RRGGBB\" or [r, g, b])")}},
      {R"([{"type":"Vuxa.SimpleNetwork","officialUrl":5,"isTestMode":"true"}])",
       {Warning("X", "Vuxa.SimpleNetwork.officialUrl", "a number", "a string"),
        Warning("X", "Vuxa.SimpleNetwork.isTestMode", "a string", "a boolean")}},
      {R"([{"type":"Camera","fieldOfView":1e300,"pixelHeight":1e300}])",  // too large: reported or held in range
       {Warning("X", "Camera.fieldOfView", "a number", "a number within the range of float")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components);
    engine::LogCapture cap;
    auto tpl = engine::Template::FromText(std::string(R"({"name":"X","components":)") + c.components + "}", "t");
    ASSERT_TRUE(tpl);
    engine::GameObject* go = tpl->Instantiate();
    ASSERT_TRUE(go);
    int fieldWarnings = 0;
    // Finding the prefix with rfind at position 0 is a starts-with test; its result adds 0 or 1 to
    // the count.
    for (const auto& l : cap.Lines()) fieldWarnings += l.text.rfind("template t: object X: field ", 0) == 0;
    // An equal total, together with one hit for each listed text, means that no unlisted field
    // warning slipped in. In the last case 1e300 is reported for fieldOfView but not for
    // pixelHeight, so the total is 1.
    EXPECT_EQ(fieldWarnings, static_cast<int>(c.warnings.size()));
    for (const auto& w : c.warnings) EXPECT_EQ(cap.Count(engine::LogLevel::Warn, w), 1) << w;
    if (auto* cam = go->GetComponent<engine::Camera>()) {
      // Compares with a freshly made Camera rather than a written number, so a changed default
      // needs no edit here. It holds because both Camera cases give fieldOfView a bad value; a
      // case with a valid one would fail.
      EXPECT_EQ(cam->fieldOfView, engine::Camera().fieldOfView);
      EXPECT_GT(cam->pixelHeight, -1);  // 1e300 held within int, never undefined
    }
    if (auto* net = go->GetComponent<Vuxa::SimpleNetwork>()) {
      // The JSON string "true" must not count as the boolean true.
      EXPECT_FALSE(net->isTestMode);
    }
    engine::GameObject::DestroyImmediate(go);
  }
}

TEST_F(TemplateFieldsTest, AnObjectsOwnFieldsAreNamedWithoutAComponent) {
  engine::LogCapture cap;
  // The child's own name is the bad field here, so its warning can only call it by the default
  // name, GameObject.
  auto tpl = engine::Template::FromText(R"({"name":"X","layer":"ui","scale":2,"children":[{"name":7}]})", "t");
  engine::GameObject* go = tpl->Instantiate();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->layer, 0);
  // A single number is not spread over the three axes: "scale":2 is refused and x stays 1.
  EXPECT_EQ(go->transform().localScale.x, 1.0f);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, Warning("X", "layer", "a string", "a number")), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, Warning("X", "scale", "a number", "an array of numbers")), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, Warning("GameObject", "name", "a number", "a string")), 1);
}

TEST_F(TemplateFieldsTest, CopiesOfAnObjectDoNotRepeatItsWarnings) {
  engine::LogCapture cap;
  auto tpl = engine::Template::FromText(R"({"name":"X","components":[{"type":"Camera","fieldOfView":"wide"}]})", "t");
  engine::GameObject* go = tpl->Instantiate();
  // The copy is made from the live object, not from the template text, so the count over both
  // steps must still be 1.
  engine::GameObject* copy = engine::GameObject::Instantiate(go);
  ASSERT_TRUE(copy);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn,
                      Warning("X", "Camera.fieldOfView", "a string", "a number within the range of float")),
            1);
}

// Every shipped template, the start-up scene among them, lives through the fuzz target without a
// field warning or an error.
TEST_F(TemplateFieldsTest, EveryShippedTemplateReadsCleanly) {
  // An empty command line: the initializer takes pointers to argc and argv, so both need a
  // variable to point to.
  int argc = 0;
  char** argv = nullptr;
  LLVMFuzzerInitialize(&argc, &argv);
  const std::filesystem::path dir = std::filesystem::path(ZR_SOURCE_DIR) / "tests/fuzz/corpus/template";
  int seeds = 0;
  bool sawScene = false;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(e.path().filename().string());
    const std::string text = ReadText(e.path());
    // The seed folder must include the start-up scene; otherwise the loop could pass without ever
    // trying it.
    sawScene |= e.path().filename() == "scenes_main.json";
    engine::LogCapture cap;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    for (const auto& l : cap.Lines()) {
      // The fragment ": field " occurs in every line that Warning builds, so this rejects a field
      // warning of whatever kind.
      EXPECT_EQ(l.text.find(": field "), std::string::npos) << l.text;
      EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
    }
    ++seeds;
  }
  EXPECT_TRUE(sawScene);
  // An empty folder would skip every check in the loop, so at least one seed is required.
  EXPECT_GT(seeds, 0);
  // Sets the stderr level explicitly, so later tests in this process do not depend on what the
  // fuzz calls left behind.
  engine::log::SetStderrLevel(engine::LogLevel::Info);
}

}  // namespace
