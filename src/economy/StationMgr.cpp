/*
 * Keeps one StationInfo per city and recounts the affordable upgrades of the current city whenever
 * scene, gold or grade changes. A count above zero also asks for the station hint. Two flags steer
 * that hint: showTip records that it has been shown, and the saved m_stationTip ends it for good.
 * Init copies the cities from SceneMgr, so that list must be filled beforehand.
 */
#include "economy/StationMgr.h"

#include "city/SceneMgr.h"
#include "engine/Log.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"

void StationMgr::Init() {
  m_stationTip = LocalSave::GetBool(STATION_TIP_KEY, false);
  infoDic.clear();
  for (const auto& city : SceneMgr::Instance().infoList)
    infoDic[city->Index()] = std::make_unique<StationInfo>(city->Index());
  subs.Listen<msg::SceneChange>(this, &StationMgr::CheckStationCanUp);
  subs.Listen<msg::GoldChange>(this, &StationMgr::CheckStationCanUp);
  subs.Listen<msg::GradeChange>(this, &StationMgr::CheckStationCanUp);
}

void StationMgr::Clear() { subs.Clear(); }

StationInfo* StationMgr::GetStationInfo(int sceneId) const {
  auto it = infoDic.find(sceneId);
  if (it != infoDic.end()) return it->second.get();
  engine::log::Error("StationMgr: no stations for city " + std::to_string(sceneId));
  return nullptr;
}

void StationMgr::StationTip(bool value) {
  m_stationTip = value;
  LocalSave::SetBool(STATION_TIP_KEY, value);
}

int StationMgr::GetCanUpgradeCount() const {
  // Searches the map directly, so a current city without an entry counts as 0 and logs no error,
  // unlike GetStationInfo.
  auto it = infoDic.find(SceneMgr::Instance().CurSceneID());
  if (it == infoDic.end()) return 0;
  int count = 0;
  for (StationType t : kStationTypes)
    if (it->second->CanLvUp(t)) ++count;
  return count;
}

void StationMgr::CheckStationCanUp() {
  const int count = GetCanUpgradeCount();
  Send::SendMsg(msg::CheckStationCanUp{count});
  if (count > 0) ShowStationTip(true);
}

void StationMgr::ShowStationTip(bool show) {
  if (m_stationTip) return;
  if (show) {
    showTip = true;
    Send::SendMsg(msg::ShowStationTip{});
  } else if (showTip) {
    // A tap dismisses the hint only once it has been shown; the saved flag then makes later calls
    // return at the top.
    StationTip(true);
    Send::SendMsg(msg::HideStationTip{});
  }
}
