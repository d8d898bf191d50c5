/*
 * Hands the current city's facilities to the row list.
 */
#include "ui/FacilityWindow.h"

#include "city/SceneMgr.h"
#include "economy/FacilityMgr.h"
#include "engine/ComponentRegistry.h"
#include "ui/ListWindowKit.h"

ZR_REGISTER_COMPONENT(FacilityWindow)

void FacilityWindow::RefreshList() {
  std::vector<FacilityInfo*> infos;
  // Without a list for the city, Fill gets an empty vector. The pointers are borrowed from the
  // manager's list.
  if (const auto* all = FacilityMgr::Instance().GetInfoList(SceneMgr::Instance().CurSceneID()))
    for (auto& info : *all) infos.push_back(info.get());
  ListWindowKit::Fill(rows, prefab.Get(), infos);
}
