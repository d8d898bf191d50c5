/*
 * Registers a filler that looks up the city's train and passenger group each time it runs, and
 * writes 0 for a count whose group is missing.
 */
#include "city/MoversReport.h"

#include "city/MovePointMgr.h"
#include "city/PeopleMgr.h"
#include "economy/CityReport.h"

namespace MoversReport {

void Register() {
  CityReport::AddCityFiller("movers", [](int id, nlohmann::json& city) {
    const GroupInfo* train = MovePointMgr::Instance().GetGroup(id);
    const PeopleGroup* people = PeopleMgr::Instance().GetGroup(id);
    city["cars"] = train ? train->CarCount() : 0;
    city["waiting"] = people ? people->WaitingCount() : 0;
    city["riding"] = train ? train->RidingCount() : 0;
  });
}

}  // namespace MoversReport
