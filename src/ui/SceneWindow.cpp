/*
 * Collects non-owning pointers to the city records and passes them with the row template to the
 * list filler.
 */
#include "ui/SceneWindow.h"

#include "city/SceneMgr.h"
#include "engine/ComponentRegistry.h"
#include "ui/ListWindowKit.h"

ZR_REGISTER_COMPONENT(SceneWindow)

void SceneWindow::RefreshList() {
  std::vector<SceneInfo*> cities;
  for (auto& info : SceneMgr::Instance().infoList) cities.push_back(info.get());
  ListWindowKit::Fill(rows, prefab.Get(), cities);
}
