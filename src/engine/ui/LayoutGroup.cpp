/*
 * Measures a layout's children, works out a box for each, and writes the result back through their
 * RectTransforms. Boxes are first computed from the inner top-left corner with y growing
 * downwards; alignment, padding and the switch to the y-up anchored position come in the last
 * loop. Between the two, the group may resize itself to the measured block, and so the inner area
 * is read again. The tree walk runs this bottom-up, because a parent measures sizes that its
 * children's own layouts may have just changed.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(LayoutGroup)

void LayoutGroup::Deserialize(const nlohmann::json& f) {
  uijson::ReadEnum(
      f, "direction",
      {{"Vertical", Direction::Vertical}, {"Horizontal", Direction::Horizontal}, {"Grid", Direction::Grid}}, direction,
      "LayoutGroup");
  if (auto it = f.find("spacing"); it != f.end() && it->is_number())
    spacing = {it->get<float>(), it->get<float>()};
  else
    uijson::ReadVec2(f, "spacing", spacing);
  // Missing or non-numeric entries become 0, so [8, 8] sets left and right and zeroes top and
  // bottom. Without an array all four paddings keep their values.
  if (auto it = f.find("padding"); it != f.end() && it->is_array()) {
    auto at = [&](size_t i) { return i < it->size() && (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f; };
    padLeft = at(0);
    padRight = at(1);
    padTop = at(2);
    padBottom = at(3);
  }
  uijson::ReadVec2(f, "cellSize", cellSize);
  uijson::ReadInt(f, "constraintCount", constraintCount);
  uijson::ReadBool(f, "fitContent", fitContent);
  uijson::ReadEnum(f, "childAlignment",
                   {{"UpperLeft", TextAnchor::UpperLeft},
                    {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight},
                    {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter},
                    {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft},
                    {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}},
                   childAlignment, "LayoutGroup");
}

void LayoutGroup::Arrange() {
  GameObject* go = gameObject();
  if (!go) return;
  std::vector<RectTransform*> items;
  // Inactive children and those about to be destroyed take no slot, so the rest close up. A child
  // without a RectTransform is given one here.
  for (auto& ch : go->children())
    if (ch->activeSelf() && !ch->pendingDestroy()) items.push_back(RectTransform::Ensure(ch.get()));

  auto* own = RectTransform::Ensure(go);
  Rect area = own->rect();
  // Relies on TextAnchor being numbered row by row from the upper left: value 5 gives 5 % 3 = 2,
  // so x is 1 (right), and 5 / 3 = 1, so y is 0.5 (middle).
  float alignX = static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f;  // 0, 0.5, 1
  float alignY = static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f;  // from the top
  float innerW = area.width - padLeft - padRight;
  float innerH = area.height - padTop - padBottom;

  // Each item's box: left and top offsets from the inner top-left corner, and its size.
  struct Box {
    float x, y, w, h;
  };
  std::vector<Box> boxes;
  float usedW = 0, usedH = 0;
  if (direction == Direction::Grid) {
    // The last column has no gap after it, hence the spacing added to the width: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns.
    int cols = constraintCount > 0
                   ? constraintCount
                   : std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / (cellSize.x + spacing.x))));
    int n = static_cast<int>(items.size());
    // Division rounded up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows.
    int rows = (n + cols - 1) / cols;
    // A grid with fewer items than columns counts only the columns in use, so that centre or right
    // alignment moves the visible block.
    int usedCols = std::min(cols, std::max(n, 1));
    usedW = n ? usedCols * cellSize.x + (usedCols - 1) * spacing.x : 0;
    usedH = rows ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    for (int i = 0; i < n; ++i)
      boxes.push_back(
          {(i % cols) * (cellSize.x + spacing.x), (i / cols) * (cellSize.y + spacing.y), cellSize.x, cellSize.y});
  } else {
    bool vertical = direction == Direction::Vertical;
    float cursor = 0;
    for (RectTransform* rt : items) {
      Vec2 s = rt->size();
      if (vertical) {
        boxes.push_back({0, cursor, s.x, s.y});
        usedW = std::max(usedW, s.x);
      } else {
        boxes.push_back({cursor, 0, s.x, s.y});
        usedH = std::max(usedH, s.y);
      }
      cursor += (vertical ? s.y : s.x) + (vertical ? spacing.y : spacing.x);
    }
    // The cursor has one gap too many after the last item: heights 40 and 60 with spacing 10 leave
    // it at 120, and the total is 110.
    float total = items.empty() ? 0 : cursor - (vertical ? spacing.y : spacing.x);
    (vertical ? usedH : usedW) = total;
  }

  if (fitContent) {
    Vec2 size = own->size();
    // A column and a grid fit their height and a row its width; the other axis keeps its size.
    if (direction != Direction::Horizontal) size.y = usedH + padTop + padBottom;
    if (direction == Direction::Horizontal) size.x = usedW + padLeft + padRight;
    own->SetSize(size);
    area = own->rect();
    innerW = area.width - padLeft - padRight;
    innerH = area.height - padTop - padBottom;
  }

  // The block of items sits in the inner area by the alignment; in a column or row each item is
  // also aligned across the other axis.
  float blockX = (innerW - usedW) * alignX;
  float blockY = (innerH - usedH) * alignY;
  for (size_t i = 0; i < items.size(); ++i) {
    RectTransform* rt = items[i];
    const Box& b = boxes[i];
    float x = padLeft + blockX + b.x;
    float y = padTop + blockY + b.y;
    // Replaces the block offset, which is based on the widest item, by one for this item: 100 wide
    // in 300, centred, starts 100 in.
    if (direction == Direction::Vertical) x = padLeft + (innerW - b.w) * alignX;
    if (direction == Direction::Horizontal) y = padTop + (innerH - b.h) * alignY;
    // With both anchors on the parent's top-left corner, sizeDelta is the plain size. The anchors
    // must be set before SetAnchoredPosition(), which measures from them.
    rt->anchorMin = rt->anchorMax = {0, 1};
    if (direction == Direction::Grid)
      rt->sizeDelta = cellSize;
    else
      rt->sizeDelta = {b.w, b.h};
    // Moves from the box's top-left corner to the pivot and flips y: a box 10 below the top and 50
    // high with pivot 0.5 lands at -(10 + 25) = -35.
    rt->SetAnchoredPosition({x + rt->pivot.x * b.w, -(y + (1 - rt->pivot.y) * b.h)});
  }
}

namespace {

void ArrangeTree(GameObject* go) {
  // An inactive object ends the walk for its whole subtree.
  if (!go->activeSelf() || go->pendingDestroy()) return;
  for (auto& ch : go->children()) ArrangeTree(ch.get());
  if (!go->carriesRole(Component::kLayoutRole)) return;
  for (auto& c : go->components())
    if (auto* lg = dynamic_cast<LayoutGroup*>(c.get()); lg && lg->enabled()) lg->Arrange();
}

}  // namespace

void LayoutGroup::ArrangeAll(const Scene& scene) {
  for (auto& r : const_cast<Scene&>(scene).roots()) ArrangeTree(r.get());
}

}  // namespace engine
