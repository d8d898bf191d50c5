#include "economy/FacilityMgr.h"

#include "city/SceneMgr.h"
#include "framework/Messages.h"
#include "framework/Send.h"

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
  subs.Listen<msg::SceneChange>(this, &FacilityMgr::CheckFacilityCanUp);
  subs.Listen<msg::GoldChange>(this, &FacilityMgr::CheckFacilityCanUp);
  subs.Listen<msg::GradeChange>(this, &FacilityMgr::CheckFacilityCanUp);
}

void FacilityMgr::Clear() {
  subs.Clear();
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

void FacilityMgr::CheckFacilityCanUp() {
  Send::SendMsg(msg::CheckFaclityCanUp{GetCanUpgradeCount()});
}
