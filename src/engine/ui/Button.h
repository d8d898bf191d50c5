#pragma once
// A push button: a click while interactable calls the onClick listeners.
// Template fields: those of Selectable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
  ZR_COMPONENT(Button)
 public:
  UIEvent<> onClick;
  // A click from code (tests, tools): the same as a tap, so nothing happens unless interactable.
  bool Click();

 protected:
  void OnClick(PointerEventData& data) override;
};

}  // namespace engine
