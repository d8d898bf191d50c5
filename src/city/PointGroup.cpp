#include "city/PointGroup.h"

#include "city/SceneMgr.h"

void PointGroup::Update() {
  if (!IsUnlock()) return;
  stepPoints_.clear();
  for (const auto& p : pointList) stepPoints_.push_back(p.get());
  stepping_ = true;
  for (PointInfo* p : stepPoints_) p->Update();
  stepping_ = false;
  retired_.clear();
}

bool PointGroup::IsUnlock() const {
  const SceneInfo* info = SceneMgr::Instance().GetInfo(sceneID);
  return info && info->IsUnlock();
}

void PointGroup::RefreshIndex() {
  for (size_t i = 0; i < pointList.size(); ++i) pointList[i]->index = static_cast<int>(i);
}
