#include "ui/SceneWindow.h"

#include "city/SceneMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "ui/ListWindowKit.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(SceneWindow)

void SceneWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "cities/bt_close", "SceneWindow", "Button"));
  scene.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "cities/plane/sr/list/scene", "SceneWindow"));
  list.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "cities/plane/sr/list", "SceneWindow"));
  sizeY = ListWindowKit::HeightOf(scene.Get());
  WindowKit::SetActive(scene.Get(), false);
}

void SceneWindow::OnPreOpen() {
  RefreshList();
  ListWindowKit::PlaceTop(list.Get(), sizeY);
}

void SceneWindow::InitMsg() {
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &SceneWindow::RefrshMsg));
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void SceneWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &SceneWindow::RefrshMsg));
  WindowKit::Unhook(btnClose.Get(), this);
}

void SceneWindow::RefrshMsg(const MsgArgs&) { RefreshList(); }

void SceneWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
  WindowKit::TriggerAd("closeWindow");
}

void SceneWindow::RefreshList() {
  std::vector<SceneInfo*> cities;
  for (auto& info : SceneMgr::Instance().infoList) cities.push_back(info.get());
  ListWindowKit::Fill(rows, scene.Get(), cities);
}
