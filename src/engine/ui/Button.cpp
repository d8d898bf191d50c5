/*
 * Calls the onClick listeners from OnClick; Click() goes there directly with a hand-built event,
 * so it checks IsInteractable() itself first.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"

namespace engine {

ZR_REGISTER_COMPONENT(Button)

bool Button::Click() {
  if (!IsInteractable()) return false;
  PointerEventData d;
  d.kind = EventTriggerType::PointerClick;
  d.pointerPress = gameObject();
  OnClick(d);
  return true;
}

void Button::OnClick(PointerEventData& /*data*/) { onClick.Invoke(); }

}  // namespace engine
