#include "city/MovePointMgr.h"

#include "city/MoversReport.h"
#include "city/SceneMgr.h"
#include "framework/Send.h"

void MovePointMgr::InitMsg() {
  Send::RegisterMsg(SendType::RoadChange, BroadcastCallBack(this, &MovePointMgr::RoadChange));
  Send::RegisterMsg(SendType::TrainPeopleChange, BroadcastCallBack(this, &MovePointMgr::TrainPeopleChange));
  Send::RegisterMsg(SendType::Upgrade, BroadcastCallBack(this, &MovePointMgr::Upgrade));
  Send::RegisterMsg(SendType::OrnamentUnlock, BroadcastCallBack(this, &MovePointMgr::Upgrade));
  Send::RegisterMsg(SendType::FacilityUnlock, BroadcastCallBack(this, &MovePointMgr::Upgrade));
  Send::RegisterMsg(SendType::TrainAcc, BroadcastCallBack(this, &MovePointMgr::TrainAcc));
}

void MovePointMgr::InitList() {
  pointDic.clear();
  for (const auto& info : SceneMgr::Instance().infoList) {
    const int id = info->Index();
    pointDic[id] = std::make_unique<GroupInfo>(id);
  }
  MoversReport::Register();
}

void MovePointMgr::Clear() {
  Send::UnregisterMsg(SendType::RoadChange, BroadcastCallBack(this, &MovePointMgr::RoadChange));
  Send::UnregisterMsg(SendType::TrainPeopleChange, BroadcastCallBack(this, &MovePointMgr::TrainPeopleChange));
  Send::UnregisterMsg(SendType::Upgrade, BroadcastCallBack(this, &MovePointMgr::Upgrade));
  Send::UnregisterMsg(SendType::OrnamentUnlock, BroadcastCallBack(this, &MovePointMgr::Upgrade));
  Send::UnregisterMsg(SendType::FacilityUnlock, BroadcastCallBack(this, &MovePointMgr::Upgrade));
  Send::UnregisterMsg(SendType::TrainAcc, BroadcastCallBack(this, &MovePointMgr::TrainAcc));
  pointDic.clear();
}

void MovePointMgr::Update() { StepAll(pointDic, PointInfo::StepTime()); }

GroupInfo* MovePointMgr::GetGroup(int sceneID) const {
  auto it = pointDic.find(sceneID);
  return it == pointDic.end() ? nullptr : it->second.get();
}

void MovePointMgr::RoadChange(const MsgArgs& args) {
  if (GroupInfo* g = GetGroup(args.Int(0))) g->RoadChange();
}

void MovePointMgr::TrainPeopleChange(const MsgArgs& args) {
  if (GroupInfo* g = GetGroup(args.Int(0))) g->AddPeople(args.Int(1), args.Int(2));
}

void MovePointMgr::Upgrade(const MsgArgs& args) {
  if (GroupInfo* g = GetGroup(args.Int(0))) g->RefreshPoint();
}

void MovePointMgr::TrainAcc(const MsgArgs&) { Press(); }
