#include "city/PeopleMgr.h"

#include "city/SceneMgr.h"
#include "framework/Send.h"

void PeopleMgr::Init() {
  subs.Listen<msg::PeopleAcc>(this, &PeopleMgr::PeopleAcc);
  subs.Listen<msg::StationBoarding>(this, &PeopleMgr::StationBoarding);
  subs.Listen<msg::StationLvUp>(this, &PeopleMgr::StationLvUp);
  subs.Listen<msg::RoadChange>(this, &PeopleMgr::RoadChange);
  peopleDic.clear();
  for (const auto& info : SceneMgr::Instance().infoList) {
    const int id = info->Index();
    peopleDic[id] = std::make_unique<PeopleGroup>(id);
  }
}

void PeopleMgr::Clear() {
  subs.Clear();
  peopleDic.clear();
}

void PeopleMgr::Update() { StepAll(peopleDic, PointInfo::StepTime()); }

PeopleGroup* PeopleMgr::GetGroup(int sceneID) const {
  auto it = peopleDic.find(sceneID);
  return it == peopleDic.end() ? nullptr : it->second.get();
}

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
