#pragma once
// The developer panel (only reachable with --gm): level and gold, every city, the speed offer and
// a wipe of the saved state. Which button calls which operation, and with which amount, is set by
// the AdminButton components of the template.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"

class AdminButton;

class AdminWindow : public BaseWindowWrapper<AdminWindow> {
  ZR_COMPONENT(AdminWindow)
 public:
  engine::Weak<engine::Text> txtScene;
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::InputField> levelInput;
  engine::Weak<engine::InputField> goldInput;
  engine::Weak<engine::GameObject> colorPrefab;
  engine::Weak<engine::GameObject> plane;
  float planePosY = 0;
  int sceneID = 1;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnCloseClick();

  void AddLevel(int value);
  void AddGold(double value);
  // The typed number (a whole number, level at least 1); anything else is logged and kept in the
  // field to be corrected.
  void SetLevel();
  void SetGold();
  void AllScene();
  void SpeedReward();
  void ClearAll();

  // Runs the operation a template button names.
  void Run(const AdminButton& binding);

 private:
  std::vector<engine::Weak<AdminButton>> bindings_;
};
