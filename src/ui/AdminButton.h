#pragma once
// Ties one button of the administrator window's template to one of the window's operations, so
// the bindings (and the amounts) live in the template:
//   { "type": "AdminButton", "action": "AddGold", "value": 1000000 }
// Actions: "AddLevel", "AddGold" (with "value"), "SetLevel", "SetGold", "AllScene", "SpeedReward",
// "ClearAll". An unknown action logs a warning when read and the button does nothing.
#include <string>

#include "engine/Object.h"

class AdminButton : public engine::Component {
  ZR_COMPONENT(AdminButton)
 public:
  std::string action;
  double value = 0;

  void Deserialize(const nlohmann::json& fields) override;
};
