/*
 * Keeps one LeaveGroup per city and steps them all, on display or not. InitList has to run before
 * passengers can leave, since PeopleLeave drops a message for a city without a group. PeopleAcc
 * only passes the press on to SimBoost, whose StepAll drives the groups.
 */
#include "city/LeaveMgr.h"

#include "city/SceneMgr.h"
#include "framework/Send.h"

void LeaveMgr::InitMsg() {
  subs.Listen<msg::PeopleAcc>(this, &LeaveMgr::PeopleAcc);
  subs.Listen<msg::PeopleLeave>(this, &LeaveMgr::PeopleLeave);
}

void LeaveMgr::InitList() {
  pointDic.clear();
  for (const auto& info : SceneMgr::Instance().infoList) {
    const int id = info->Index();
    pointDic[id] = std::make_unique<LeaveGroup>(id);
  }
}

void LeaveMgr::Clear() {
  subs.Clear();
  pointDic.clear();
}

void LeaveMgr::Update() { StepAll(pointDic, PointInfo::StepTime()); }

LeaveGroup* LeaveMgr::GetGroup(int sceneID) const {
  auto it = pointDic.find(sceneID);
  return it == pointDic.end() ? nullptr : it->second.get();
}

void LeaveMgr::PeopleAcc(const msg::PeopleAcc&) { Press(); }

void LeaveMgr::PeopleLeave(const msg::PeopleLeave& m) {
  if (LeaveGroup* g = GetGroup(m.city)) g->AddPeople(m.delay, m.colour);
}
