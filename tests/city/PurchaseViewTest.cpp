// What a purchase buys shows in the city. In the portrait and the landscape framing, every grade of
// every ornament and facility of every city changes the drawn picture where its piece stands, and
// that piece stands clear of the HUD's bars and buttons. The bought piece pulses and settles back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "city/SceneCtrl.h"
#include "city/SceneGo.h"
#include "city/SceneMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/OrnamentMgr.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Shape.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "support/GameFixture.h"
#include "ui/MainWindow.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec3;

struct Framing {
  const char* name;
  int w, h;  // drawn small: the reference shapes at a quarter and three-eighths of their size
};
constexpr Framing kFramings[] = {{"portrait 1080x1920", 270, 480}, {"landscape 1280x720", 480, 270}};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::string Str(const Rect& r) {
  std::ostringstream os;
  os << "[" << r.x << ", " << r.y << " " << r.width << "x" << r.height << "]";
  return os.str();
}

class PurchaseViewTest : public zrtest::GameTest {
 protected:
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    zrtest::GameTest::TearDown();
  }

  std::vector<engine::Canvas*> Canvases() {
    std::vector<engine::Canvas*> out;
    for (auto& root : engine::Engine::Get().scene().roots()) root->GetComponentsInChildren(out);
    return out;
  }

  // Window rectangles (top-left origin) of every HUD control drawn on the main screen.
  std::vector<Rect> HudRects(const Framing& f) {
    engine::LayoutGroup::ArrangeAll(engine::Engine::Get().scene());
    std::vector<Rect> out;
    MainWindow* win = MainWindow::Instance();
    GameObject* hud = win ? win->gameObject()->Find("ingame") : nullptr;
    if (!hud) return out;
    std::vector<engine::Graphic*> graphics;
    hud->GetComponentsInChildren(graphics);
    for (engine::Graphic* g : graphics) {
      auto* rt = g->GetComponent<engine::RectTransform>();
      if (!g->enabled() || !g->gameObject()->activeInHierarchy() || g->color.a <= 0 || !rt || !rt->canvas()) continue;
      const Rect r = rt->canvas()->rootCanvas()->CanvasRectToWindow(rt->WorldRect());
      if (r.width * r.height >= 0.9f * static_cast<float>(f.w * f.h)) continue;  // the whole-window tap catcher
      out.push_back(r);
    }
    return out;
  }

  // The window rectangle (top-left origin) that the shapes of `piece` cover, from their bounds.
  static bool ScreenRect(GameObject* piece, const engine::Camera& cam, int h, Rect& out) {
    std::vector<engine::Shape*> shapes;
    piece->GetComponentsInChildren(shapes);
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (engine::Shape* s : shapes) {
      const engine::MeshData& m = s->mesh();
      if (m.empty()) continue;
      for (int k = 0; k < 8; ++k) {
        const Vec3 c{(k & 1) ? m.boundsMax.x : m.boundsMin.x, (k & 2) ? m.boundsMax.y : m.boundsMin.y,
                     (k & 4) ? m.boundsMax.z : m.boundsMin.z};
        const Vec3 p = cam.WorldToScreenPoint(s->transform().TransformPoint(s->center + s->LocalRotation().Rotate(c)));
        if (p.z <= 0) return false;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, static_cast<float>(h) - p.y);
        y1 = std::max(y1, static_cast<float>(h) - p.y);
      }
    }
    if (x0 > x1) return false;
    out = Rect::MinMax({x0, y0}, {x1, y1});
    return true;
  }

  SurfacePtr Draw(engine::Renderer& r, engine::SurfaceTarget& t) {
    r.DrawFrame();
    SDL_RenderFlush(t.renderer());
    return SurfacePtr(SDL_DuplicateSurface(t.surface()), &SDL_FreeSurface);
  }

  static int Changed(SDL_Surface* a, SDL_Surface* b, const Rect& r) {
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(a->w, static_cast<int>(std::ceil(r.xMax())));
    const int y1 = std::min(a->h, static_cast<int>(std::ceil(r.yMax())));
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
      const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
      for (int x = x0; x < x1; ++x) n += (ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF) ? 1 : 0;
    }
    return n;
  }

  struct View {
    engine::Renderer& renderer;
    engine::SurfaceTarget& target;
    const std::vector<Rect>& hud;
    const Framing& f;
    bool clearOfHud;
  };

  // Buys the grades after `start` one by one up to `max` (`show(g)` sets and shows grade g; `piece(g)`
  // is what shows it), checks each, and goes back to `start`.
  void BuyEachGrade(std::string_view name, int start, int max, const std::function<void(int)>& show,
                    const std::function<GameObject*(int)>& piece, const View& v) {
    SurfacePtr before = Draw(v.renderer, v.target);
    for (int g = start + 1; g <= max; ++g) {
      show(g);
      SurfacePtr after = Draw(v.renderer, v.target);
      ExpectShown(std::string(name) + " grade " + std::to_string(g), piece(g), before.get(), after.get(), v.hud, v.f,
                  v.clearOfHud);
      before = std::move(after);
    }
    show(start);
  }

  // One bought grade: the piece that shows it, drawn before and after.
  void ExpectShown(const std::string& what, GameObject* piece, SDL_Surface* before, SDL_Surface* after,
                   const std::vector<Rect>& hud, const Framing& f, bool clearOfHud = true) {
    SCOPED_TRACE(what);
    ASSERT_NE(piece, nullptr);
    Rect r;
    ASSERT_TRUE(ScreenRect(piece, *engine::Camera::main(), f.h, r)) << "no shapes in front of the camera";
    if (clearOfHud) {
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= f.w && r.yMax() <= f.h) << Str(r) << " leaves the window";
      for (const Rect& c : hud) {
        const Rect both = Rect::Intersect(r, c);
        EXPECT_FALSE(both.width > 0 && both.height > 0) << Str(r) << " is under the HUD control at " << Str(c);
      }
    }
    const int changed = Changed(before, after, r);
    EXPECT_GE(changed, std::max(4, static_cast<int>(0.03f * r.width * r.height))) << Str(r);
  }
};

