/*
 * Flattens the scene's UI into one drawing list. CollectUI arranges the layout groups, then Visit
 * descends from each root, handing a copy of Walk to each child, and appends a UIDrawItem per
 * enabled graphic to the current layer; Take sorts the layers and joins them.
 */
#include "engine/ui/UITree.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

struct Layer {
  int sortOrder;
  std::vector<UIDrawItem> items;
};

// State inherited down the tree. It is passed by value, so what one object changes reaches its
// descendants but not its siblings.
struct Walk {
  bool inCanvas = false;
  UIFrame frame;
  Canvas* root = nullptr;
  // An index, not a pointer: layers_ may reallocate as further canvases add layers.
  size_t layer = 0;
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

class Collector {
 public:
  void Visit(const GameObject* go, Walk w) {
    if (!go->activeSelf() || go->pendingDestroy()) return;
    auto* canvas = go->carriesRole(Component::kCanvasRole) ? go->GetComponent<Canvas>() : nullptr;
    if (canvas && !canvas->enabled()) return;  // a switched-off canvas hides its whole tree
    if (!w.inCanvas) {
      if (canvas) {
        w.inCanvas = true;
        w.root = canvas;
        w.frame = RectTransform::FrameOf(go);
        w.layer = NewLayer(canvas->sortOrder);
      }
    } else {
      w.frame = RectTransform::ChildFrame(w.frame, go);
      // A nested canvas changes only the layer: the root canvas, clip and opacity carry on from
      // above.
      if (canvas && canvas->overrideSorting) w.layer = NewLayer(canvas->sortOrder);
    }
    for (auto& c : go->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      // Drops what was gathered above; otherwise opacity multiplies, so 0.5 within 0.5 gives 0.25.
      if (g->ignoreParentGroups) {
        w.alpha = Clamp01(g->alpha);
        w.blocks = g->blocksRaycasts;
      } else {
        w.alpha *= Clamp01(g->alpha);
        w.blocks = w.blocks && g->blocksRaycasts;
      }
    }
    if (w.inCanvas) {
      Rect world = w.frame.World();
      // Set before the graphics below are collected, so the mask clips its own object's graphics
      // too; nested masks narrow the clip to their overlap.
      if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) {
        w.clip = w.clipped ? Rect::Intersect(w.clip, world) : world;
        w.clipped = true;
      }
      for (auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->gameObject() != go) continue;
        UIDrawItem item;
        item.graphic = g;
        item.canvas = w.root;
        item.sortOrder = layers_[w.layer].sortOrder;
        item.rect = world;
        item.clip = w.clip;
        item.clipped = w.clipped;
        item.alpha = w.alpha;
        item.raycastable = g->raycastTarget && w.blocks;
        layers_[w.layer].items.push_back(item);
      }
    }
    for (auto& ch : go->children()) Visit(ch.get(), w);
  }

  std::vector<UIDrawItem> Take() {
    // Stable, so layers of equal sortOrder keep the order in which the walk opened them.
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
    std::vector<UIDrawItem> out;
    for (auto& l : layers_) out.insert(out.end(), l.items.begin(), l.items.end());
    return out;
  }

 private:
  size_t NewLayer(int sortOrder) {
    layers_.push_back({sortOrder, {}});
    return layers_.size() - 1;
  }
  std::vector<Layer> layers_;
};

}  // namespace

std::vector<UIDrawItem> CollectUI(const Scene& scene) {
  LayoutGroup::ArrangeAll(scene);
  Collector c;
  // Scene::roots() is not const; the walk itself changes nothing but template positions.
  for (auto& r : const_cast<Scene&>(scene).roots()) c.Visit(r.get(), Walk{});
  return c.Take();
}

}  // namespace engine
