#include "ui/OrnamentWindow.h"

#include "city/SceneMgr.h"
#include "economy/OrnamentMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "ui/ListWindowKit.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(OrnamentWindow)

void OrnamentWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ornaments/bt_close", "OrnamentWindow", "Button"));
  prefab.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ornaments/plane/sr/list/prefab", "OrnamentWindow"));
  list.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ornaments/plane/sr/list", "OrnamentWindow"));
  sizeY = ListWindowKit::HeightOf(prefab.Get());
  WindowKit::SetActive(prefab.Get(), false);
}

void OrnamentWindow::OnPreOpen() {
  RefreshList();
  ListWindowKit::PlaceTop(list.Get(), sizeY);
}

void OrnamentWindow::InitMsg() {
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &OrnamentWindow::RefrshMsg));
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void OrnamentWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &OrnamentWindow::RefrshMsg));
  WindowKit::Unhook(btnClose.Get(), this);
}

void OrnamentWindow::RefrshMsg(const MsgArgs&) { RefreshList(); }

void OrnamentWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
  WindowKit::TriggerAd("closeWindow");
}

void OrnamentWindow::RefreshList() {
  std::vector<OrnamentInfo*> infos;
  if (const auto* all = OrnamentMgr::Instance().GetInfoList(SceneMgr::Instance().CurSceneID()))
    for (auto& info : *all) infos.push_back(info.get());
  ListWindowKit::Fill(rows, prefab.Get(), infos);
}
