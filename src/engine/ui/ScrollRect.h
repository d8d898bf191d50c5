#pragma once
// A scrolling list: the content rectangle moves inside the viewport by dragging and by the wheel,
// clamped so that the content never leaves a gap inside the viewport. The viewport clips what is
// drawn and hit (a RectMask2D is added to it).
//
// Template fields: "content" (child path, default "Viewport/Content"), "viewport" (child path,
// default "Viewport"; the object itself when missing), "horizontal" (false), "vertical" (true),
// "movementType" ("Clamped" default, "Unrestricted"), "scrollSensitivity" (60 canvas units per
// wheel notch).
#include <string>

#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
  ZR_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Clamped };

  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  float scrollSensitivity = 60;
  // Normalised position after every move: (0, 0) bottom-left ... (1, 1) top-right.
  UIEvent<Vec2> onValueChanged;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void LateUpdate() override;

  RectTransform* content() const;
  RectTransform* viewport() const;  // falls back to the own RectTransform
  void SetContent(RectTransform* rt);
  void SetViewport(RectTransform* rt);

  // 0 = bottom (left), 1 = top (right). Meaningless (0) when the content fits in the viewport.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  bool isDragging() const { return dragging_; }

  // Moves the content by a canvas-space offset (only along the enabled axes), then clamps.
  void ScrollBy(Vec2 canvasDelta);
  // Pulls the content back inside the limits (after its size changed, for example).
  void Clamp();

  bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, PointerEventData& data) override;

 private:
  void Resolve() const;
  void MoveContentTo(Vec2 localPos);
  std::string contentPath_ = "Viewport/Content";
  std::string viewportPath_ = "Viewport";
  mutable bool resolved_ = false;
  mutable Weak<RectTransform> content_;
  mutable Weak<RectTransform> viewport_;
  bool dragging_ = false;
  Vec2 dragStartPointer_;
  Vec2 dragStartContent_;
  Vec2 lastNormalized_{-1, -1};
};

}  // namespace engine
