#pragma once
// Base of the interactive widgets (Button, Toggle, InputField): interactable flag, press state and
// the visual transition of the target graphic.
//
// Template fields: "interactable" (true), "transition" ("ColorTint" default, "Scale", "None"),
// "normalColor", "pressedColor", "disabledColor", "pressedScale" (0.95), "targetGraphic" (child
// path; empty: the Graphic on the same object). Under a mouse pointer that is not pressed the widget
// shows it can be pressed: "hoverColor" (ColorTint) or "hoverScale" (1.04, Scale); a widget with the
// keyboard focus shows the same.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint, Scale };

  Transition transition = Transition::ColorTint;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;
  Color hoverColor{0.9f, 0.9f, 0.9f, 1};
  float hoverScale = 1.04f;

  void Deserialize(const nlohmann::json& fields) override;
  void Update() override;
  void OnDisable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, active and enabled, and every canvas group above lets interaction through.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }
  // The event system moves the hover from widget to widget.
  void SetHovered(bool on);
  bool isFocused() const { return focused_; }
  // The keyboard focus (KeyFocus moves it).
  void SetFocused(bool on);

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) {
    target_.Reset(g);
    targetPath_.clear();
    targetResolved_ = true;
  }

  bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, PointerEventData& data) override;

 protected:
  // Called on a click (down and up on this widget without a drag) while interactable.
  virtual void OnClick(PointerEventData& /*data*/) {}
  // Pushes the current state to the target graphic's tint and the rectangle's visual scale.
  void ApplyVisual();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  bool focused_ = false;
  std::string targetPath_;
  mutable bool targetResolved_ = false;
  mutable Weak<Graphic> target_;
  // The object's RectTransform, looked up again only when its components change.
  RectTransform* OwnRect() const;
  mutable RectTransform* rect_ = nullptr;
  mutable uint64_t rectFor_ = 0;
};

}  // namespace engine
