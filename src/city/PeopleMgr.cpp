/*
 * Owns one passenger group per city and passes messages and the simulation step on to them. Init
 * fills the map first and then two lists of plain pointers into it, byId_ for lookups and
 * stepList_ for the step. Both hold only while the map keeps its groups, so they are rebuilt or
 * emptied together with it.
 */
#include "city/PeopleMgr.h"

#include "city/SceneMgr.h"
#include "framework/Send.h"

void PeopleMgr::Init() {
  subs.Listen<msg::PeopleAcc>(this, &PeopleMgr::PeopleAcc);
  subs.Listen<msg::StationBoarding>(this, &PeopleMgr::StationBoarding);
  subs.Listen<msg::StationLvUp>(this, &PeopleMgr::StationLvUp);
  subs.Listen<msg::RoadChange>(this, &PeopleMgr::RoadChange);
  byId_.clear();
  peopleDic.clear();
  for (const auto& info : SceneMgr::Instance().infoList) {
    const int id = info->Index();
    auto& slot = peopleDic[id];
    slot = std::make_unique<PeopleGroup>(id);
    // A group with a negative id is still stepped and told of road changes, but GetGroup does not
    // find it.
    if (id < 0) continue;
    // Ids 1 and 4 alone give five entries, with null at 0, 2 and 3.
    if (static_cast<size_t>(id) >= byId_.size()) byId_.resize(static_cast<size_t>(id) + 1, nullptr);
    byId_[static_cast<size_t>(id)] = slot.get();
  }
  stepList_.clear();
  for (const auto& [id, group] : peopleDic) stepList_.emplace_back(id, group.get());
}

void PeopleMgr::Clear() {
  subs.Clear();
  byId_.clear();
  stepList_.clear();
  peopleDic.clear();
}

void PeopleMgr::Update() { StepAll(stepList_, PointInfo::StepTime()); }

void PeopleMgr::PeopleAcc(const msg::PeopleAcc&) { Press(); }

void PeopleMgr::StationBoarding(const msg::StationBoarding& m) {
  if (PeopleGroup* g = GetGroup(m.city)) g->StationBoarding(m.station, m.train, m.free);
}

void PeopleMgr::StationLvUp(const msg::StationLvUp& m) {
  if (PeopleGroup* g = GetGroup(m.city)) g->SetStationUpgrade();
}

void PeopleMgr::RoadChange(const msg::RoadChange&) {
  for (auto& [id, group] : peopleDic) group->InitStation();
}
