#pragma once
// Lays out the active children of its object in a column, a row or a grid, in sibling order, and
// optionally grows its own rectangle to fit them (a scroll list's content, a row of buttons).
// Children are anchored to the top-left corner and placed through their anchoredPosition; grid
// children also get the cell size. Layouts run before every UI walk (drawing, hit tests), innermost
// first, so a list is in place in the frame its items were added.
//
// Template fields: "direction" ("Vertical" default, "Horizontal", "Grid"), "spacing" (number or
// [x, y]), "padding" ([left, right, top, bottom]), "cellSize" ([w, h], grid), "constraintCount"
// (grid columns; 0 = as many as fit), "childAlignment" (TextAnchor name, default "UpperLeft"),
// "fitContent" (false: resize along the main axis, both axes for a grid's height).
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class Scene;

class LayoutGroup : public Component {
  ZR_COMPONENT(LayoutGroup)
 public:
  unsigned Roles() const override { return kLayoutRole; }
  enum class Direction { Vertical, Horizontal, Grid };

  Direction direction = Direction::Vertical;
  Vec2 spacing{0, 0};
  float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
  Vec2 cellSize{100, 100};
  int constraintCount = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitContent = false;

  void Deserialize(const nlohmann::json& fields) override;

  // Places the children now.
  void Arrange();
  // Arranges every active, enabled layout group of the scene, children before parents.
  static void ArrangeAll(const Scene& scene);
};

}  // namespace engine
