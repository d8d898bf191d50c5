#include "city/LeaveMgr.h"

#include "city/SceneMgr.h"
#include "framework/Send.h"

void LeaveMgr::InitMsg() {
  Send::RegisterMsg(SendType::PeopleAcc, BroadcastCallBack(this, &LeaveMgr::PeopleAcc));
  Send::RegisterMsg(SendType::PeopleLeave, BroadcastCallBack(this, &LeaveMgr::PeopleLeave));
}

void LeaveMgr::InitList() {
  pointDic.clear();
  for (const auto& info : SceneMgr::Instance().infoList) {
    const int id = info->Index();
    pointDic[id] = std::make_unique<LeaveGroup>(id);
  }
}

void LeaveMgr::Clear() {
  Send::UnregisterMsg(SendType::PeopleAcc, BroadcastCallBack(this, &LeaveMgr::PeopleAcc));
  Send::UnregisterMsg(SendType::PeopleLeave, BroadcastCallBack(this, &LeaveMgr::PeopleLeave));
  pointDic.clear();
}

void LeaveMgr::Update() { StepAll(pointDic, PointInfo::StepTime()); }

LeaveGroup* LeaveMgr::GetGroup(int sceneID) const {
  auto it = pointDic.find(sceneID);
  return it == pointDic.end() ? nullptr : it->second.get();
}

void LeaveMgr::PeopleAcc(const MsgArgs&) { Press(); }

void LeaveMgr::PeopleLeave(const MsgArgs& args) {
  if (LeaveGroup* g = GetGroup(args.Int(0))) g->AddPeople(args.Float(1), args.Int(2));
}
