#include "ui/FacilityWindow.h"

#include "city/SceneMgr.h"
#include "economy/FacilityMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "ui/ListWindowKit.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(FacilityWindow)

void FacilityWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "facilities/bt_close", "FacilityWindow", "Button"));
  prefab.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "facilities/plane/sr/list/prefab", "FacilityWindow"));
  list.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "facilities/plane/sr/list", "FacilityWindow"));
  sizeY = ListWindowKit::HeightOf(prefab.Get());
  WindowKit::SetActive(prefab.Get(), false);
}

void FacilityWindow::OnPreOpen() {
  RefreshList();
  ListWindowKit::PlaceTop(list.Get(), sizeY);
}

void FacilityWindow::InitMsg() {
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &FacilityWindow::RefrshMsg));
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void FacilityWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &FacilityWindow::RefrshMsg));
  WindowKit::Unhook(btnClose.Get(), this);
}

void FacilityWindow::RefrshMsg(const MsgArgs&) { RefreshList(); }

void FacilityWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
  WindowKit::TriggerAd("closeWindow");
}

void FacilityWindow::RefreshList() {
  std::vector<FacilityInfo*> infos;
  if (const auto* all = FacilityMgr::Instance().GetInfoList(SceneMgr::Instance().CurSceneID()))
    for (auto& info : *all) infos.push_back(info.get());
  ListWindowKit::Fill(rows, prefab.Get(), infos);
}
