#pragma once
// The open windows in the `--state-json` snapshot: "windows" holds the names in the game's
// WindowMgr.openList and "vuxaWindows" those of the SDK layer's manager, each in opening order.
// The section is registered when the library loads; a layer whose manager was never made reports
// an empty list (the snapshot never creates a manager).
#include <nlohmann/json.hpp>

namespace WindowReport {
// Adds "windows" and "vuxaWindows" to `j`.
void Fill(nlohmann::json& j);
}  // namespace WindowReport
