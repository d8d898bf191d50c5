#pragma once
// The answers the SDK simulator makes up, one builder per API, each returning the answer's data
// text. Random parts come from the engine's generator (Rand(a, b) is uniform over a … b−1).
#include <string>

#include "sdk/SDKJson.h"
#include "sdk/SDKSimulator.h"

namespace Vuxa::SimuAnswers {

std::string Init();                                              // {"code":0}
std::string UserInfo(const SDKSimulator::SimulateAUserFunc& f);  // the factory's record, or an empty BaseUser
std::string OnlineParams();                                      // the default online-parameter document
std::string Trigger(const std::string& event);
std::string AdsStatus();
std::string ShowAds();
std::string Empty();
std::string IncreaseProperty(int propertyValue);  // reads and writes the simulated cash total
std::string CheckInList();                        // the saved calendar (SimuCalendar)
std::string CheckIn(const std::string& id);       // pays today's entry into the simulated cash total

// The default online parameters: {"code":0,"data":{...}} with the keys in their fixed order.
OrderedJson OnlineParamsDocumentJson();

}  // namespace Vuxa::SimuAnswers
