#pragma once
// The moving points of one city. A locked city's points stand still.
#include <memory>
#include <vector>

#include "city/PointInfo.h"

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
  bool IsThisScene() const;
  bool IsUnlock() const;
  // Every point's index becomes its list position.
  void RefreshIndex();
};
