/*
 * Copies each window manager's openList into a JSON array, through a section callback registered
 * with StateReport during static initialisation.
 */
#include "framework/WindowReport.h"

#include "framework/StateReport.h"
#include "framework/WindowMgr.h"

namespace WindowReport {
namespace {

template <class Mgr>
nlohmann::json OpenNames() {
  // Made an array explicitly, since a default json value would be written as null when no names
  // follow.
  nlohmann::json names = nlohmann::json::array();
  if (!Mgr::HasInstance()) return names;
  for (const std::string& name : Mgr::Instance().openList) names.push_back(name);
  return names;
}

const bool kRegistered = [] {
  StateReport::AddSection("windows", Fill);
  return true;
}();

}  // namespace

void Fill(nlohmann::json& j) {
  (void)kRegistered;
  j["windows"] = OpenNames<::WindowMgr>();
  j["vuxaWindows"] = OpenNames<Vuxa::WindowMgr>();
}

}  // namespace WindowReport
