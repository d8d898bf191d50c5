/*
 * Holds two lists of named callbacks and runs them on demand, one list filling a JSON object, the
 * other giving pieces of a text line. Registering a known name swaps its callback but keeps its
 * place in the order.
 */
#include "framework/StateReport.h"

#include <vector>

#include "framework/GameStateMgr.h"

namespace StateReport {
namespace {
struct Registry {
  std::vector<std::pair<std::string, std::function<void(nlohmann::json&)>>> sections;
  std::vector<std::pair<std::string, std::function<std::string()>>> parts;
};
// Built on first use, so static initializers such as kStateSection can register whatever order
// they run in.
Registry& Reg() {
  static Registry r;
  return r;
}
// Registers during static initialization; GameStateMgr is first touched when Build runs the
// callback.
const bool kStateSection = [] {
  AddSection("state", [](nlohmann::json& j) {
    j["state"] = std::string(EnumName(GameStateMgr::Instance().curState));
    j["preState"] = std::string(EnumName(GameStateMgr::Instance().preState));
  });
  return true;
}();
}  // namespace

void AddSection(std::string name, std::function<void(nlohmann::json&)> fill) {
  for (auto& s : Reg().sections)
    if (s.first == name) {
      s.second = std::move(fill);
      return;
    }
  Reg().sections.emplace_back(std::move(name), std::move(fill));
}

nlohmann::json Build() {
  (void)kStateSection;
  nlohmann::json j = nlohmann::json::object();
  // Sections share one object and their names are not written, so a later section overwrites an
  // equal key.
  for (auto& [name, fill] : Reg().sections) fill(j);
  return j;
}

void AddProgressPart(std::string name, std::function<std::string()> part) {
  for (auto& p : Reg().parts)
    if (p.first == name) {
      p.second = std::move(part);
      return;
    }
  Reg().parts.emplace_back(std::move(name), std::move(part));
}

std::string ProgressLine() {
  std::string line;
  for (auto& [name, part] : Reg().parts) {
    std::string t = part();
    // Skipped before the separator is added: "a", "", "b" gives "a  b".
    if (t.empty()) continue;
    if (!line.empty()) line += "  ";
    line += t;
  }
  return line;
}
}  // namespace StateReport
