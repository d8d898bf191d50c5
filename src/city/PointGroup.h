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
  virtual void Update();
  bool IsThisScene() const { return SceneMgr::Instance().IsThisScene(sceneID); }
  bool IsUnlock() const;
  // Every point's index becomes its list position.
  void RefreshIndex();

 protected:
  // Takes the points `pred` picks out of the list. During a step they live on until it ends, so
  // that the step still finishes every point it began with.
  template <class Pred>
  void RemovePoints(Pred pred) {
    if (stepping_)
      for (const auto& p : pointList)
        if (pred(p.get())) retired_.push_back(p);
    std::erase_if(pointList, [&](const std::shared_ptr<PointInfo>& p) { return pred(p.get()); });
  }

 private:
  // The points of the step under way (kept between steps so a step allocates nothing).
  std::vector<PointInfo*> stepPoints_;
  std::vector<std::shared_ptr<PointInfo>> retired_;
  bool stepping_ = false;
};
