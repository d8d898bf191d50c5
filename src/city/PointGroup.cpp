#include "city/PointGroup.h"

#include "city/SceneMgr.h"

void PointGroup::KeepStepPoints() {
  if (stepPointsKept_) return;
  stepPoints_.clear();
  for (size_t i = 0; i < stepCount_ && i < pointList.size(); ++i) stepPoints_.push_back(pointList[i].get());
  stepPointsKept_ = true;
}

bool PointGroup::IsUnlock() const {
  const SceneInfo* info = SceneMgr::Instance().GetInfo(sceneID);
  return info && info->IsUnlock();
}

void PointGroup::RefreshIndex() {
  for (size_t i = 0; i < pointList.size(); ++i) pointList[i]->index = static_cast<int>(i);
}
