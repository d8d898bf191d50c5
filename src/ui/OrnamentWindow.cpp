/*
 * Gathers the infos listed for the current scene and hands them to the list kit.
 */
#include "ui/OrnamentWindow.h"

#include "city/SceneMgr.h"
#include "economy/OrnamentMgr.h"
#include "engine/ComponentRegistry.h"
#include "ui/ListWindowKit.h"

ZR_REGISTER_COMPONENT(OrnamentWindow)

void OrnamentWindow::RefreshList() {
  std::vector<OrnamentInfo*> infos;
  // A null list leaves infos empty, and Fill still runs.
  if (const auto* all = OrnamentMgr::Instance().GetInfoList(SceneMgr::Instance().CurSceneID()))
    for (auto& info : *all) infos.push_back(info.get());
  ListWindowKit::Fill(rows, prefab.Get(), infos);
}
