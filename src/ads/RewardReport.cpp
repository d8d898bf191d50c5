// The "rewards" section of the run report: the sign-in calendar as the SDK last answered it, the
// bank collections, the survey wall and the x2 offers shown in this run.
#include <nlohmann/json.hpp>

#include "ads/AdRewardMgr.h"
#include "ads/BankWindow.h"
#include "ads/PollraMgr.h"
#include "framework/StateReport.h"
#include "sdk/GameSDK.h"

namespace {

const bool kRegistered = [] {
  StateReport::AddSection("rewards", [](nlohmann::json& j) {
    const std::shared_ptr<Vuxa::CheckInInfo> checkIn = Vuxa::GameSDK::checkInInfo();
    const PollraMgr* survey = PollraMgr::HasInstance() ? PollraMgr::Instance() : nullptr;
    j["rewards"] = {{"checkInDays", checkIn ? nlohmann::json(checkIn->checkInDays) : nlohmann::json(nullptr)},
                    {"todayHasCheckIn", checkIn ? nlohmann::json(checkIn->todayHasCheckIn) : nlohmann::json(nullptr)},
                    {"bankShowTimes", BankWindow::BankShowTimes()},
                    {"pollra", {{"isInit", survey && survey->IsInit}, {"isPollra", survey && survey->IsPollra}}},
                    {"x2OfferShown", AdRewardMgr::HasInstance() ? AdRewardMgr::Instance().x2OffersShown : 0}};
  });
  return true;
}();

}  // namespace
