#include "ui/AdminButton.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

ZR_REGISTER_COMPONENT(AdminButton)

namespace {
constexpr std::array<const char*, 7> kActions = {"AddLevel", "AddGold",     "SetLevel", "SetGold",
                                                 "AllScene", "SpeedReward", "ClearAll"};
}

void AdminButton::Deserialize(const nlohmann::json& fields) {
  if (auto it = fields.find("action"); it != fields.end() && it->is_string()) action = it->get<std::string>();
  if (auto it = fields.find("value"); it != fields.end() && it->is_number()) value = it->get<double>();
  for (const char* a : kActions)
    if (action == a) return;
  engine::log::Warn("AdminButton: unknown action '" + action + "'");
}
