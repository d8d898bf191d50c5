#include "framework/WindowFit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "framework/WindowMgr.h"

namespace WindowFit {

namespace {

using engine::GameObject;
using engine::Rect;
using engine::UIFrame;

constexpr float kEdge = 0.5f;  // canvas units of rounding allowed when comparing edges

constexpr float kNone = std::numeric_limits<float>::max();

struct Bounds {
  float x0 = kNone, y0 = kNone;
  float x1 = -kNone, y1 = -kNone;
  bool AnyX() const { return x0 <= x1; }
  bool AnyY() const { return y0 <= y1; }
};

// The frame of a child as laid out, without its own scale: what animates a part (a close button
// growing in, a pulse, the hover on a button at the edge) must not make the card breathe.
UIFrame Plain(const UIFrame& parent, const GameObject* go) {
  UIFrame f = engine::RectTransform::ChildFrame(parent, go);
  f.scale = parent.scale;
  return f;
}

// The window's frame at its own scale of 1.
UIFrame WindowFrame(const GameObject* window) {
  const UIFrame parent = engine::RectTransform::FrameOf(window->parent());
  UIFrame f = engine::RectTransform::ChildFrame(parent, window);
  f.scale = parent.scale;
  return f;
}

bool SpansWidth(const Rect& r, const Rect& window) {
  return r.xMin() <= window.xMin() + kEdge && r.xMax() >= window.xMax() - kEdge;
}
bool SpansHeight(const Rect& r, const Rect& window) {
  return r.yMin() <= window.yMin() + kEdge && r.yMax() >= window.yMax() - kEdge;
}

// What the content of a window was worked out from, part by part in the order the walk met them:
// the part (with its children and components as they were), its place and its rectangle's fields.
// While every part still reads the same, the walk would give the same content.
struct Part {
  const GameObject* go = nullptr;
  uint64_t structure = 0;
  const engine::RectTransform* rt = nullptr;
  float x = 0, y = 0;
  engine::Vec2 anchorMin, anchorMax, pivot, sizeDelta;
  bool pending = false;

