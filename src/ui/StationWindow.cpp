/*
 * Creates the rows on the first refresh, then points them all at the current city's station
 * record.
 */
#include "ui/StationWindow.h"

#include "city/SceneMgr.h"
#include "economy/StationMgr.h"
#include "engine/ComponentRegistry.h"
#include "ui/ListWindowKit.h"

ZR_REGISTER_COMPONENT(StationWindow)

void StationWindow::RefreshList() {
  // Later refreshes reuse the rows. A copy that fails is skipped.
  if (rows.empty())
    for (StationType type : kStationTypes)
      if (engine::GameObject* go = ListWindowKit::CopyRow(prefab.Get()))
        rows.push_back(std::make_unique<StationView>(go, type));
  StationInfo* stations = StationMgr::Instance().GetStationInfo(SceneMgr::Instance().CurSceneID());
  for (auto& row : rows) row->SetData(stations);
}
