#pragma once
// A UI layer: the root of a tree of widgets drawn over the scene.
//
// A root canvas covers the whole window. Its scale keeps the reference width (referenceResolution,
// 1080 x 1920 portrait) in view and at least two thirds of the reference height, so text stays
// legible on a landscape window; the canvas then reaches past the reference in the other direction
// (size()), and anchored widgets follow the window's edges (RectTransform keeps anchored positions
// when a parent's rectangle changes). On the reference shape the canvas is exactly the reference.
// Canvases are drawn and hit in
// sortOrder, then in hierarchy order; a nested canvas belongs to its parent's layer unless it sets
// overrideSorting.
//
// Template fields: "sortOrder" (0), "referenceResolution" ([1080, 1920]), "overrideSorting" (false).
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
  ZR_COMPONENT(Canvas)
 public:
  unsigned Roles() const override { return kCanvasRole; }
  int sortOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  bool overrideSorting = false;

  void Deserialize(const nlohmann::json& fields) override;

  // True when no Canvas sits above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Sorts on its own (root canvases and nested ones that override sorting).
  bool sortsOwnLayer() const { return isRootCanvas() || overrideSorting; }

  // The share of the reference height that always fits in the window.
  static constexpr float kMinHeightShare = 2.0f / 3.0f;

  // Window pixels per canvas unit for the current Screen size.
  float scaleFactor() const;
  // The root canvas's size in canvas units: the whole window.
  Vec2 size() const;
  // Screen point (bottom-left origin, pixels) <-> canvas point.
  Vec2 ScreenToCanvas(Vec2 screenPoint) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  // Window pixel (top-left origin, as the platform reports it) <-> canvas point.
  Vec2 WindowToCanvas(Vec2 windowPx) const;
  Vec2 CanvasToWindow(Vec2 canvasPoint) const;
  // Canvas rectangle in window pixels (top-left origin), for the renderer.
  Rect CanvasRectToWindow(const Rect& r) const;

  // The same mappings for a reference resolution, without a canvas at hand.
  static float ScaleFor(Vec2 referenceResolution);
  static Vec2 SizeFor(Vec2 referenceResolution);
  static Vec2 ScreenToReference(Vec2 screenPoint, Vec2 referenceResolution = {1080, 1920});
  static Vec2 ReferenceToScreen(Vec2 canvasPoint, Vec2 referenceResolution = {1080, 1920});
};

}  // namespace engine
