#pragma once
// One `StationInfo` per city, the count of affordable station upgrades and the one-time hint that
// points the player to the stations.
#include <map>
#include <memory>

#include "economy/StationInfo.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class StationMgr : public Singleton<StationMgr> {
 public:
  static constexpr const char* STATION_TIP_KEY = "StationTipKey";

  void Init();
  void Clear();
  // Nothing (and an error in the log) for a city without an entry.
  StationInfo* GetStationInfo(int sceneId) const;

  bool StationTip() const { return m_stationTip; }
  void StationTip(bool value);

  // On `SceneChange`, `GoldChange` and `GradeChange`.
  void CheckStationCanUp();
  // Affordable station upgrades of the current city.
  int GetCanUpgradeCount() const;
  // true: show the hint (unless dismissed for good); false: the player tapped a station.
  void ShowStationTip(bool show);

  std::map<int, std::unique_ptr<StationInfo>> infoDic;
  bool showTip = false;

 private:
  bool m_stationTip = false;
  Subscriptions subs;
};
