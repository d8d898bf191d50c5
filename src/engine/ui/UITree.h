#pragma once
// Walks the canvases of the scene into one ordered list of visible graphics, bottom to top. The
// renderer draws this list; the event system hit-tests it from the top.
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class Scene;
class Canvas;
class Graphic;

struct UIDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas (for the screen mapping)
  int sortOrder = 0;         // of the layer it is drawn in
  Rect rect;                 // canvas coordinates
  Rect clip;                 // valid when `clipped`
  bool clipped = false;
  float alpha = 1;           // product of the canvas groups above
  bool raycastable = false;  // raycastTarget and no canvas group above blocks raycasts
  bool Hit(Vec2 canvasPoint) const {
    return raycastable && rect.Contains(canvasPoint) && (!clipped || clip.Contains(canvasPoint));
  }
};

// Active, enabled graphics under active, enabled canvases, in drawing order (layout groups are
// arranged first).
std::vector<UIDrawItem> CollectUI(const Scene& scene);

}  // namespace engine
