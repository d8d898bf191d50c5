/*
 * Saves a step's points before the list first loses one, and renumbers points by list position.
 */
#include "city/PointGroup.h"

#include "city/SceneMgr.h"

void PointGroup::KeepStepPoints() {
  // A second removal in the same step must keep the first copy, as the list is already shorter.
  if (stepPointsKept_) return;
  stepPoints_.clear();
  for (size_t i = 0; i < stepCount_ && i < pointList.size(); ++i) stepPoints_.push_back(pointList[i].get());
  stepPointsKept_ = true;
}

void PointGroup::RefreshIndex() {
  for (size_t i = 0; i < pointList.size(); ++i) pointList[i]->index = static_cast<int>(i);
}
