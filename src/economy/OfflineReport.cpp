/*
 * Registers a section writer that reads InComeMgr whenever it runs, so a snapshot shows the values
 * of that moment.
 */
#include "economy/OfflineReport.h"

#include "economy/InComeMgr.h"
#include "framework/StateReport.h"

namespace OfflineReport {

void Register() {
  StateReport::AddSection("offline", [](nlohmann::json& j) {
    const InComeMgr& income = InComeMgr::Instance();
    j["offline"] = {
        {"seconds", income.OffLineTime()}, {"reward", income.OffLineReward.ToString()}, {"due", income.CanShow()}};
  });
}

}  // namespace OfflineReport
