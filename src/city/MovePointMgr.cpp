/*
 * Owns one train group per city and connects it to the rest of the game. InitList builds the
 * groups from the city list, InitMsg subscribes the handlers, and Update passes the flat step list
 * and the step time to StepAll. Road, passenger and upgrade messages go to the group of the city
 * they name, and are dropped when that city has no group.
 */
#include "city/MovePointMgr.h"

#include "city/MoversReport.h"
#include "city/SceneMgr.h"
#include "framework/Send.h"

void MovePointMgr::InitMsg() {
  subs.Listen<msg::RoadChange>(this, &MovePointMgr::RoadChange);
  subs.Listen<msg::TrainPeopleChange>(this, &MovePointMgr::TrainPeopleChange);
  subs.Listen<msg::Upgrade>(this, &MovePointMgr::Upgrade);
  subs.Listen<msg::OrnamentUnlock>(this, &MovePointMgr::Upgrade);
  subs.Listen<msg::FacilityUnlock>(this, &MovePointMgr::Upgrade);
  subs.Listen<msg::TrainAcc>(this, &MovePointMgr::TrainAcc);
}

void MovePointMgr::InitList() {
  pointDic.clear();
  for (const auto& info : SceneMgr::Instance().infoList) {
    const int id = info->Index();
    pointDic[id] = std::make_unique<GroupInfo>(id);
  }
  // These pairs borrow the groups that pointDic owns, so they are remade whenever the map is;
  // pairs kept from before would point at destroyed groups.
  stepList_.clear();
  for (const auto& [id, group] : pointDic) stepList_.emplace_back(id, group.get());
  MoversReport::Register();
}

void MovePointMgr::Clear() {
  subs.Clear();
  stepList_.clear();
  pointDic.clear();
}

void MovePointMgr::Update() { StepAll(stepList_, PointInfo::StepTime()); }

GroupInfo* MovePointMgr::GetGroup(int sceneID) const {
  auto it = pointDic.find(sceneID);
  return it == pointDic.end() ? nullptr : it->second.get();
}

void MovePointMgr::RoadChange(const msg::RoadChange& m) {
  if (GroupInfo* g = GetGroup(m.city)) g->RoadChange();
}

void MovePointMgr::TrainPeopleChange(const msg::TrainPeopleChange& m) {
  if (GroupInfo* g = GetGroup(m.city)) g->AddPeople(m.train, m.colour);
}

void MovePointMgr::Upgrade(const msg::Upgrade& m) { RefreshPoints(m.city); }
void MovePointMgr::Upgrade(const msg::OrnamentUnlock& m) { RefreshPoints(m.city); }
void MovePointMgr::Upgrade(const msg::FacilityUnlock& m) { RefreshPoints(m.city); }

void MovePointMgr::RefreshPoints(int city) {
  if (GroupInfo* g = GetGroup(city)) g->RefreshPoint();
}

void MovePointMgr::TrainAcc(const msg::TrainAcc&) { Press(); }
