#pragma once
// One switch row of the settings window: icon, title and a switch whose colour and knob show
// whether its setting (sound effects or vibration) is on. Clicking flips and saves the setting.
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SettingsMgr.h"

class SettingButton {
 public:
  static constexpr const char* kOnColor = "4EEB99FF";
  static constexpr const char* kOffColor = "FF5454FF";
  static constexpr float kKnobTime = 0.25f;

  // Binds the row's controls, attaches the click handler and shows the row.
  SettingButton(engine::GameObject* row, SettingType type);
  ~SettingButton();
  SettingButton(const SettingButton&) = delete;
  SettingButton& operator=(const SettingButton&) = delete;

  engine::Weak<engine::GameObject> go;
  SettingType type;
  engine::Weak<engine::Image> imgIcon;
  engine::Weak<engine::Text> txtTitle;
  engine::Weak<engine::Button> button;
  engine::Weak<engine::Image> imgToggle;
  bool open = true;
  float openOffset = 30;

  // Reads the saved setting and shows it (the knob slides there in 0.25 s).
  void Refresh();
  void OnClick();

  // The saved setting of this switch.
  bool Saved() const;
  const char* Key() const;
};
