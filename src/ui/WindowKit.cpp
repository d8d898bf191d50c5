/*
 * Static forwards from the windows to the sound, settings, ad and SDK singletons. Calls that
 * depend on the SDK bridge test for its instance first: points and reward offers are dropped
 * without it, while an ad request reports failure. The button and object helpers accept null and
 * then do nothing.
 */
#include "ui/WindowKit.h"

#include "ads/AdRewardMgr.h"
#include "engine/ui/Button.h"
#include "framework/SoundMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"

void WindowKit::PlaySound(const std::string& name) { SoundMgr::Instance()->PlaySound(name); }

void WindowKit::Vibrate(VibrateType type) { SettingsMgr::Instance().Vibrate(type); }

void WindowKit::TriggerPoint(const std::string& eventName) {
  if (Vuxa::PelkoSDK::HasInstance()) Vuxa::GameSDK::TriggerPoint(eventName);
}

void WindowKit::TriggerAd(const std::string& eventName, std::function<void()> succ, std::function<void()> fail) {
  if (!Vuxa::PelkoSDK::HasInstance()) {
    // The failure action runs before TriggerAd returns, so callers must have their pending state
    // set beforehand.
    if (fail) fail();
    return;
  }
  AdRewardMgr::Instance().TriggerAd(eventName, std::move(succ), std::move(fail));
}

void WindowKit::TriggerExci(const std::string& eventName) {
  if (Vuxa::PelkoSDK::HasInstance()) AdRewardMgr::Instance().TriggerExci(eventName);
}

// The instance test comes first, so Instance() is not reached without a bridge.
bool WindowKit::CashOutShown() { return Vuxa::PelkoSDK::HasInstance() && Vuxa::PelkoSDK::Instance()->showPPEntrance(); }

void WindowKit::Hook(engine::Button* button, const void* owner, std::function<void()> onClick) {
  if (button) button->onClick.AddListener(std::move(onClick), owner);
}

void WindowKit::Unhook(engine::Button* button, const void* owner) {
  if (button) button->onClick.RemoveListeners(owner);
}

void WindowKit::SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void WindowKit::SetActive(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