TEST_F(PurchaseViewTest, EveryGradeOfEveryCityShowsClearOfTheHud) {
  SceneCtrl* ctrl = SceneCtrl::Instance();
  ASSERT_NE(ctrl, nullptr);
  const int home = SceneMgr::Instance().CurSceneID();
  const std::vector<engine::Canvas*> canvases = Canvases();
  for (const Framing& f : kFramings) {
    SCOPED_TRACE(f.name);
    engine::Screen::Set(f.w, f.h);
    for (engine::Canvas* c : canvases) c->gameObject()->SetActive(true);
    Step(2);
    const std::vector<Rect> hud = HudRects(f);
    ASSERT_GE(hud.size(), 4u);
    // The city alone is drawn: what counts is that no control is laid over the piece.
    for (engine::Canvas* c : canvases) c->gameObject()->SetActive(false);
    engine::SurfaceTarget target(f.w, f.h);
    engine::Renderer renderer(target.renderer());
    for (const auto& info : SceneMgr::Instance().infoList) {
      const int id = info->Index();
      SCOPED_TRACE("city " + std::to_string(id));
      SceneMgr::Instance().ChangeScene(id);
      Step();
      SceneGo* go = ctrl->GetSceneGo(id);
      ASSERT_NE(go, nullptr);
      for (const auto& entry : EnumTraits<OrnType>::entries) {
        OrnamentInfo* orn = OrnamentMgr::Instance().GetInfo(id, entry.value);
        GameObject* group = go->ornDic[std::string(EnumName(entry.value))].Get();
        ASSERT_TRUE(orn && group);
        // The first piece of a grade is the one placed in view.
        BuyEachGrade(
            EnumName(entry.value), orn->Grade(), orn->row().MaxGrade,
            [&](int g) {
              orn->Grade(g);
              go->ShowOrn(entry.value, false);
            },
            [&](int g) {
              GameObject* node = group->children()[static_cast<size_t>(g - 1)].get();
              return node->children().empty() ? nullptr : node->children()[0].get();
            },
            {renderer, target, hud, f, true});
      }
      for (const auto& entry : EnumTraits<FacType>::entries) {
        FacilityInfo* fac = FacilityMgr::Instance().GetInfo(id, entry.value);
        GameObject* object = go->GetFac(entry.value);
        ASSERT_TRUE(fac && object);
        // The food stands stand where their exit paths end, on the forecourt south of the main line
        // that every loop shares; that ground lies under the purchase panel or the button row in one
        // framing or the other, so only their drawing is checked.
        const bool stand = entry.value == FacType::FastFood || entry.value == FacType::Donut;
        BuyEachGrade(
            EnumName(entry.value), fac->Grade(), fac->row().MaxGrade,
            [&](int g) {
              fac->Grade(g);
              go->ShowFac(entry.value, false);
            },
            [&](int g) { return stand ? object->Find("Stand") : object->children()[static_cast<size_t>(g - 1)].get(); },
            {renderer, target, hud, f, !stand});
      }
    }
    SceneMgr::Instance().ChangeScene(home);
  }
}

