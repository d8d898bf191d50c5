/*
 * Rebuilds the upgrade entries from the city list and finds them by linear scan; entry addresses
 * survive list growth but not a clear.
 */
#include "economy/UpgradeMgr.h"

#include "city/SceneMgr.h"

void UpgradeMgr::Init() {
  upgardeList.clear();
  for (const auto& city : SceneMgr::Instance().infoList) SetUpgrade(city->Index());
}

void UpgradeMgr::SetUpgrade(int sceneId) { upgardeList.push_back(std::make_unique<UpgradeInfo>(sceneId)); }

UpgradeInfo* UpgradeMgr::GetUpgradeInfo(int sceneId) const {
  for (const auto& info : upgardeList)
    if (info->sceneID == sceneId) return info.get();
  return nullptr;
}
