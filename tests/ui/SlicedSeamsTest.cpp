// The nine-sliced panels of the main screen drawn at several window sizes: the double-gold
// countdown pill, an upgrade card, its cost pill and the top bar each show their own colour all
// along the lines through their middle — no band where the city shows through, no one-pixel seam
// where two of their parts fail to meet — both while drawn in parts and once put together.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "ui/MainWindowFixture.h"

namespace {

using Pixel = uint32_t;  // 0xRRGGBB

Pixel At(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

struct Panel {
  std::string name;
  engine::Image* image = nullptr;
};

class SlicedSeamsTest : public uitest::HudTest {
 protected:
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    uitest::HudTest::TearDown();
  }

  engine::Image* SlicedAt(engine::GameObject* go) {
    auto* img = go ? go->GetComponent<engine::Image>() : nullptr;
    return img && img->type == engine::Image::Type::Sliced && go->activeInHierarchy() ? img : nullptr;
  }

  // The panels to look at, found in the main window as a player sees it.
  std::vector<Panel> Panels() {
    std::vector<Panel> out;
    out.push_back({"double-gold countdown", SlicedAt(Find("ingame/top_container/DoubleAD/Time"))});
    out.push_back({"top bar", SlicedAt(Find("ingame/top_container/bg"))});
    for (auto& card : Find("ingame/UpgradePanel")->children()) {
      if (!card->activeSelf()) continue;
      engine::GameObject* bg = card->Find("imgBG");
      out.push_back({"upgrade card", SlicedAt(bg)});
      engine::Image* cost = SlicedAt(bg ? bg->Find("imgCanUp") : nullptr);
      if (!cost) cost = SlicedAt(bg ? bg->Find("imgCantBuy") : nullptr);
      out.push_back({"cost pill", cost});
      break;
    }
    return out;
  }

  static engine::Rect WindowRect(const engine::Image& img) {
    const engine::Canvas* root = nullptr;
    for (const engine::GameObject* g = img.gameObject(); g; g = g->parent())
      if (auto* c = g->GetComponent<engine::Canvas>()) root = c;
    return root ? root->CanvasRectToWindow(img.WorldRect()) : engine::Rect{};
  }

  // Every graphic of the scene but `only` switched off (none: the city alone), for one frame.
  void DrawOnly(engine::Renderer& r, const engine::Image* only) {
    for (engine::Graphic* g : graphics_) g->SetEnabled(g == only);
    r.DrawFrame();
    for (engine::Graphic* g : graphics_) g->SetEnabled(true);
  }

  std::vector<engine::Graphic*> graphics_;
};

// A line of pixels across a panel, with the city behind it along the same line.
struct Line {
  std::vector<Pixel> shown, behind;
};

// A pixel unlike both its neighbours, which are alike.
bool Lone(const std::vector<Pixel>& v, size_t i) {
  return i > 0 && i + 1 < v.size() && v[i] != v[i - 1] && v[i] != v[i + 1] && v[i - 1] == v[i + 1];
}

// Where along the line the panel is missing (its pixel is the city's) or crossed by a one-pixel
// seam; empty when it is whole. A lone pixel over a lone pixel of the city is the city seen
// through a translucent panel (a lamp post behind the top bar), not a seam.
std::string Faults(const Line& l) {
  std::string out;
  for (size_t i = 0; i < l.shown.size(); ++i) {
    if (l.shown[i] == l.behind[i]) out += " see-through at " + std::to_string(i) + ";";
    if (Lone(l.shown, i) && !Lone(l.behind, i)) out += " seam at " + std::to_string(i) + ";";
  }
  return out;
}

TEST_F(SlicedSeamsTest, SlicedPanelsAreWholeAtEveryWindowSize) {
  Send::SendMsg(msg::DoubleGoldTime{125.0f, true});
  RunFor(0.6);
  for (auto& root : engine::Engine::Get().scene().roots()) root->GetComponentsInChildren(graphics_);
  const std::vector<Panel> panels = Panels();
  ASSERT_EQ(panels.size(), 4u);
  for (const Panel& p : panels) ASSERT_NE(p.image, nullptr) << p.name << " is not shown";

  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1000, 1000}, std::pair{576, 1024}, std::pair{1280, 720},
                      std::pair{720, 1280}, std::pair{777, 1333}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::SurfaceTarget target(w, h);
    ASSERT_TRUE(target.ok());
    engine::Renderer r(target.renderer());
    DrawOnly(r, nullptr);  // lays the screen out at this size
    SDL_RenderFlush(target.renderer());
    SDL_Surface* city = SDL_DuplicateSurface(target.surface());
    ASSERT_NE(city, nullptr);
    for (const Panel& p : panels) {
      SCOPED_TRACE(p.name);
      const engine::Rect wr = WindowRect(*p.image);
      const int x0 = static_cast<int>(std::round(wr.x)), x1 = static_cast<int>(std::round(wr.xMax()));
      const int y0 = static_cast<int>(std::round(wr.y)), y1 = static_cast<int>(std::round(wr.yMax()));
      ASSERT_GT(x1 - x0, 8);
      ASSERT_GT(y1 - y0, 8);
      // The first frames draw the nine parts; a size that stays is then drawn put together.
      for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        DrawOnly(r, p.image);
        SDL_RenderFlush(target.renderer());
        // Two pixels in from each end: the antialiased outline is the shape's, not a fault.
        const int cy = (y0 + y1) / 2, cx = (x0 + x1) / 2;
        Line row, column;
        for (int x = std::max(0, x0 + 2); x < std::min(w, x1 - 2); ++x) {
          row.shown.push_back(At(target.surface(), x, cy));
          row.behind.push_back(At(city, x, cy));
        }
        for (int y = std::max(0, y0 + 2); y < std::min(h, y1 - 2); ++y) {
          column.shown.push_back(At(target.surface(), cx, y));
          column.behind.push_back(At(city, cx, y));
        }
        EXPECT_EQ(Faults(row), "") << "the row through the middle, from x " << x0 + 2;
        EXPECT_EQ(Faults(column), "") << "the column through the middle, from y " << y0 + 2;
      }
    }
    SDL_FreeSurface(city);
  }
}

}  // namespace
