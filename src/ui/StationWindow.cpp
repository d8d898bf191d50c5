#include "ui/StationWindow.h"

#include "city/SceneMgr.h"
#include "economy/StationMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "ui/ListWindowKit.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(StationWindow)

void StationWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "station/bt_close", "StationWindow", "Button"));
  prefab.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "station/plane/sr/list/prefab", "StationWindow"));
  list.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "station/plane/sr/list", "StationWindow"));
  sizeY = ListWindowKit::HeightOf(prefab.Get());
  WindowKit::SetActive(prefab.Get(), false);
}

void StationWindow::OnPreOpen() {
  RefreshList();
  ListWindowKit::PlaceTop(list.Get(), sizeY);
}

void StationWindow::InitMsg() {
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &StationWindow::RefrshMsg));
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void StationWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &StationWindow::RefrshMsg));
  WindowKit::Unhook(btnClose.Get(), this);
}

void StationWindow::RefrshMsg(const MsgArgs&) { RefreshList(); }

void StationWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
  WindowKit::TriggerAd("closeWindow");
}

void StationWindow::RefreshList() {
  if (rows.empty())
    for (StationType type : kStationTypes)
      if (engine::GameObject* go = ListWindowKit::CopyRow(prefab.Get())) rows.push_back(std::make_unique<StationView>(go, type));
  StationInfo* stations = StationMgr::Instance().GetStationInfo(SceneMgr::Instance().CurSceneID());
  for (auto& row : rows) row->SetData(stations);
}
