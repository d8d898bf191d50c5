// The generated city templates and the drawn city of the booted game: every city has the children
// the scene code looks up, its station colliders are where a tap finds them, the frame shows the
// ground, and the program's --screenshot writes a picture.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "city/SceneInfo.h"
#include "city/SceneMgr.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Shape.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"

using nlohmann::json;
using rendertest::Hex;

namespace {

// Rows of a tab-separated table (column names on the second line).
std::vector<std::map<std::string, std::string>> Table(const std::string& name) {
  // A file that cannot be opened gives no lines, so the result is an empty table and not an error
  // here.
  std::ifstream in(engine::Resources::Root() / "refdata" / (name + ".txt"));
  std::vector<std::string> lines;
  // Blank lines are dropped before counting, so the column names come from the second line that
  // has text.
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.push_back(l);
  // Two tabs in a row give an empty cell, but a tab at the very end adds none: "a\t\tb" splits
  // into three cells, "a\t" into one.
  auto split = [](const std::string& l) {
    std::vector<std::string> out;
    std::stringstream ss(l);
    for (std::string c; std::getline(ss, c, '\t');) out.push_back(c);
    return out;
  };
  std::vector<std::map<std::string, std::string>> rows;
  // Without a second line there are no column names, and lines[1] below would be out of range.
  if (lines.size() < 2) return rows;
  const auto header = split(lines[1]);
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto cells = split(lines[i]);
    std::map<std::string, std::string> row;
    // Stops at the shorter of the two: surplus cells are ignored, and a short row has no key for
    // its missing columns, so row.at() on one of them throws.
    for (size_t k = 0; k < header.size() && k < cells.size(); ++k) row[header[k]] = cells[k];
    rows.push_back(row);
  }
  return rows;
}

// Maps each kind to its highest grade. If a kind stands in several rows the last one wins; a
// missing column or a MaxGrade that is not a number throws and so fails the calling test.
std::map<std::string, int> MaxGrades(const std::string& table, const std::string& kindColumn) {
  std::map<std::string, int> out;
  for (const auto& row : Table(table)) out[row.at(kindColumn)] = std::stoi(row.at("MaxGrade"));
  return out;
}

// Looks at direct children only and returns the first with that name. The pointer leads into
// `node`, so the JSON it came from must outlive it.
const json* Child(const json& node, const std::string& name) {
  if (auto it = node.find("children"); it != node.end())
    for (const auto& ch : *it)
      if (ch.value("name", "") == name) return &ch;
  return nullptr;
}

// Names in file order, with "" for an unnamed child, so comparing the result with a list checks
// order and count as well as the names.
std::vector<std::string> ChildNames(const json& node) {
  std::vector<std::string> out;
  if (auto it = node.find("children"); it != node.end())
    for (const auto& ch : *it) out.push_back(ch.value("name", ""));
  return out;
}

// Visits every node, following nested templates.
template <class F>
void Walk(const json& node, F&& f) {
  // The node comes first, then the content of its template, then its own children. A template that
  // does not load is passed over silently, so a test that cares has to call Load itself.
  f(node);
  if (node.contains("template")) {
    auto inner = engine::Template::Load(node["template"].get<std::string>());
    if (inner) Walk(inner->Json(), f);
  }
  if (auto it = node.find("children"); it != node.end())
    for (const auto& ch : *it) Walk(ch, f);
}

// The parameter is a city's Index from the scene table, which also ends the name of its template
// and of its track layout.
class RenderCityTemplates : public ::testing::TestWithParam<int> {
 protected:
  // Returns a copy, which each test keeps in a local for as long as it uses pointers from Child. A
  // missing template becomes a null value, caught by the is_object() checks.
  json Load() {
    auto t = engine::Template::Load("Prefab/Scene/Scene_" + std::to_string(GetParam()));
    if (!t) return json();
    return t->Json();
  }
};

