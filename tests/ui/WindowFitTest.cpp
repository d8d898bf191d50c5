// Every window the game can open fits the screen, its close button included: on a landscape
// 1280 x 720 window (where a card laid out for the tall portrait reference would be cut off), on the
// portrait reference (where no window changes), and again after a resize while it is open.
#include <algorithm>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITree.h"
#include "framework/BackKey.h"
#include "framework/WindowInfo.h"

namespace {

using engine::GameObject;
using engine::Rect;

// The windows of the game's own manager and of the SDK layer's, by their templates.
std::vector<std::string> WindowNames(const char* folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(engine::Resources::Root() / folder)) {
    const std::string file = e.path().filename().string();
    if (file.rfind("Win_", 0) == 0 && e.path().extension() == ".json") out.push_back(file.substr(4, file.size() - 9));
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Size {
  int w, h;
};

class WindowFitTest : public uitest::HudTest {
 protected:
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    uitest::HudTest::TearDown();
  }
  static std::string Where(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
  }
  static void ExpectInside(const Rect& px, const std::string& what) {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    EXPECT_TRUE(px.x >= -0.5f && px.y >= -0.5f && px.xMax() <= w + 0.5f && px.yMax() <= h + 0.5f)
        << what << " at " << Where(px) << " leaves the " << w << " x " << h << " screen";
  }
  // Everything the window draws lies on the screen (what a clipping rectangle hides aside), and so
  // does its close button, when it has one.
  static void ExpectOnScreen(const GameObject* window) {
    engine::LayoutGroup::ArrangeAll(engine::Engine::Get().scene());
    for (const auto& it : engine::CollectUI(engine::Engine::Get().scene())) {
      const GameObject* go = it.graphic->gameObject();
      if (it.alpha <= 0 || !BackKey::Below(go, window)) continue;
      const Rect r = it.clipped ? Rect::Intersect(it.rect, it.clip) : it.rect;
      if (r.width <= 0 || r.height <= 0) continue;
      ExpectInside(it.canvas->CanvasRectToWindow(r), go->name);
    }
    for (const char* name : {"btnClose", "bt_close"})
      if (const GameObject* close = Close(window, name)) {
        auto* rt = close->GetComponent<engine::RectTransform>();
        ExpectInside(rt->canvas()->CanvasRectToWindow(rt->WorldRect()), name);
      }
  }
  static const GameObject* Close(const GameObject* go, const char* name) {
    for (const auto& c : go->children()) {
      if (!c->activeSelf()) continue;
      if (c->name == name) return c.get();
      if (const GameObject* found = Close(c.get(), name)) return found;
    }
    return nullptr;
  }
  static float FitOf(const GameObject* window) {
    auto* rt = window->GetComponent<engine::RectTransform>();
    return rt ? rt->visualScale : 1;
  }
};

// A window the test opens: its manager's open, close and lookup.
struct Opener {
  const char* layer;
  std::vector<std::string> names;
  void (*open)(const std::string&);
  void (*close)(const std::string&);
  GameObject* (*find)(const std::string&);
  bool (*isOpen)(const std::string&);
};

const std::vector<Opener>& Openers() {
  static const std::vector<Opener> kOpeners = {
      {"game", WindowNames("ui"), [](const std::string& n) { WindowMgr::Instance().OpenWindow(n); },
       [](const std::string& n) { WindowMgr::Instance().CloseWindow(n); },
       [](const std::string& n) -> GameObject* {
         auto* w = WindowMgr::Instance().GetWindow(n);
         return w ? w->gameObject() : nullptr;
       },
       [](const std::string& n) { return WindowMgr::Instance().IsOpen(n); }},
      {"sdk", WindowNames("Vuxa/ui"), [](const std::string& n) { Vuxa::WindowMgr::Instance().OpenWindow(n); },
       [](const std::string& n) { Vuxa::WindowMgr::Instance().CloseWindow(n); },
       [](const std::string& n) -> GameObject* {
         auto* w = Vuxa::WindowMgr::Instance().GetWindow(n);
         return w ? w->gameObject() : nullptr;
       },
       [](const std::string& n) { return Vuxa::WindowMgr::Instance().IsOpen(n); }},
  };
  return kOpeners;
}

// The screens that replace the main screen (the main window's group) are no cards over it.
bool IsScreen(const GameObject* window) {
  auto* info = window->GetComponent<WindowInfoBase>();
  return info && info->group == 1;
}

TEST_F(WindowFitTest, EveryWindowFitsLandscapeAndPortraitWindows) {
  for (Size size : {Size{1280, 720}, Size{1080, 1920}}) {
    engine::Screen::Set(size.w, size.h);
    Step(2);
    int checked = 0;
    for (const Opener& o : Openers()) {
      for (const std::string& name : o.names) {
        SCOPED_TRACE(std::string(o.layer) + " window " + name + " at " + std::to_string(size.w) + " x " +
                     std::to_string(size.h));
        GameObject* window = o.find(name);
        if (!window || IsScreen(window)) continue;
        engine::LogCapture quiet;  // some windows want their data and say so
        o.open(name);
        RunFor(2.0);
        if (o.isOpen(name) && window->activeInHierarchy()) {
          ++checked;
          ExpectOnScreen(window);
          if (size.h == 1920) {
            EXPECT_EQ(FitOf(window), 1.0f) << "the portrait reference changed";
          }
        }
        o.close(name);
        RunFor(1.0);
      }
    }
    EXPECT_GE(checked, 12) << "too few windows opened to say anything";
  }
}

TEST_F(WindowFitTest, ATallWindowShrinksToFitAndComesBackAfterAResizeWhileOpen) {
  WindowMgr::Instance().OpenWindow("FacilityWindow");
  RunFor(1.0);
  ASSERT_TRUE(IsOpen("FacilityWindow"));
  GameObject* window = WindowMgr::Instance().GetWindow("FacilityWindow")->gameObject();
  EXPECT_EQ(FitOf(window), 1.0f);

  engine::Screen::Set(1280, 720);
  Step(2);
  const float fit = FitOf(window);
  EXPECT_LT(fit, 1.0f);
  ExpectOnScreen(window);
  // The card keeps its middle: it sits centred on the canvas as before.
  auto* rt = window->GetComponent<engine::RectTransform>();
  const Rect drawn = rt->WorldRect();
  const engine::Vec2 canvas = rt->canvas()->rootCanvas()->size();
  EXPECT_NEAR(drawn.center().x, canvas.x / 2, 0.5f);
  EXPECT_NEAR(drawn.center().y, canvas.y / 2, 0.5f);

  engine::Screen::Set(1080, 1920);
  Step(2);
  EXPECT_EQ(FitOf(window), 1.0f);
  ExpectOnScreen(window);

  // Every landscape window shows the same canvas height, so the card comes back to the same size.
  engine::Screen::Set(1920, 1080);
  Step(2);
  EXPECT_FLOAT_EQ(FitOf(window), fit);
  ExpectOnScreen(window);
}

// The window's content is measured again after any change of its parts: a part added, moved, grown,
// reparented, stripped of its graphic or destroyed while the window stays open.
TEST_F(WindowFitTest, TheFitFollowsEveryChangeOfTheContentWhileOpen) {
  engine::Screen::Set(1280, 720);
  WindowMgr::Instance().OpenWindow("FacilityWindow");
  RunFor(1.0);
  ASSERT_TRUE(IsOpen("FacilityWindow"));
  GameObject* window = WindowMgr::Instance().GetWindow("FacilityWindow")->gameObject();
  const float alone = FitOf(window);
  ASSERT_LT(alone, 1.0f);

  GameObject* holder = GameObject::Create("holder", window);
  engine::RectTransform::Ensure(holder)->sizeDelta = {10, 10};  // covers nothing, so its parts count
  GameObject* part = GameObject::Create("part", holder);
  auto* rt = engine::RectTransform::Ensure(part);
  rt->sizeDelta = {100, 100};
  part->AddComponent<engine::Image>();
  struct Case {
    const char* what;
    std::function<void()> change;
    int direction;  // -1: the window shrinks, 0: it keeps its fit, +1: back to the fit without the part
  };
  GameObject* parking = nullptr;
  const Case cases[] = {
      {"a part far below", [&] { rt->SetAnchoredPosition({0, -1200}); }, -1},
      {"moved further", [&] { rt->SetAnchoredPosition({0, -1600}); }, -1},
      {"grown", [&] { rt->sizeDelta = {100, 800}; }, -1},
      {"its holder moved", [&] { holder->transform().localPosition.y -= 300; }, -1},
      {"hidden (hidden parts count)", [&] { part->SetActive(false); }, 0},
      {"its graphic taken off", [&] { GameObject::Destroy(part->GetComponent<engine::Image>()); }, +1},
      {"a graphic again", [&] { part->AddComponent<engine::Image>(); }, -1},
      {"moved out of the window",
       [&] {
         parking = GameObject::Create("parking", window->parent());
         holder->SetParent(parking, false);
       },
       +1},
      {"moved back", [&] { holder->SetParent(window, false); }, -1},
      {"destroyed", [&] { GameObject::Destroy(holder); }, +1},
  };
  float fit = alone;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Step(2);
    const float now = FitOf(window);
    if (c.direction < 0) {
      EXPECT_LT(now, fit);
    } else {
      EXPECT_EQ(now, c.direction == 0 ? fit : alone);
    }
    fit = now;
  }
  ExpectOnScreen(window);
}

}  // namespace
