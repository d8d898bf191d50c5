#pragma once
// The player's two switches — sound effects and vibration, both saved and on by default — and
// the vibrations themselves. The settings are read at every use, so a change takes effect at once.
#include <string_view>

#include "framework/Singleton.h"

enum class SettingType { Vibrate = 0, Sound = 1 };
enum class VibrateType { None = 0, Little = 1, Medium = 2, Heavy = 3, GetCoin = 4 };
std::string_view EnumName(SettingType t);
std::string_view EnumName(VibrateType t);

class SettingsMgr : public Singleton<SettingsMgr> {
 public:
  static constexpr const char* MUSIC_KEY = "OpenMusic";
  static constexpr const char* VIRBATE_KEY = "OpenVibrate";

  void Init() {}
  void Clear() {}

  // Sound effects on (the background music plays either way).
  bool OpenMusic() const;
  void OpenMusic(bool on);
  bool OpenVibrate() const;
  void OpenVibrate(bool on);

  // None: the device's plain vibration; Little, Medium, Heavy: light, medium, heavy impact;
  // GetCoin: the failure pattern. Nothing while vibration is switched off.
  void Vibrate(VibrateType type);
};
