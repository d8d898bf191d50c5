#include "economy/FacilityMgr.h"

#include "city/SceneMgr.h"
#include "framework/Send.h"

namespace {
constexpr SendType kRefreshOn[] = {SendType::SceneChange, SendType::GoldChange, SendType::GradeChange};
}

void FacilityMgr::Init() {
  InitList();
  InitMsg();
}

void FacilityMgr::InitList() {
  infoDic.clear();
  for (const auto& city : SceneMgr::Instance().infoList) {
    InfoList& list = infoDic[city->Index()];
    for (const RefFacility* row : RefFacility::All())
      list.push_back(std::make_unique<FacilityInfo>(city->Index(), *row));
  }
}

void FacilityMgr::InitMsg() {
  for (SendType t : kRefreshOn) Send::RegisterMsg(t, BroadcastCallBack(this, &FacilityMgr::CheckFacilityCanUp));
}

void FacilityMgr::Clear() {
  for (SendType t : kRefreshOn) Send::UnregisterMsg(t, BroadcastCallBack(this, &FacilityMgr::CheckFacilityCanUp));
}

const FacilityMgr::InfoList* FacilityMgr::GetInfoList(int sceneId) const {
  auto it = infoDic.find(sceneId);
  return it == infoDic.end() ? nullptr : &it->second;
}

FacilityInfo* FacilityMgr::GetInfo(int sceneId, FacType type) const {
  if (const InfoList* list = GetInfoList(sceneId))
    for (const auto& info : *list)
      if (info->refFacility.FacType == type) return info.get();
  return nullptr;
}

float FacilityMgr::GetFacTypeAdd(int sceneId, FacUpgrade upgrade) const {
  float sum = 0;
  if (const InfoList* list = GetInfoList(sceneId))
    for (const auto& info : *list)
      if (info->refFacility.FacUpgrade == upgrade) sum += info->GetAdd();
  return sum;
}

int FacilityMgr::GetCanUpgradeCount() const {
  int count = 0;
  if (const InfoList* list = GetInfoList(SceneMgr::Instance().CurSceneID()))
    for (const auto& info : *list)
      if (info->CanUnlock() && info->Grade() < info->refFacility.MaxGrade && info->CanBuy()) ++count;
  return count;
}

void FacilityMgr::CheckFacilityCanUp(const MsgArgs& /*args*/) {
  Send::SendMsgWith(SendType::CheckFaclityCanUp, GetCanUpgradeCount());
}
