#include "city/PointGroup.h"

#include "city/SceneMgr.h"

void PointGroup::Update() {
  if (!IsUnlock()) return;
  stepCount_ = pointList.size();
  stepPointsKept_ = false;
  stepping_ = true;
  size_t i = 0;
  for (; i < stepCount_ && !stepPointsKept_; ++i) pointList[i]->Update();
  if (stepPointsKept_)
    for (; i < stepPoints_.size(); ++i) stepPoints_[i]->Update();
  stepping_ = false;
  retired_.clear();
}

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