TEST_P(RenderCityTemplates, HaveEveryChildTheSceneCodeLooksUp) {
  const json city = Load();
  ASSERT_TRUE(city.is_object()) << "Prefab/Scene/Scene_" << GetParam() << " is missing";
  EXPECT_EQ(city.value("name", ""), "Scene_" + std::to_string(GetParam()));

  const json* track = Child(city, "Track");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(ChildNames(*track), (std::vector<std::string>{"Track_1", "Track_2", "Track_3", "Track_4", "Track_5"}));
  // A node without an "active" entry counts as active, so Track_1 may leave it out while the other
  // four levels must say false.
  for (const auto& level : (*track)["children"]) EXPECT_EQ(level.value("active", true), level["name"] == "Track_1");

  const json* orn = Child(city, "ornaments");
  ASSERT_NE(orn, nullptr);
  EXPECT_EQ(ChildNames(*orn), (std::vector<std::string>{"Tree", "Flower", "PottedPlant", "StreetLight"}));
  // The table decides what is expected: an ornament with MaxGrade 4 needs a group named exactly
  // like its OrnType with 4 children, one for each grade.
  for (const auto& [kind, grades] : MaxGrades("ornament", "OrnType")) {
    const json* group = Child(*orn, kind);
    ASSERT_NE(group, nullptr) << kind;
    ASSERT_EQ((*group)["children"].size(), static_cast<size_t>(grades)) << kind;
    for (const auto& piece : (*group)["children"]) {
      EXPECT_FALSE(piece.value("active", true)) << kind << " pieces wait to be bought";
      EXPECT_FALSE(piece["children"].empty()) << kind << " grade " << piece["name"];
    }
  }

  const json* fac = Child(city, "facilities");
  ASSERT_NE(fac, nullptr);
  EXPECT_EQ(ChildNames(*fac), (std::vector<std::string>{"BusStop", "Bridge", "FastFood", "Donut", "Park"}));
  // The grades come from the facility table, so raising a MaxGrade there without generating the
  // cities anew fails here.
  const auto facGrades = MaxGrades("facility", "FacType");
  EXPECT_EQ((*Child(*fac, "BusStop"))["children"].size(), static_cast<size_t>(facGrades.at("BusStop")));
  EXPECT_EQ((*Child(*fac, "Park"))["children"].size(), static_cast<size_t>(facGrades.at("Park")));
  EXPECT_EQ((*Child(*fac, "Bridge"))["children"].size(), static_cast<size_t>(facGrades.at("Bridge")));
  // The two stands are not measured against a grade: each only has to start hidden and have
  // something in it.
  for (const char* stand : {"FastFood", "Donut"}) {
    EXPECT_FALSE(Child(*fac, stand)->value("active", true)) << stand << " shows once bought";
    EXPECT_FALSE((*Child(*fac, stand))["children"].empty());
  }

  const json* bus = Child(city, "BusCtrl");
  ASSERT_NE(bus, nullptr);
  ASSERT_TRUE(bus->contains("components"));
  EXPECT_EQ((*bus)["components"][0]["type"], "BusCtrl");
  const json* path = Child(*bus, "path");
  ASSERT_NE(path, nullptr);
  EXPECT_NE(engine::Template::Load(path->value("template", "")), nullptr);
  EXPECT_NE(Child(*bus, "UpButton"), nullptr);
}

TEST_P(RenderCityTemplates, EveryLevelHasItsTappableStations) {
  const json city = Load();
  ASSERT_TRUE(city.is_object());
  auto layout = engine::Template::Load("Prefab/Paths/Layout/Scene_" + std::to_string(GetParam()));
  ASSERT_NE(layout, nullptr);
  const json* track = Child(city, "Track");
  ASSERT_NE(track, nullptr);
  // The layout is the reference: level N in it belongs to the node Track_N, which must hold as
  // many box colliders as the level lists stations.
  for (const auto& level : layout->Json()["levels"]) {
    const json* node = Child(*track, "Track_" + std::to_string(level["level"].get<int>()));
    ASSERT_NE(node, nullptr);
    int colliders = 0;
    // Walk goes into nested templates, so colliders that a station gets from its own template are
    // counted too.
    Walk(*node, [&](const json& n) {
      if (!n.contains("components")) return;
      for (const auto& c : n["components"])
        if (c.value("type", "") == "BoxCollider") {
          // Holds for every box collider under a track, so one added there for another purpose
          // would fail both here and in the count.
          EXPECT_EQ(n.value("tag", ""), "Station");
          EXPECT_EQ(n.value("layer", 0), engine::LayerMask::kRay);
          ++colliders;
        }
    });
    EXPECT_EQ(colliders, static_cast<int>(level["stations"].size())) << "Track_" << level["level"];
  }
}