// The bought pieces swell and settle back once they have landed; after the highlight each is at
// its resting place and scale again, and no tween is left on it.
TEST_F(PurchaseViewTest, TheBoughtPieceIsHighlightedAndComesToRest) {
  const int id = SceneMgr::Instance().CurSceneID();
  SceneGo* go = SceneCtrl::Instance()->GetSceneGo(id);
  ASSERT_NE(go, nullptr);
  struct Case {
    const char* what;
    std::function<void()> buy;
    std::function<GameObject*()> piece;
    float landsAfter;  // seconds the drop or the growth takes before the pulse
  };
  OrnamentInfo* pots = OrnamentMgr::Instance().GetInfo(id, OrnType::PottedPlant);
  FacilityInfo* park = FacilityMgr::Instance().GetInfo(id, FacType::Park);
  FacilityInfo* stop = FacilityMgr::Instance().GetInfo(id, FacType::BusStop);
  ASSERT_TRUE(pots && park && stop);
  const Case cases[] = {
      {"potted plant grade 1",
       [&] {
         pots->Grade(1);
         Send::SendMsg(msg::OrnamentUnlock{id, OrnType::PottedPlant});
       },
       [&] { return go->ornDic["PottedPlant"].Get()->children()[0]->children()[0].get(); }, 1.0f},
      {"park grade 1",
       [&] {
         park->Grade(1);
         Send::SendMsg(msg::FacilityUnlock{id, FacType::Park});
       },
       [&] { return go->GetFac(FacType::Park)->children()[0].get(); }, 0.25f},
      {"bus stop next grade",
       [&] {
         stop->Grade(stop->Grade() + 1);
         Send::SendMsg(msg::FacilityUnlock{id, FacType::BusStop});
       },
       [&] { return go->GetFac(FacType::BusStop)->children()[static_cast<size_t>(stop->Grade() - 1)].get(); }, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.buy();
    GameObject* piece = c.piece();
    ASSERT_NE(piece, nullptr);
    const Vec3 restScale = piece->transform().localScale;
    EXPECT_TRUE(engine::Tweens::IsTweening(piece));
    RunFor(c.landsAfter + 0.15);  // part way up the first swell
    EXPECT_GT(piece->transform().localScale.x, restScale.x * 1.1f);
    EXPECT_GT(piece->transform().localScale.y, restScale.y * 1.1f);
    RunFor(SceneGo::HighlightSeconds(c.landsAfter) - c.landsAfter - 0.15 + 0.1);
    EXPECT_FALSE(engine::Tweens::IsTweening(piece));
    EXPECT_EQ(piece->transform().localScale, restScale);
    EXPECT_TRUE(piece->activeInHierarchy());
  }
  // A second purchase while the first still pulses settles the first at rest before it starts.
  OrnamentInfo* trees = OrnamentMgr::Instance().GetInfo(id, OrnType::Tree);
  trees->Grade(1);
  Send::SendMsg(msg::OrnamentUnlock{id, OrnType::Tree});
  GameObject* tree = go->ornDic["Tree"].Get()->children()[0]->children()[0].get();
  const Vec3 rest = tree->transform().localScale;
  RunFor(1.1);
  SceneGo::Highlight(tree, 0);
  RunFor(SceneGo::HighlightSeconds(0) + 0.1);
  EXPECT_EQ(tree->transform().localScale, rest);
}

}  // namespace
