#pragma once
// The station upgrades of the current city, one row per upgrade kind.
// Controls: "station/bt_close", the hidden row template "station/plane/sr/list/prefab" and the list
// "station/plane/sr/list" that holds the rows. The list is rebuilt before every opening and on every
// `GoldChange` while the window is open.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindow.h"
#include "framework/MsgArgs.h"
#include "ui/StationView.h"

class StationWindow : public BaseWindowWrapper<StationWindow> {
  ZR_COMPONENT(StationWindow)
 public:
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> prefab;
  engine::Weak<engine::GameObject> list;
  std::vector<std::unique_ptr<StationView>> rows;
  float sizeY = 0;

  void InitCtrl() override;
  void OnPreOpen() override;
  void RefreshList();
  void InitMsg() override;
  void ClearMsg() override;
  void RefrshMsg(const MsgArgs& args);
  void OnCloseClick();
};