TEST_P(RenderCityTemplates, EveryShapeEntryReadsCleanlyAndBuildsAMesh) {
  const json city = Load();
  ASSERT_TRUE(city.is_object());
  // Has to exist before the walk, because the messages logged while shapes are read are examined
  // at the end.
  engine::LogCapture cap;
  int shapes = 0, templates = 0;
  Walk(city, [&](const json& n) {
    if (n.contains("template")) {
      ++templates;
      // Walk skips a template it cannot load, and the shapes inside would go unchecked, so the
      // visitor loads each one itself to report it.
      EXPECT_NE(engine::Template::Load(n["template"].get<std::string>()), nullptr) << n["template"];
    }
    if (!n.contains("components")) return;
    for (const auto& c : n["components"]) {
      if (c.value("type", "") != "Shape") continue;
      // A new Shape for each entry, so nothing read from an earlier one can fill in for a field
      // missing here.
      engine::Shape s;
      s.Deserialize(c);
      EXPECT_FALSE(s.mesh().empty()) << n.value("name", "") << ": " << c.dump().substr(0, 120);
      ++shapes;
    }
  });
  // Guards against a walk that finds next to nothing, in which case the checks inside it would
  // pass without having tested anything.
  EXPECT_GT(shapes, 300);
  EXPECT_GT(templates, 1);
  // rfind with position 0 can only match at the start of the line, so this rejects messages that
  // begin with "Shape:" and lets others mention it.
  for (const auto& line : cap.Lines()) EXPECT_EQ(line.text.rfind("Shape:", 0), std::string::npos) << line.text;
}

// Called while gtest registers the tests, before any fixture exists, so it reads the table
// directly. A new row in it brings another run of every templated city test.
std::vector<int> CityIds() {
  std::vector<int> ids;
  for (const auto& row : Table("scene")) ids.push_back(std::stoi(row.at("Index")));
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Cities, RenderCityTemplates, ::testing::ValuesIn(CityIds()));

// ------------------------------------------------------------------------------------------------
// The booted game

class RenderBootedCity : public zrtest::GameTest {
 protected:
  // The screen size is shared state: it goes back to 1080 by 1920 so that whatever size a test
  // leaves does not reach the next one.
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    zrtest::GameTest::TearDown();
  }
};

TEST_F(RenderBootedCity, TheFrameShowsTheCityOnItsGroundUnderTheHud) {
  RunFor(2.0);
  // A quarter of 1080 by 1920 each way, so the proportions stay the same with a sixteenth of the
  // pixels.
  engine::SurfaceTarget target(270, 480);
  engine::Renderer r(target.renderer());
  r.DrawFrame();
  // SDL queues drawing commands, so the surface is only up to date for reading pixels after a
  // flush.
  SDL_RenderFlush(target.renderer());
  ASSERT_TRUE(r.stats().hasCamera);
  EXPECT_GT(r.stats().scene.triangles, 500);
  // At least a twentieth of the picture, more than 6480 of its 129600 pixels, has to be exactly
  // this colour.
  EXPECT_GT(rendertest::CountPixels(target.surface(), Hex("#7CC36B")), 270 * 480 / 20);
}

