#pragma once
// The rectangle of a UI object, laid out relative to its parent's rectangle.
//
// Coordinates: canvas units (the reference resolution, 1080 x 1920), origin at the canvas's bottom
// left, y up. An object's `transform().localPosition` is the position of its pivot relative to the
// pivot of its parent's rectangle, in the parent's units; anchoredPosition is the same point measured
// from the anchor reference point instead. Scales multiply down the tree; rotation is not applied to
// rectangles (hit tests and drawing are axis-aligned).
//
//   size          = (anchorMax - anchorMin) * parentSize + sizeDelta
//   rect()        = { -pivot * size, size }                     (relative to the own pivot)
//   anchorRef     = parentRect.min + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize
//   localPosition = anchorRef + anchoredPosition
//
// An object without a RectTransform inside a canvas covers its parent's rectangle, moved by its
// localPosition. A root canvas (a Canvas with no Canvas above it) always covers the whole window
// (Canvas::size()), whatever its own fields say.
//
// Template fields: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition" ([x, y]).
// In a template, the object's "position" x and y are its anchoredPosition (as a UI editor shows it)
// unless "anchoredPosition" is given. The template placement becomes the local position when the
// object first wakes or is first measured; an object moved before that (a copy made by Instantiate,
// or code) keeps where it was put. When the parent's rectangle changes afterwards (the window was
// resized, or the object moved under another parent), the object keeps its anchored position: it
// stays at the same distance from the edges it is anchored to.
#include <optional>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the low side, excluded on the high side, so touching rectangles never both hit.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
  static Rect MinMax(Vec2 a, Vec2 b);                   // normalises swapped corners
  static Rect Intersect(const Rect& a, const Rect& b);  // empty (zero size) when they do not meet
};

// Where an object's rectangle sits on its canvas.
struct UIFrame {
  Vec2 origin{0, 0};  // canvas position of the pivot
  Vec2 scale{1, 1};   // accumulated scale from the canvas
  Rect local;         // rectangle relative to the pivot, in the object's own units
  bool inCanvas = false;
  Rect World() const;
  Vec2 ToCanvas(Vec2 localPoint) const;
  Vec2 ToLocal(Vec2 canvasPoint) const;
};

class RectTransform : public Component {
  ZR_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  // Extra scale around the pivot applied only to drawing and hit tests (a button's press state);
  // it leaves localScale to the game and its tweens.
  float visualScale = 1;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // The rectangle relative to the own pivot, in own units.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Sets sizeDelta so that the rectangle gets this size under the current anchors.
  void SetSize(Vec2 size);
  // Stretches over the whole parent (anchors 0..1, no size delta, centred pivot, no offset).
  void StretchToParent();

  // On the canvas (see the coordinates above).
  Rect WorldRect() const;
  UIFrame Frame() const;
  // A screen point (bottom-left origin, pixels) to a point relative to this object's pivot in own
  // units; false when the object is not under a canvas.
  bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;
  // The nearest Canvas at or above this object.
  Canvas* canvas() const;

  // Geometry of any object, with or without a RectTransform.
  static UIFrame FrameOf(const GameObject* go);
  // The frame of `go` given its parent's frame (used by tree walks).
  static UIFrame ChildFrame(const UIFrame& parent, const GameObject* go);
  static RectTransform* Ensure(GameObject* go);
  // The template placement waits for the object's first measure.
  bool placementPending() const { return pending_; }

 private:
  void ResolvePending() const;
  void ResolvePendingIn(const Rect& parentLocal) const;
  // Moves the object with its anchors when its parent's rectangle is not the one it was placed in.
  void FollowParent(const Rect& parentLocal) const;
  mutable bool pending_ = false;
  mutable std::optional<Rect> placedIn_;
  std::optional<Vec2> templateAnchored_;
};

}  // namespace engine
