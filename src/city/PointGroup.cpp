#include "city/PointGroup.h"

#include "city/SceneMgr.h"

void PointGroup::Update() {
  if (!IsUnlock()) return;
  const auto points = pointList;
  for (const auto& p : points) p->Update();
}

bool PointGroup::IsThisScene() const { return SceneMgr::Instance().IsThisScene(sceneID); }

bool PointGroup::IsUnlock() const {
  const SceneInfo* info = SceneMgr::Instance().GetInfo(sceneID);
  return info && info->IsUnlock();
}

void PointGroup::RefreshIndex() {
  for (size_t i = 0; i < pointList.size(); ++i) pointList[i]->index = static_cast<int>(i);
}