// The ground of the city is kept between frames; a bigger road loop is new ground and shows on the
// very next frame, exactly as a renderer drawing from scratch shows it.
TEST_F(RenderBootedCity, ARoadLevelBoughtShowsOnTheNextFrameOverTheKeptGround) {
  // The ground alone: the tutorial's welcome card, which a fresh run shows over the middle of the
  // city, is taken away first (a card over ground that just changed is drawn a little differently
  // from a frame drawn from scratch, which is the UI drawing's business, not the ground's).
  if (engine::GameObject* guide = engine::Engine::Get().scene().Find("Guide")) guide->SetActive(false);
  RunFor(2.0);
  SceneInfo* info = SceneMgr::Instance().GetCurInfo();
  ASSERT_NE(info, nullptr);
  // The test buys one more level below, so there must be one left to buy.
  ASSERT_LT(info->RoadLv(), info->maxRoadLv);
  // The city alone: the HUD's textures depend on what the renderer drew before.
  std::vector<engine::Canvas*> canvases;
  // The canvases are gathered from all roots first and switched off afterwards, so the search is
  // over before anything changes.
  for (auto& root : engine::Engine::Get().scene().roots()) root->GetComponentsInChildren(canvases);
  for (engine::Canvas* c : canvases) c->gameObject()->SetActive(false);
  engine::SurfaceTarget target(270, 480);
  engine::Renderer r(target.renderer());
  // Several frames with nothing bought, to let the renderer settle on reusing its ground; the next
  // check confirms that it did.
  for (int i = 0; i < 4; ++i) {
    Step();
    r.DrawFrame();
  }
  ASSERT_EQ(r.stats().ground, engine::GroundLayer::Use::Kept);
  SDL_RenderFlush(target.renderer());
  // A copy, since the next frame is drawn over the same surface.
  SDL_Surface* before = SDL_DuplicateSurface(target.surface());
  ASSERT_NE(before, nullptr);
  info->RefreshRoadLv(info->RoadLv() + 1, false);
  Step();
  r.DrawFrame();
  SDL_RenderFlush(target.renderer());
  EXPECT_EQ(r.stats().ground, engine::GroundLayer::Use::Direct);
  // No Step comes between the two drawings, so both renderers show the same moment of the game and
  // may be compared pixel by pixel.
  engine::SurfaceTarget fresh(270, 480);
  engine::Renderer scratch(fresh.renderer());
  scratch.DrawFrame();
  SDL_RenderFlush(fresh.renderer());
  int changed = 0, unlikeScratch = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 270; ++x) {
      const rendertest::Rgb now = rendertest::PixelAt(target.surface(), x, y);
      changed += now == rendertest::PixelAt(before, x, y) ? 0 : 1;
      unlikeScratch += now == rendertest::PixelAt(fresh.surface(), x, y) ? 0 : 1;
    }
  SDL_FreeSurface(before);
  // Both counts are needed: the first shows that the new road is visible at all, the second that
  // nothing of the old ground is left in the picture.
  EXPECT_GT(changed, 100);
  EXPECT_EQ(unlikeScratch, 0);
}

TEST_F(RenderBootedCity, ARayThroughAStationsPixelFindsItsCollider) {
  engine::GameObject* level = engine::Engine::Get().scene().Find("SceneCtrl/Scene_1/Track/Track_1");
  ASSERT_NE(level, nullptr);
  std::vector<engine::BoxCollider*> boxes;
  level->GetComponentsInChildren(boxes);
  ASSERT_FALSE(boxes.empty());
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  for (engine::BoxCollider* box : boxes) {
    // The collider's centre is local, so it is taken to the world, then to a screen position, and
    // from there back into a ray, the way a tap would go.
    const engine::Vec3 centre = box->transform().TransformPoint(box->center);
    const engine::Vec3 s = cam->WorldToScreenPoint(centre);
    engine::Vec3 origin, dir;
    cam->ScreenPointToRay(s.x, s.y, origin, dir);
    // The mask limits the ray to the layer the template test requires of stations, within a
    // distance of 500.
    auto hit = engine::Physics::Raycast(origin, dir, 500, engine::LayerMask::GetMask("Ray"));
    ASSERT_TRUE(hit.has_value()) << box->gameObject()->name;
    EXPECT_TRUE(hit->gameObject()->CompareTag("Station"));
  }
}

TEST(RenderCityTemplateFiles, CommittedFilesMatchTheGenerator) {
  // The shell's own lookup returns nonzero when there is no python3, and the test is then skipped
  // instead of failing.
  if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const std::string cmd = "python3 '" + std::string(ZR_SOURCE_DIR) + "/tools/cities/generate.py' --check";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run: python3 tools/cities/generate.py";
}

TEST(RenderScreenshotFlag, AHeadlessRunWritesAPngAndEnds) {
  zrtest::TempDir dir;
  const std::string shot = (dir.path() / "city.png").string();
  // The offscreen and dummy drivers let the program run without a display or sound device, and the
  // data directory keeps its files inside the temporary one.
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"") + ZR_BINARY +
                          "\" --headless --data-dir \"" + (dir.path() / "data").string() + "\" --screenshot \"" + shot +
                          "\" > \"" + (dir.path() / "out.txt").string() + "\" 2>&1";
  // system() waits for the program to end, so the picture and the log are complete when they are
  // read below.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr) << "no picture at " << shot;
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1920);
  SDL_FreeSurface(s);
  // The console shows warnings and errors only; the log file keeps the line.
  std::ifstream log(dir.path() / "data" / "zanbury-rails.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("screenshot written to " + shot), std::string::npos) << text.str();
}

}  // namespace
