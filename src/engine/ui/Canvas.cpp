/*
 * Converts points and sizes between the window and canvas units. The instance methods take the
 * reference resolution of the topmost canvas above them and hand it to the static mappings, so a
 * nested canvas's own resolution has no effect on its scale. Sizes and points both derive from
 * ScaleFor, which keeps them consistent.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Canvas)

void Canvas::Deserialize(const nlohmann::json& f) {
  uijson::ReadInt(f, "sortOrder", sortOrder);
  uijson::ReadVec2(f, "referenceResolution", referenceResolution);
  uijson::ReadBool(f, "overrideSorting", overrideSorting);
  // Either axis at zero or below replaces the whole pair, because ScaleFor divides by both.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) referenceResolution = {1080, 1920};
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  Canvas* top = const_cast<Canvas*>(this);
  // The walk doesn't stop at the first canvas found; each higher one replaces it.
  for (const GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
    if (g->carriesRole(kCanvasRole))
      if (auto* c = g->GetComponent<Canvas>()) top = c;
  return top;
}

float Canvas::ScaleFor(Vec2 ref) {
  // The smaller ratio wins, so both limits hold. With 1080 x 1920, a 1920 x 1080 window gives
  // min(1.78, 1080 / 1280) = 0.84, about 2276 x 1280 units.
  return std::min(static_cast<float>(Screen::width) / ref.x,
                  static_cast<float>(Screen::height) / (ref.y * kMinHeightShare));
}

Vec2 Canvas::SizeFor(Vec2 ref) {
  const float s = ScaleFor(ref);
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

Vec2 Canvas::ScreenToReference(Vec2 p, Vec2 ref) {
  const float s = ScaleFor(ref);
  return {p.x / s, p.y / s};
}

Vec2 Canvas::ReferenceToScreen(Vec2 c, Vec2 ref) {
  const float s = ScaleFor(ref);
  return {c.x * s, c.y * s};
}

float Canvas::scaleFactor() const { return ScaleFor(rootCanvas()->referenceResolution); }

Vec2 Canvas::size() const { return SizeFor(rootCanvas()->referenceResolution); }

Vec2 Canvas::ScreenToCanvas(Vec2 p) const { return ScreenToReference(p, rootCanvas()->referenceResolution); }

Vec2 Canvas::CanvasToScreen(Vec2 c) const { return ReferenceToScreen(c, rootCanvas()->referenceResolution); }

Vec2 Canvas::WindowToCanvas(Vec2 px) const { return ScreenToCanvas(Screen::FromWindow(px)); }

Vec2 Canvas::CanvasToWindow(Vec2 c) const { return Screen::ToWindow(CanvasToScreen(c)); }

Rect Canvas::CanvasRectToWindow(const Rect& r) const {
  return Rect::MinMax(CanvasToWindow(r.min()), CanvasToWindow(r.max()));
}

}  // namespace engine
