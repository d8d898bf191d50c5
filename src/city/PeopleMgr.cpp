#include "city/PeopleMgr.h"

#include "city/SceneMgr.h"
#include "framework/Send.h"

void PeopleMgr::Init() {
  Send::RegisterMsg(SendType::PeopleAcc, BroadcastCallBack(this, &PeopleMgr::PeopleAcc));
  Send::RegisterMsg(SendType::StationBoarding, BroadcastCallBack(this, &PeopleMgr::StationBoarding));
  Send::RegisterMsg(SendType::StationLvUp, BroadcastCallBack(this, &PeopleMgr::StationLvUp));
  Send::RegisterMsg(SendType::RoadChange, BroadcastCallBack(this, &PeopleMgr::RoadChange));
  peopleDic.clear();
  for (const auto& info : SceneMgr::Instance().infoList) {
    const int id = info->Index();
    peopleDic[id] = std::make_unique<PeopleGroup>(id);
  }
}

void PeopleMgr::Clear() {
  Send::UnregisterMsg(SendType::PeopleAcc, BroadcastCallBack(this, &PeopleMgr::PeopleAcc));
  Send::UnregisterMsg(SendType::StationBoarding, BroadcastCallBack(this, &PeopleMgr::StationBoarding));
  Send::UnregisterMsg(SendType::StationLvUp, BroadcastCallBack(this, &PeopleMgr::StationLvUp));
  Send::UnregisterMsg(SendType::RoadChange, BroadcastCallBack(this, &PeopleMgr::RoadChange));
  peopleDic.clear();
}

void PeopleMgr::Update() { StepAll(peopleDic, PointInfo::StepTime()); }

PeopleGroup* PeopleMgr::GetGroup(int sceneID) const {
  auto it = peopleDic.find(sceneID);
  return it == peopleDic.end() ? nullptr : it->second.get();
}

void PeopleMgr::PeopleAcc(const MsgArgs&) { Press(); }

void PeopleMgr::StationBoarding(const MsgArgs& args) {
  if (PeopleGroup* g = GetGroup(args.Int(0))) g->StationBoarding(args.Int(1), args.Int(2), args.Int(3));
}

void PeopleMgr::StationLvUp(const MsgArgs& args) {
  if (PeopleGroup* g = GetGroup(args.Int(0))) g->SetStationUpgrade();
}

void PeopleMgr::RoadChange(const MsgArgs&) {
  for (auto& [id, group] : peopleDic) group->InitStation();
}
