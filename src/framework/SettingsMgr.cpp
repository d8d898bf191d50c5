/*
 * Reads and writes the two switches directly in LocalSave, holding no copy, and turns a vibration
 * type into a haptic call when the vibration switch allows it. A key that was never saved reads as
 * true.
 */
#include "framework/SettingsMgr.h"

#include "engine/Haptics.h"
#include "framework/LocalSave.h"

std::string_view EnumName(SettingType t) {
  switch (t) {
    case SettingType::Vibrate: return "Vibrate";
    case SettingType::Sound: return "Sound";
  }
  // Reached only by a value outside the enumerators, such as 2 cast to SettingType.
  return "Undefined";
}

std::string_view EnumName(VibrateType t) {
  switch (t) {
    case VibrateType::None: return "None";
    case VibrateType::Little: return "Little";
    case VibrateType::Medium: return "Medium";
    case VibrateType::Heavy: return "Heavy";
    case VibrateType::GetCoin: return "GetCoin";
  }
  return "Undefined";
}

bool SettingsMgr::OpenMusic() const { return LocalSave::GetBool(MUSIC_KEY, true); }
void SettingsMgr::OpenMusic(bool on) { LocalSave::SetBool(MUSIC_KEY, on); }
bool SettingsMgr::OpenVibrate() const { return LocalSave::GetBool(VIRBATE_KEY, true); }
void SettingsMgr::OpenVibrate(bool on) { LocalSave::SetBool(VIRBATE_KEY, on); }

void SettingsMgr::Vibrate(VibrateType type) {
  if (!OpenVibrate()) return;
  using engine::HapticTypes;
  switch (type) {
    // None still vibrates, so it cannot be used to ask for silence; only the switch above does
    // that.
    case VibrateType::None: engine::Haptics::Vibrate(); break;
    case VibrateType::Little: engine::Haptics::Haptic(HapticTypes::LightImpact); break;
    case VibrateType::Medium: engine::Haptics::Haptic(HapticTypes::MediumImpact); break;
    case VibrateType::Heavy: engine::Haptics::Haptic(HapticTypes::HeavyImpact); break;
    case VibrateType::GetCoin: engine::Haptics::Haptic(HapticTypes::Failure); break;
  }
}
