#pragma once
// The settings window: one switch row per setting (vibration, then sound effects), made once from
// the hidden template row "setting/plane/prefab", and the close button "setting/bt_close".
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindow.h"
#include "ui/SettingButton.h"

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
  ZR_COMPONENT(SettingWindow)
 public:
  engine::Weak<engine::GameObject> prefab;
  engine::Weak<engine::Button> btnClose;
  std::vector<std::unique_ptr<SettingButton>> buttonList;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnCloseClick();

  SettingButton* GetButton(SettingType type) const;
};