  static Part Of(const GameObject* go, const engine::RectTransform* rt) {
    Part p;
    p.go = go;
    p.structure = go->structureVersion();
    p.rt = rt;
    p.x = go->transform().localPosition.x;
    p.y = go->transform().localPosition.y;
    if (rt) {
      p.anchorMin = rt->anchorMin;
      p.anchorMax = rt->anchorMax;
      p.pivot = rt->pivot;
      p.sizeDelta = rt->sizeDelta;
      p.pending = rt->placementPending();
    }
    return p;
  }
  // Reads the part again; only called while its parent still has the children it had, so `go` lives.
  // Field by field, stopping at the first that differs (asked for every part of every shown window
  // every frame).
  bool Same() const {
    const auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    const auto same2 = [&](const engine::Vec2& a, const engine::Vec2& b) { return same(a.x, b.x) && same(a.y, b.y); };
    if (structure != go->structureVersion()) return false;
    const auto& at = go->transform().localPosition;
    if (!same(x, at.x) || !same(y, at.y)) return false;
    if (!rt) return true;
    return pending == rt->placementPending() && same2(anchorMin, rt->anchorMin) && same2(anchorMax, rt->anchorMax) &&
           same2(pivot, rt->pivot) && same2(sizeDelta, rt->sizeDelta);
  }
};

struct Measure {
  uint64_t used = 0;  // the fitting pass that last asked
  UIFrame frame;
  std::vector<Part> parts;
  bool any = false;
  Rect content;
};

// One measure per window object; a window destroyed and another made at its address is told apart
// by its structure version, which never repeats.
std::unordered_map<const GameObject*, Measure>& Measures() {
  static std::unordered_map<const GameObject*, Measure> measures;
  return measures;
}
uint64_t fitPass = 0;

bool SameFrame(const UIFrame& a, const UIFrame& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.scale.x == b.scale.x && a.scale.y == b.scale.y &&
         a.local == b.local && a.inCanvas == b.inCanvas;
}

bool StillHolds(const Measure& m, const UIFrame& frame) {
  if (!SameFrame(m.frame, frame)) return false;
  // Parts come parent first: a part is read only after its parent was found unchanged.
  for (const Part& p : m.parts)
    if (!p.Same()) return false;
  return true;
}

void Walk(const GameObject* go, const UIFrame& frame, const Rect& window, Bounds& b, std::vector<Part>& parts) {
  for (const auto& child : go->children()) {
    const UIFrame f = Plain(frame, child.get());
    parts.push_back(Part::Of(child.get(), child->GetComponent<engine::RectTransform>()));
    const Rect r = f.World();
    const bool wide = SpansWidth(r, window), tall = SpansHeight(r, window);
    if (wide && tall) continue;
    const bool clips = child->GetComponent<engine::RectMask2D>() != nullptr;
    if (child->GetComponent<engine::Graphic>() || clips) {
      if (!wide) {
        b.x0 = std::min(b.x0, r.xMin());
        b.x1 = std::max(b.x1, r.xMax());
      }
      if (!tall) {
        b.y0 = std::min(b.y0, r.yMin());
        b.y1 = std::max(b.y1, r.yMax());
      }
    }
    if (!clips) Walk(child.get(), f, window, b, parts);
  }
}

// The largest scale round `origin` that keeps [lo, hi] inside [min, max].
float Room(float origin, float lo, float hi, float min, float max) {
  float s = std::numeric_limits<float>::max();
  if (hi > origin + kEdge) s = std::min(s, (max - origin) / (hi - origin));
  if (lo < origin - kEdge) s = std::min(s, (origin - min) / (origin - lo));
  return s;
}

template <class Mgr>
void FitAll() {
  if (!Mgr::HasInstance()) return;
  for (auto& [name, entry] : Mgr::Instance().allList)
    if (auto* w = entry.window.Get(); w && w->gameObject()->activeInHierarchy()) Fit(w->gameObject());
}

}  // namespace

namespace {

// The content of `window`, laid out in frame `f`.
bool ContentIn(const GameObject* window, const UIFrame& f, Rect& out) {
  Measure& m = Measures()[window];
  m.used = fitPass;
  if (m.parts.empty() || !StillHolds(m, f)) {
    m.frame = f;
    m.parts.clear();
    m.parts.push_back(Part::Of(window, window->GetComponent<engine::RectTransform>()));
    Bounds b;
    Walk(window, f, f.World(), b, m.parts);
    m.any = b.AnyX() || b.AnyY();
    const Rect w = f.World();
    // A part that spans one way stands for the window's own extent that way.
    m.content = Rect::MinMax({b.AnyX() ? b.x0 : w.center().x, b.AnyY() ? b.y0 : w.center().y},
                             {b.AnyX() ? b.x1 : w.center().x, b.AnyY() ? b.y1 : w.center().y});
  }
  if (!m.any) return false;
  out = m.content;
  return true;
}

float ScaleIn(const GameObject* window, const engine::RectTransform* rt, const UIFrame& f) {
  Rect c;
  engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas || !ContentIn(window, f, c)) return 1;
  const engine::Vec2 size = canvas->rootCanvas()->size();
  const engine::Vec2 o = f.origin;
  const auto room = [&](float margin) {
    return std::min(Room(o.x, c.xMin(), c.xMax(), margin, size.x - margin),
                    Room(o.y, c.yMin(), c.yMax(), margin, size.y - margin));
  };
  if (room(0) >= 1) return 1;
  // A window too small to see is no better than one cut off.
  return std::clamp(room(kMargin), 0.1f, 1.0f);
}

}  // namespace

bool Content(const GameObject* window, Rect& out) { return window && ContentIn(window, WindowFrame(window), out); }

float ScaleFor(const GameObject* window) {
  return window ? ScaleIn(window, window->GetComponent<engine::RectTransform>(), WindowFrame(window)) : 1;
}

void Fit(GameObject* window) {
  auto* rt = engine::RectTransform::Ensure(window);
  // The frame leaves the window's own scales out, so the fit below does not move it.
  const UIFrame f = WindowFrame(window);
  const float s = ScaleIn(window, rt, f);
  if (rt->visualScale == s) return;
  rt->visualScale = s;
  // What covers the whole window keeps covering it.
  const Rect whole = f.World();
  for (const auto& child : window->children()) {
    auto* crt = child->GetComponent<engine::RectTransform>();
    if (!crt) continue;
    const Rect r = Plain(f, child.get()).World();
    if (SpansWidth(r, whole) && SpansHeight(r, whole)) crt->visualScale = 1 / s;
  }
}

void Install() {
  Measures().clear();
  engine::Engine::Get().AddSystem(engine::FrameStage::PostUpdate, [] {
    ++fitPass;
    FitAll<WindowMgr>();
    FitAll<Vuxa::WindowMgr>();
    // The measures of windows closed or gone are dropped.
    std::erase_if(Measures(), [](const auto& kv) { return kv.second.used != fitPass; });
  });
}

}  // namespace WindowFit
