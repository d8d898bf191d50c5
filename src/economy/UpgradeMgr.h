#pragma once
// One `UpgradeInfo` per city, in city-list order.
#include <memory>
#include <vector>

#include "economy/UpgradeInfo.h"
#include "framework/Singleton.h"

class UpgradeMgr : public Singleton<UpgradeMgr> {
 public:
  void Init();
  void Clear() { upgardeList.clear(); }
  void SetUpgrade(int sceneId);
  // Nothing for a city without an entry.
  UpgradeInfo* GetUpgradeInfo(int sceneId) const;

  std::vector<std::unique_ptr<UpgradeInfo>> upgardeList;
};
