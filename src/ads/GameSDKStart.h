#pragma once
// The start-up's part of the SDK (when the start-up component is created): builds the factories
// of simulated SDK data, starts the SDK facade with the game's record types (UserInfo, TaskItem,
// OnlineParams), gives the PayPal-card windows the online parameters' collection rules and adds
// "sdk" to the state snapshot: "started" (the SDK has answered its start), "showPPEntrance", "cash"
// (the cached account record's cashCoin, or null) and "pendingCalls" (calls still waiting for an
// answer). The offline offer and the main window reach the facade through ads/GameServices.
#include <memory>
#include <string>

#include "sdk/SDKRecords.h"

namespace GameSDKStart {

void Run();
// The SDK has answered its start (InitSDKFinish was sent) since Run.
bool Started();

// The simulator's random account record: cashCoin is the simulated cash total, isTodayCheckIn and
// chekckInDays the simulator's check-in calendar.
std::shared_ptr<Vuxa::UserInfo> SimulateUser();
std::shared_ptr<Vuxa::TaskItem> SimulateTask();
// "{ms}-{draw}": the current time in milliseconds and a draw from 1 … 99999.
std::string RandUUID();

}  // namespace GameSDKStart
