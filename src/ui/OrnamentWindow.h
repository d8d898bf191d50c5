#pragma once
// The ornaments of the current city, in table order.
// Controls: "ornaments/bt_close", the hidden row template "ornaments/plane/sr/list/prefab" and the list
// "ornaments/plane/sr/list" that holds the rows. The list is rebuilt before every opening and on every
// `GoldChange` while the window is open.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindow.h"
#include "framework/MsgArgs.h"
#include "ui/OrnListView.h"

class OrnamentWindow : public BaseWindowWrapper<OrnamentWindow> {
  ZR_COMPONENT(OrnamentWindow)
 public:
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> prefab;
  engine::Weak<engine::GameObject> list;
  std::vector<std::unique_ptr<OrnListView>> rows;
  float sizeY = 0;

  void InitCtrl() override;
  void OnPreOpen() override;
  void RefreshList();
  void InitMsg() override;
  void ClearMsg() override;
  void RefrshMsg(const MsgArgs& args);
  void OnCloseClick();
};
