/*
 * Moves a content rectangle inside a viewport and reports its normalised position. Dragging, the
 * wheel and the position setters all end in MoveContentTo, which writes the content's
 * localPosition and calls Clamp; Clamp corrects the position and then notifies listeners if the
 * normalised value changed. Rectangles are compared in canvas units, while localPosition is in the
 * units of the content's parent, so each canvas offset passes through ToParentUnits first. The two
 * rectangles are looked up by path on first use.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(ScrollRect)

namespace {

// How far the content must move along one axis to cover the viewport (Clamped movement): content
// smaller than the viewport is held at the side its pivot points to.
float AxisOffset(float viewMin, float viewMax, float min, float max, float pivot) {
  // Content smaller than the view is treated as if it filled it, with the spare room shared out by
  // the pivot. For a view of 0 to 100 and content of 20 to 60 with pivot 1, excess is 60 and the
  // range becomes -40 to 60, so the result is 40 and the content ends at the high side, 60 to 100.
  float excess = (viewMax - viewMin) - (max - min);
  if (excess > 0) {
    min -= excess * pivot;
    max += excess * (1 - pivot);
  }
  if (min > viewMin) return viewMin - min;
  if (max < viewMax) return viewMax - max;
  return 0;
}

// The share of the hidden length that lies below the view. With a view from 0 to 100 and content
// 300 long starting at -50, 200 is hidden and the result is 0.25.
float AxisNormalized(float viewMin, float viewSize, float min, float size) {
  float hidden = size - viewSize;
  if (hidden <= 0) return 0;
  return Clamp01((viewMin - min) / hidden);
}

Vec2 ParentScale(const RectTransform* rt) {
  const GameObject* p = rt->gameObject()->parent();
  return RectTransform::FrameOf(p).scale;
}

// At a parent scale of 0.5, 10 canvas units become 20 parent units. A zero scale gives no movement
// instead of a division by zero.
Vec2 ToParentUnits(const RectTransform* rt, Vec2 canvasDelta) {
  Vec2 s = ParentScale(rt);
  return {s.x != 0 ? canvasDelta.x / s.x : 0, s.y != 0 ? canvasDelta.y / s.y : 0};
}

}  // namespace

void ScrollRect::Deserialize(const nlohmann::json& f) {
  uijson::ReadString(f, "content", contentPath_);
  uijson::ReadString(f, "viewport", viewportPath_);
  uijson::ReadBool(f, "horizontal", horizontal);
  uijson::ReadBool(f, "vertical", vertical);
  uijson::ReadEnum(f, "movementType",
                   {{"Unrestricted", MovementType::Unrestricted}, {"Clamped", MovementType::Clamped}}, movementType,
                   "ScrollRect");
  uijson::ReadFloat(f, "scrollSensitivity", scrollSensitivity);
}

// Does its lookups once, and a failed content lookup is not repeated. Without a game object it
// returns before setting the flag, so a later call can still resolve.
void ScrollRect::Resolve() const {
  if (resolved_ || !gameObject()) return;
  resolved_ = true;
  if (!content_) {
    GameObject* c = contentPath_.empty() ? nullptr : gameObject()->Find(contentPath_);
    content_.Reset(c ? RectTransform::Ensure(c) : nullptr);
    if (!c) log::Warn("ScrollRect on " + gameObject()->name + ": no content at '" + contentPath_ + "'");
  }
  if (!viewport_) {
    GameObject* v = viewportPath_.empty() ? nullptr : gameObject()->Find(viewportPath_);
    viewport_.Reset(RectTransform::Ensure(v ? v : gameObject()));
  }
}

void ScrollRect::Awake() {
  Resolve();
  if (RectTransform* v = viewport(); v && !v->GetComponent<RectMask2D>()) v->gameObject()->AddComponent<RectMask2D>();
  // Records the starting position. The initial (-1, -1) can never equal a clamped value, so
  // without this the first Clamp would notify although nothing had moved.
  lastNormalized_ = normalizedPosition();
}

RectTransform* ScrollRect::content() const {
  Resolve();
  return content_.Get();
}

RectTransform* ScrollRect::viewport() const {
  Resolve();
  return viewport_.Get();
}

void ScrollRect::SetContent(RectTransform* rt) {
  // Finishes the path lookup first, so that it cannot later replace the given content, even a null
  // one.
  Resolve();
  content_.Reset(rt);
}

void ScrollRect::SetViewport(RectTransform* rt) {
  Resolve();
  viewport_.Reset(rt);
}

Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return {0, 0};
  Rect cr = c->WorldRect(), vr = v->WorldRect();
  return {AxisNormalized(vr.x, vr.width, cr.x, cr.width), AxisNormalized(vr.y, vr.height, cr.y, cr.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  Rect cr = c->WorldRect(), vr = v->WorldRect();
  Vec2 delta{0, 0};
  if (cr.width > vr.width) delta.x = (vr.x - Clamp01(p.x) * (cr.width - vr.width)) - cr.x;
  if (cr.height > vr.height) delta.y = (vr.y - Clamp01(p.y) * (cr.height - vr.height)) - cr.y;
  Vec2 local = ToParentUnits(c, delta);
  Vec3& lp = c->transform().localPosition;
  MoveContentTo({lp.x + local.x, lp.y + local.y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::ScrollBy(Vec2 canvasDelta) {
  RectTransform* c = content();
  if (!c) return;
  Vec2 local = ToParentUnits(c, canvasDelta);
  Vec3& lp = c->transform().localPosition;
  MoveContentTo({lp.x + (horizontal ? local.x : 0), lp.y + (vertical ? local.y : 0)});
}

void ScrollRect::MoveContentTo(Vec2 pos) {
  RectTransform* c = content();
  if (!c) return;
  c->transform().localPosition.x = pos.x;
  c->transform().localPosition.y = pos.y;
  Clamp();
}

void ScrollRect::Clamp() {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  // Unrestricted movement skips only the correction; the change check below still runs. It comes
  // after the correction so that listeners receive the final position.
  if (movementType == MovementType::Clamped) {
    Rect cr = c->WorldRect(), vr = v->WorldRect();
    Vec2 offset{horizontal ? AxisOffset(vr.xMin(), vr.xMax(), cr.xMin(), cr.xMax(), c->pivot.x) : 0,
                vertical ? AxisOffset(vr.yMin(), vr.yMax(), cr.yMin(), cr.yMax(), c->pivot.y) : 0};
    if (offset.x != 0 || offset.y != 0) {
      Vec2 local = ToParentUnits(c, offset);
      c->transform().localPosition.x += local.x;
      c->transform().localPosition.y += local.y;
    }
  }
  Vec2 n = normalizedPosition();
  if (!(n == lastNormalized_)) {
    // Stored before the call because a listener may move the content and so re-enter Clamp;
    // comparing with the old value would notify again for the same position.
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

void ScrollRect::LateUpdate() {
  // Catches size changes made elsewhere. During a drag, the Drag events clamp through
  // MoveContentTo.
  if (!dragging_) Clamp();
}

bool ScrollRect::HandlesPointer(EventTriggerType kind) const {
  switch (kind) {
    case EventTriggerType::InitializePotentialDrag:
    case EventTriggerType::BeginDrag:
    case EventTriggerType::Drag:
    case EventTriggerType::EndDrag:
    case EventTriggerType::Scroll: return true;
    default: return false;
  }
}

void ScrollRect::OnPointerEvent(EventTriggerType kind, PointerEventData& data) {
  RectTransform* c = content();
  if (!c) return;
  switch (kind) {
    case EventTriggerType::BeginDrag:
      dragging_ = true;
      dragStartPointer_ = data.pressCanvasPosition;  // follow the finger from where it went down
      dragStartContent_ = {c->transform().localPosition.x, c->transform().localPosition.y};
      break;
    case EventTriggerType::Drag: {
      if (!dragging_) break;
      // Measured from the start of the drag, not from the last event, so clamping loses no
      // distance: a finger 50 units past the limit must come back 50 before the content follows.
      Vec2 local = ToParentUnits(c, data.canvasPosition - dragStartPointer_);
      Vec2 pos = dragStartContent_;
      if (horizontal) pos.x += local.x;
      if (vertical) pos.y += local.y;
      MoveContentTo(pos);
      break;
    }
    case EventTriggerType::EndDrag: dragging_ = false; break;
    case EventTriggerType::Scroll: {
      // Canvas y points up, so a positive wheel y moves the content down and reveals what is
      // above. One notch at sensitivity 60 moves it 60 canvas units.
      Vec2 d{data.scrollDelta.x, -data.scrollDelta.y};
      if (vertical && !horizontal) {
        // A list with one axis takes the stronger wheel component, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
      }
      if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
      }
      ScrollBy(d * scrollSensitivity);
      break;
    }
    default: break;
  }
}

}  // namespace engine
