/*
 * Turns anchors, pivot and sizeDelta into rectangles in canvas coordinates. A frame is built from
 * the root canvas down, each object's frame following from its parent's, and rectangles are
 * computed on request, not stored. The transform's localPosition is the real position; the
 * anchored position is derived from it and the parent's rectangle. Two pieces of state keep them
 * in agreement: `pending_` marks a template position not yet converted, and `placedIn_` remembers
 * the parent rectangle used last. Building a frame settles both, so even const queries may move
 * the transform.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(RectTransform)

Rect Rect::MinMax(Vec2 a, Vec2 b) {
  // Sorting the corners keeps width and height non-negative, also when a negative scale has
  // mirrored a frame.
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), x1 = std::min(a.xMax(), b.xMax());
  float y0 = std::max(a.yMin(), b.yMin()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that only touch, or lie apart, give an empty result with zero size, not a negative
  // one.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect UIFrame::World() const { return Rect::MinMax(ToCanvas(local.min()), ToCanvas(local.max())); }

Vec2 UIFrame::ToCanvas(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }

Vec2 UIFrame::ToLocal(Vec2 c) const {
  // A frame scaled to 0 on an axis has no inverse there; the local coordinate becomes 0 instead of
  // infinity.
  auto div = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {div(c.x - origin.x, scale.x), div(c.y - origin.y, scale.y)};
}

namespace {

// The frame of a canvas of this size, pivot in the middle.
UIFrame RootFrame(Vec2 size, bool inCanvas) {
  UIFrame f;
  f.origin = {size.x * 0.5f, size.y * 0.5f};
  f.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  f.inCanvas = inCanvas;
  return f;
}

// The point in the parent's local space from which anchoredPosition is measured: the pivot's share
// of the way between the anchors. Anchors 0 and 1 with pivot 0.5 in a parent spanning -540 to 540
// give -540 + 0.5 * 1080 = 0.
Vec2 AnchorRef(const RectTransform& rt, const Rect& parent) {
  Vec2 a{rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x,
         rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y};
  return {parent.x + a.x * parent.width, parent.y + a.y * parent.height};
}

// The anchor span plus sizeDelta: stretched over a parent 1080 wide with sizeDelta.x of -40, the
// width is 1040. With equal anchors the size is sizeDelta itself.
Vec2 SizeIn(const RectTransform& rt, const Rect& parent) {
  return {(rt.anchorMax.x - rt.anchorMin.x) * parent.width + rt.sizeDelta.x,
          (rt.anchorMax.y - rt.anchorMin.y) * parent.height + rt.sizeDelta.y};
}

// The local rectangle of the parent of `go` (the reference canvas at the top of the scene).
Rect ParentLocal(const GameObject* go) {
  if (go && go->parent()) return RectTransform::FrameOf(go->parent()).local;
  return RootFrame({1080, 1920}, false).local;
}

}  // namespace

void RectTransform::Deserialize(const nlohmann::json& f) {
  uijson::ReadVec2(f, "anchorMin", anchorMin);
  uijson::ReadVec2(f, "anchorMax", anchorMax);
  uijson::ReadVec2(f, "pivot", pivot);
  uijson::ReadVec2(f, "sizeDelta", sizeDelta);
  templateAnchored_.reset();
  if (f.contains("anchoredPosition")) {
    Vec2 p;
    uijson::ReadVec2(f, "anchoredPosition", p);
    templateAnchored_ = p;
  }
  // The parent's rectangle is needed to place the object, so the conversion waits for Awake() or
  // the first query.
  pending_ = true;
}

void RectTransform::Awake() { ResolvePending(); }

void RectTransform::ResolvePending() const {
  if (pending_ && gameObject()) ResolvePendingIn(ParentLocal(gameObject()));
}

void RectTransform::ResolvePendingIn(const Rect& parentLocal) const {
  if (!pending_ || !gameObject()) return;
  pending_ = false;
  placedIn_ = parentLocal;
  Vec2 nodePos{0, 0};
  if (const nlohmann::json* node = gameObject()->sourceNode(); node && node->is_object())
    if (auto it = node->find("position"); it != node->end()) {
      Vec3 p = JsonVec3(*it, {});
      nodePos = {p.x, p.y};
    }
  Vec3& lp = transform().localPosition;
  // A localPosition that no longer equals the node's "position" was set by other code after
  // loading, and wins over the template.
  if (lp.x != nodePos.x || lp.y != nodePos.y) return;  // placed since the template: keep it
  // Without "anchoredPosition" the node's "position" is itself read as the anchored offset. An
  // anchor reference of (-540, 960) and an offset of (20, -30) give the local position (-520,
  // 930).
  Vec2 anchored = templateAnchored_ ? *templateAnchored_ : nodePos;
  Vec2 ref = AnchorRef(*this, parentLocal);
  lp.x = ref.x + anchored.x;
  lp.y = ref.y + anchored.y;
}

// Keeps the anchored position constant when the parent's rectangle changes: for a right-anchored
// child, a centred parent growing from 1000 to 1200 moves the reference from 500 to 600, so x
// grows by 100. Both references use the present anchors, so changing the anchors alone does not
// move the object.
void RectTransform::FollowParent(const Rect& parentLocal) const {
  if (pending_ || !gameObject()) return;
  if (placedIn_ && *placedIn_ != parentLocal) {
    const Vec2 from = AnchorRef(*this, *placedIn_), to = AnchorRef(*this, parentLocal);
    transform().localPosition.x += to.x - from.x;
    transform().localPosition.y += to.y - from.y;
  }
  placedIn_ = parentLocal;
}

Vec2 RectTransform::anchoredPosition() const {
  if (!gameObject()) return templateAnchored_.value_or(Vec2{0, 0});
  // The pending position is settled first and then moved along with the parent; only after both
  // does localPosition match the parent rectangle used below.
  ResolvePending();
  const Rect parent = ParentLocal(gameObject());
  FollowParent(parent);
  Vec2 ref = AnchorRef(*this, parent);
  return {transform().localPosition.x - ref.x, transform().localPosition.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  if (!gameObject()) {
    templateAnchored_ = p;
    pending_ = true;
    return;
  }
  pending_ = false;
  const Rect parent = ParentLocal(gameObject());
  // Records the rectangle this position was computed in, or the next FollowParent() would shift it
  // again.
  placedIn_ = parent;
  Vec2 ref = AnchorRef(*this, parent);
  transform().localPosition.x = ref.x + p.x;
  transform().localPosition.y = ref.y + p.y;
}

Rect RectTransform::rect() const { return FrameOf(gameObject()).local; }

// Solves SizeIn() for sizeDelta: a width of 500 in a parent 1080 wide with anchors 0 and 1 needs
// 500 - 1080 = -580. The position is untouched.
void RectTransform::SetSize(Vec2 s) {
  Rect parent = ParentLocal(gameObject());
  sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * parent.width, s.y - (anchorMax.y - anchorMin.y) * parent.height};
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {0, 0};
  // Comes last because the position is computed from the anchors and pivot set above.
  SetAnchoredPosition({0, 0});
}

Rect RectTransform::WorldRect() const { return Frame().World(); }

UIFrame RectTransform::Frame() const { return FrameOf(gameObject()); }

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
  Canvas* c = canvas();
  // Without a canvas above, `local` is left unwritten.
  if (!c) return false;
  Canvas* root = c->rootCanvas();
  local = Frame().ToLocal(root->ScreenToCanvas(screenPoint));
  return true;
}

// Finds the nearest canvas, beginning with the object itself, whereas FrameOf() starts from the
// topmost one.
Canvas* RectTransform::canvas() const {
  for (const GameObject* g = gameObject(); g; g = g->parent())
    if (g->carriesRole(kCanvasRole))
      if (auto* c = g->GetComponent<Canvas>()) return c;
  return nullptr;
}

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const GameObject* go) {
  UIFrame f;
  f.inCanvas = parent.inCanvas;
  auto* rt = go->GetComponent<RectTransform>();
  if (rt) {
    rt->ResolvePendingIn(parent.local);
    rt->FollowParent(parent.local);
    Vec2 size = SizeIn(*rt, parent.local);
    f.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  } else {
    // An object without a RectTransform passes its parent's rectangle on, so children below it
    // still anchor to that size.
    f.local = parent.local;
  }
  const Transform& t = go->transform();
  f.origin = parent.ToCanvas({t.localPosition.x, t.localPosition.y});
  float vs = rt ? rt->visualScale : 1.0f;
  // Scales multiply down the chain, so visualScale also affects the descendants: 2 * 0.5 * 1.1 =
  // 1.1.
  f.scale = {parent.scale.x * t.localScale.x * vs, parent.scale.y * t.localScale.y * vs};
  return f;
}

UIFrame RectTransform::FrameOf(const GameObject* go) {
  if (!go) return RootFrame({1080, 1920}, false);
  // Root first; asked every frame, so a usual depth is kept off the heap.
  size_t depth = 0;
  for (const GameObject* g = go; g; g = g->parent()) ++depth;
  constexpr size_t kShallow = 32;
  const GameObject* shallow[kShallow];
  std::vector<const GameObject*> deep;
  const GameObject** chain = shallow;
  if (depth > kShallow) {
    deep.resize(depth);
    chain = deep.data();
  }
  // Filled from the back while walking up, so that chain[0] is the scene root.
  size_t at = depth;
  for (const GameObject* g = go; g; g = g->parent()) chain[--at] = g;
  // The root canvas is the topmost object carrying a Canvas.
  size_t start = depth;
  const Canvas* rootCanvas = nullptr;
  for (size_t i = 0; i < depth; ++i)
    if (chain[i]->carriesRole(kCanvasRole))
      if ((rootCanvas = chain[i]->GetComponent<Canvas>())) {
        start = i;
        break;
      }
  UIFrame f;
  size_t next = 0;
  if (rootCanvas) {
    f = RootFrame(rootCanvas->size(), true);
    // The root canvas takes its frame from its size alone; its own transform and whatever lies
    // above it are skipped. Without a canvas the walk starts at the scene root.
    next = start + 1;
  } else {
    f = RootFrame({1080, 1920}, false);
  }
  for (size_t i = next; i < depth; ++i) f = ChildFrame(f, chain[i]);
  return f;
}

RectTransform* RectTransform::Ensure(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

}  // namespace engine
