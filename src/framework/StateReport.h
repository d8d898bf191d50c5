#pragma once
// What a run reports about the player's record: the `--state-json` snapshot written at exit and
// the progress line of headless runs. Each subsystem adds its own sections.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace StateReport {
// `fill` adds its members to the snapshot object (called at exit, in registration order).
void AddSection(std::string name, std::function<void(nlohmann::json&)> fill);
nlohmann::json Build();
// `part` returns a short "key value" text for the progress line.
void AddProgressPart(std::string name, std::function<std::string()> part);
std::string ProgressLine();
}  // namespace StateReport
