#pragma once
// The moving points of one city. A locked city's points stand still.
#include <memory>
#include <vector>

#include "city/PointInfo.h"
#include "city/SceneMgr.h"

class PointGroup {
 public:
  explicit PointGroup(int sceneID) : sceneID(sceneID) {}
  virtual ~PointGroup() = default;
  PointGroup(const PointGroup&) = delete;
  PointGroup& operator=(const PointGroup&) = delete;

  int sceneID;
  std::vector<std::shared_ptr<PointInfo>> pointList;

  // Nothing for a locked city; otherwise every point's Update in list order. The points are those
  // of the list when the step began: one that leaves the list during its own update finishes it.
  virtual void Update() { StepPoints([](PointInfo* p) { p->Update(); }); }
  bool IsThisScene() const { return SceneMgr::Instance().IsThisScene(sceneID); }
  bool IsUnlock() const {
    const SceneInfo* info = SceneMgr::Instance().GetInfo(sceneID);
    return info && info->IsUnlock();
  }
  // Every point's index becomes its list position.
  void RefreshIndex();

 protected:
  // Update, with `step(point)` in place of each point's own Update (a cheaper one that does the
  // same where the group knows more than the point).
  template <class Step>
  void StepPoints(Step step) {
    if (!IsUnlock()) return;
    stepCount_ = pointList.size();
    stepPointsKept_ = false;
    stepping_ = true;
    size_t i = 0;
    for (; i < stepCount_ && !stepPointsKept_; ++i) step(pointList[i].get());
    if (stepPointsKept_)
      for (; i < stepPoints_.size(); ++i) step(stepPoints_[i]);
    stepping_ = false;
    retired_.clear();
  }

  // Takes the points `pred` picks out of the list. During a step they live on until it ends, so
  // that the step still finishes every point it began with.
  template <class Pred>
  void RemovePoints(Pred pred) {
    if (stepping_) {
      KeepStepPoints();
      for (const auto& p : pointList)
        if (pred(p.get())) retired_.push_back(p);
    }
    std::erase_if(pointList, [&](const std::shared_ptr<PointInfo>& p) { return pred(p.get()); });
  }

 private:
  // The step walks the list itself until a point first leaves it; the list's first `stepCount_`
  // points are then still those the step began with (new points only ever join at the end), and
  // are kept here for the rest of the step (kept between steps so a step allocates nothing).
  void KeepStepPoints();
  std::vector<PointInfo*> stepPoints_;
  std::vector<std::shared_ptr<PointInfo>> retired_;
  size_t stepCount_ = 0;
  bool stepping_ = false;
  bool stepPointsKept_ = false;
};
