#pragma once
// What the game's windows share: their sounds and vibrations, the analytics and ad trigger
// points, whether the cash-out program shows, and the click hooks that InitMsg adds and ClearMsg
// removes again (keyed by their owner, so a window removes exactly its own).
#include <functional>
#include <string>

#include "framework/SettingsMgr.h"

namespace engine {
class Button;
class GameObject;
class Component;
}  // namespace engine

class WindowKit {
 public:
  static void PlaySound(const std::string& name);
  static void PlayClick() { PlaySound("click"); }
  static void Vibrate(VibrateType type);
  // An analytics point of the SDK facade; nothing while the SDK bridge is absent.
  static void TriggerPoint(const std::string& eventName);
  // An ad request through the ad manager; without the SDK bridge it fails at once.
  static void TriggerAd(const std::string& eventName, std::function<void()> succ = {}, std::function<void()> fail = {});
  // A reward-offer request whose popup the ad manager opens itself.
  static void TriggerExci(const std::string& eventName);
  // The SDK has started and switched the cash-out program on.
  static bool CashOutShown();

  static void Hook(engine::Button* button, const void* owner, std::function<void()> onClick);
  static void Unhook(engine::Button* button, const void* owner);

  static void SetActive(engine::GameObject* go, bool on);
  static void SetActive(engine::Component* c, bool on);
};
