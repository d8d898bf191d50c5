#pragma once
// The city list: every city in list order, to buy or travel to.
// Controls: "cities/bt_close", the hidden row template "cities/plane/sr/list/scene" and the list
// "cities/plane/sr/list" that holds the rows. The list is rebuilt before every opening and on every
// `GoldChange` while the window is open.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindow.h"
#include "framework/MsgArgs.h"
#include "ui/SceneListView.h"

class SceneWindow : public BaseWindowWrapper<SceneWindow> {
  ZR_COMPONENT(SceneWindow)
 public:
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> scene;
  engine::Weak<engine::GameObject> list;
  std::vector<std::unique_ptr<SceneListView>> rows;
  float sizeY = 0;

  void InitCtrl() override;
  void OnPreOpen() override;
  void RefreshList();
  void InitMsg() override;
  void ClearMsg() override;
  void RefrshMsg(const MsgArgs& args);
  void OnCloseClick();
};
