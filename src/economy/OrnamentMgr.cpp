#include "economy/OrnamentMgr.h"

#include "city/SceneMgr.h"
#include "framework/Messages.h"
#include "framework/Send.h"

void OrnamentMgr::Init() {
  InitList();
  InitMsg();
}

void OrnamentMgr::InitList() {
  infoDic.clear();
  for (const auto& city : SceneMgr::Instance().infoList) {
    InfoList& list = infoDic[city->Index()];
    for (const RefOrnament* row : RefOrnament::All())
      list.push_back(std::make_unique<OrnamentInfo>(city->Index(), *row));
  }
}

void OrnamentMgr::InitMsg() {
  subs.Listen<msg::SceneChange>(this, &OrnamentMgr::CheckOrnamentCanUp);
  subs.Listen<msg::GoldChange>(this, &OrnamentMgr::CheckOrnamentCanUp);
  subs.Listen<msg::GradeChange>(this, &OrnamentMgr::CheckOrnamentCanUp);
}

void OrnamentMgr::Clear() {
  subs.Clear();
}

const OrnamentMgr::InfoList* OrnamentMgr::GetInfoList(int sceneId) const {
  auto it = infoDic.find(sceneId);
  return it == infoDic.end() ? nullptr : &it->second;
}

OrnamentInfo* OrnamentMgr::GetInfo(int sceneId, OrnType type) const {
  if (const InfoList* list = GetInfoList(sceneId))
    for (const auto& info : *list)
      if (info->refOrnament.OrnType == type) return info.get();
  return nullptr;
}

float OrnamentMgr::GetOrnTypeAdd(int sceneId, OrnUpgrade upgrade) const {
  float sum = 0;
  if (const InfoList* list = GetInfoList(sceneId))
    for (const auto& info : *list)
      if (info->refOrnament.OrnUpgrade == upgrade) sum += info->GetAdd();
  return sum;
}

int OrnamentMgr::GetCanUpgradeCount() const {
  int count = 0;
  if (const InfoList* list = GetInfoList(SceneMgr::Instance().CurSceneID()))
    for (const auto& info : *list)
      if (info->CanUnlock() && info->Grade() < info->refOrnament.MaxGrade && info->CanBuy()) ++count;
  return count;
}

void OrnamentMgr::CheckOrnamentCanUp() {
  Send::SendMsg(msg::CheckOrnamentCanUp{GetCanUpgradeCount()});
}
