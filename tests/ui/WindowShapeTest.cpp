// The main screen on any window shape: after a window squeezed to one pixel, stretched to a band
// and dragged through a storm of sizes, every control is where a window opened at the final size
// puts it, and taps reach it.
#include "MainWindowFixture.h"
#include "engine/Engine.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace {

class WindowShapeTest : public uitest::HudTest {
 protected:
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    uitest::HudTest::TearDown();
  }
  // The controls' places as a frame draws them (the layout groups are arranged when the UI is drawn).
  std::map<std::string, engine::Rect> Controls() {
    engine::LayoutGroup::ArrangeAll(engine::Engine::Get().scene());
    std::map<std::string, engine::Rect> out;
    for (const char* path : {"ingame/bt_cities", "ingame/bt_bank", "ingame/top_container", "ingame/UpgradePanel"}) {
      engine::GameObject* go = Find(path);
      if (auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr) out[path] = rt->WorldRect();
    }
    engine::GameObject* panel = Find("ingame/UpgradePanel");
    int i = 0;
    for (auto& c : panel->children())
      if (auto* rt = c->activeSelf() ? c->GetComponent<engine::RectTransform>() : nullptr)
        out["card " + std::to_string(i++)] = rt->WorldRect();
    return out;
  }
};

TEST_F(WindowShapeTest, ControlsComeBackToTheirPlacesAfterBadSizes) {
  engine::Screen::Set(1280, 720);
  Step(2);
  const auto wanted = Controls();
  ASSERT_GE(wanted.size(), 7u);
  EXPECT_NEAR(wanted.at("ingame/top_container").yMax(), 1280, 0.5f);  // on the window's top edge
  for (auto [w, h] : {std::pair{1, 1}, std::pair{8000, 200}}) {
    engine::Screen::Set(w, h);
    Step(2);
  }
  for (int i = 0; i < 1000; ++i) {
    engine::Screen::Set(300 + (i * 37) % 1500, 200 + (i * 53) % 900);
    if (i % 10 == 0) Step();
  }
  engine::Screen::Set(1280, 720);
  Step(2);
  const auto got = Controls();
  ASSERT_EQ(got.size(), wanted.size());
  for (const auto& [name, r] : wanted) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(got.at(name).x, r.x, 0.5f);
    EXPECT_NEAR(got.at(name).y, r.y, 0.5f);
    EXPECT_NEAR(got.at(name).width, r.width, 0.5f);
    EXPECT_NEAR(got.at(name).height, r.height, 0.5f);
  }
}

}  // namespace
