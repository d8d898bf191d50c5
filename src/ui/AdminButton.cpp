/*
 * Reads a button's action and amount from its template fields and warns about an action outside
 * the fixed list, which is stored all the same.
 */
#include "ui/AdminButton.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/UIJson.h"

ZR_REGISTER_COMPONENT(AdminButton)

namespace {
// AdminWindow::Run compares against these same spellings, so a new action has to be added in both
// places.
constexpr std::array<const char*, 7> kActions = {"AddLevel", "AddGold",     "SetLevel", "SetGold",
                                                 "AllScene", "SpeedReward", "ClearAll"};
}

void AdminButton::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadString(fields, "action", action);
  engine::uijson::ReadDouble(fields, "value", value);
  for (const char* a : kActions)
    if (action == a) return;
  engine::log::Warn("AdminButton: unknown action '" + action + "'");
}
