/*
 * Tracks whether a widget is pressed, hovered or focused and shows it as a tint on the target
 * graphic or as a scale on its own rectangle. Pointer events and setters change the flags and call
 * ApplyVisual at once, and Update repeats that call every frame. Clicks reach a subclass through
 * OnClick, only while the widget is interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIJson.h"

namespace engine {

void Selectable::Deserialize(const nlohmann::json& f) {
  uijson::ReadBool(f, "interactable", interactable_);
  uijson::ReadEnum(f, "transition",
                   {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"Scale", Transition::Scale}},
                   transition, TypeName());
  uijson::ReadColor(f, "normalColor", normalColor);
  uijson::ReadColor(f, "pressedColor", pressedColor);
  uijson::ReadColor(f, "disabledColor", disabledColor);
  uijson::ReadColor(f, "hoverColor", hoverColor);
  uijson::ReadFloat(f, "pressedScale", pressedScale);
  uijson::ReadFloat(f, "hoverScale", hoverScale);
  uijson::ReadString(f, "targetGraphic", targetPath_);
}

// Repeated every frame because a canvas group above can change whether the widget is usable
// without calling anything here.
void Selectable::Update() { ApplyVisual(); }

// Clears the flags so that the widget does not come back pressed or hovered when it is enabled
// again.
void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  focused_ = false;
  if (auto* rt = OwnRect(); rt && transition == Transition::Scale) rt->visualScale = 1;
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  ApplyVisual();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::GroupsInteractable(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  // The lookup happens once, even if it finds nothing. SetTargetGraphic sets the same flag, so a
  // graphic given by code is not replaced by the path.
  if (!targetResolved_ && gameObject()) {
    targetResolved_ = true;
    GameObject* holder = targetPath_.empty() ? gameObject() : gameObject()->Find(targetPath_);
    target_.Reset(holder ? holder->GetComponent<Graphic>() : nullptr);
  }
  return target_.Get();
}

RectTransform* Selectable::OwnRect() const {
  const GameObject* go = gameObject();
  if (!go) return nullptr;
  // The raw pointer is used only while the structure version matches the one it was fetched under;
  // a null result is cached in the same way.
  if (rectFor_ != go->structureVersion()) {
    rect_ = GetComponent<RectTransform>();
    rectFor_ = go->structureVersion();
  }
  return rect_;
}

bool Selectable::HandlesPointer(EventTriggerType kind) const {
  return kind == EventTriggerType::PointerDown || kind == EventTriggerType::PointerUp ||
         kind == EventTriggerType::PointerClick;
}

void Selectable::OnPointerEvent(EventTriggerType kind, PointerEventData& data) {
  switch (kind) {
    case EventTriggerType::PointerDown:
      pressed_ = IsInteractable();
      ApplyVisual();
      break;
    case EventTriggerType::PointerUp:
      pressed_ = false;
      ApplyVisual();
      break;
    case EventTriggerType::PointerClick:
      // Asked again here, since the widget may have become unusable after the pointer went down.
      if (IsInteractable()) OnClick(data);
      break;
    default: break;
  }
}

void Selectable::SetHovered(bool on) {
  if (hovered_ == on) return;
  hovered_ = on;
  ApplyVisual();
}

void Selectable::SetFocused(bool on) {
  if (focused_ == on) return;
  focused_ = on;
  ApplyVisual();
}

void Selectable::ApplyVisual() {
  // Whether the widget can be used walks its canvas groups: asked only where the visual depends on
  // it (every frame, for every widget shown). A scale neither pressed, hovered nor focused is 1.
  switch (transition) {
    case Transition::None: break;
    case Transition::ColorTint:
      if (Graphic* g = targetGraphic()) {
        const bool usable = IsInteractable();
        const bool hover = usable && (hovered_ || focused_) && !pressed_;
        // Disabled wins over pressed, pressed over hover or focus, and the normal colour comes
        // last.
        g->tint = !usable ? disabledColor : (pressed_ ? pressedColor : (hover ? hoverColor : normalColor));
      }
      break;
    case Transition::Scale:
      if (auto* rt = OwnRect()) {
        if (!pressed_ && !hovered_ && !focused_) {
          rt->visualScale = 1.0f;
          break;
        }
        const bool usable = IsInteractable();
        const bool hover = usable && (hovered_ || focused_) && !pressed_;
        rt->visualScale = (usable && pressed_) ? pressedScale : (hover ? hoverScale : 1.0f);
      }
      break;
  }
}

}  // namespace engine
