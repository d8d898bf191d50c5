#pragma once
// The booted game for the game's own windows, with the SDK answered by hand.
//
// GameWindowTest waits until the simulated SDK has started (the cash-out program on unless CashOut()
// says otherwise, the account record loaded), then replaces the plug-in side with a recorder: every SDK call a window makes is
// kept, and a test answers the ad requests it cares about (AnswerAd). Sounds, vibrations and bus
// messages are recorded from the moment SetUp ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/GameSDKStart.h"
#include "engine/Haptics.h"
#include "engine/NativeBridge.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/SoundMgr.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKJson.h"
#include "sdk/SDKSimulator.h"
#include "sdk/SDK_API_Caller.h"
#include "sdk/VuxaMessages.h"
#include "sdk/SdkFixture.h"
#include "support/GameFixture.h"

namespace gamewintest {

// Every message of the kinds asked for, in order.
class BusLog {
 public:
  explicit BusLog(std::initializer_list<SendType> types) {
    for (SendType t : types) {
      listeners_.push_back(std::make_unique<Listener>(Listener{t, this}));
      subs_.Tap(t, listeners_.back().get(), &Listener::On);
    }
  }
  std::vector<MsgArgs> Of(SendType t) const {
    std::vector<MsgArgs> out;
    for (const auto& [type, args] : entries_)
      if (type == t) out.push_back(args);
    return out;
  }
  size_t Count(SendType t) const { return Of(t).size(); }

 private:
  struct Listener {
    SendType type;
    BusLog* log;
    void On(const MsgArgs& a) { log->entries_.emplace_back(type, a); }
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<std::pair<SendType, MsgArgs>> entries_;
  Subscriptions subs_;
};

class GameWindowTest : public zrtest::GameTest {
 protected:
  // Whether the SDK switches the cash-out program on when it starts.
  virtual bool CashOut() const { return true; }

  void SetUp() override {
    zrtest::EngineTest::SetUp();
    ASSERT_TRUE(GameBoot::Start(Options()));
    if (!CashOut()) Vuxa::PelkoSDK::Instance()->displaySDK = false;  // before the SDK can answer its start
    ASSERT_TRUE(WaitForStartUp());
    for (int i = 0; i < 300 && !SdkSettled(); ++i) Step();
    ASSERT_TRUE(SdkSettled()) << "the simulated SDK never finished its start";
    engine::NativeBridge::Get().SetPlugin(std::make_unique<sdktest::RecordingPlugin>(&sent));
    engine::Haptics::SetListener([this](std::optional<engine::HapticTypes> t) { haptics.push_back(t); });
    SoundMgr::Instance()->playRecord.clear();
  }
  void TearDown() override {
    engine::Haptics::SetListener({});
    zrtest::GameTest::TearDown();
  }

  bool SdkSettled() const {
    if (!GameSDKStart::Started() || !Vuxa::GameSDK::user()) return false;
    if (Vuxa::SDK_API_Caller::PendingCount() != 0 || !Vuxa::SDKSimulator::simuList().empty()) return false;
    return Vuxa::PelkoSDK::Instance()->showPPEntrance() == CashOut();
  }

  // ---- windows ----
  template <class T>
  T* Open(const MsgArgs& parms = {}) {
    WindowMgr::Instance().OpenWindow<T>(parms);
    RunFor(0.4);  // past the opening animation
    return WindowMgr::Instance().GetWindow<T>();
  }
  static bool IsOpen(const std::string& window) { return WindowMgr::Instance().IsOpen(window); }
  static engine::GameObject* Find(engine::Component* window, const std::string& path) {
    return window ? window->gameObject()->Find(path) : nullptr;
  }
  template <class C>
  static C* At(engine::Component* window, const std::string& path) {
    engine::GameObject* go = Find(window, path);
    return go ? go->GetComponent<C>() : nullptr;
  }
  static std::string TextAt(engine::Component* window, const std::string& path) {
    auto* t = At<engine::Text>(window, path);
    return t ? t->text : "<no text at " + path + ">";
  }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // A click on the button at `path`, as a tap would give (nothing unless it is usable).
  static bool Click(engine::Component* window, const std::string& path) {
    auto* b = At<engine::Button>(window, path);
    return b && b->Click();
  }

  // ---- sounds and vibrations ----
  static std::set<std::string> Sounds() {
    std::set<std::string> out;
    for (const auto& [name, at] : SoundMgr::Instance()->playRecord) out.insert(name);
    return out;
  }
  static void ClearSounds() { SoundMgr::Instance()->playRecord.clear(); }
  static bool Played(const std::string& name) { return Sounds().count(name) > 0; }

  // ---- the SDK side ----
  // The event names of the trigger calls sent since the recorder was installed.
  std::vector<std::string> Triggers() const { return EventsOf("trigger", "event"); }
  std::vector<std::string> Points() const { return EventsOf("analysisCustomLog", "logEventName"); }
  std::vector<std::string> EventsOf(const std::string& api, const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& c : sent) {
      if (c.api != api) continue;
      auto j = Vuxa::ParseJson(c.params);
      out.push_back(j && j->contains(key) ? (*j)[key].get<std::string>() : "?");
    }
    return out;
  }
  size_t CountOf(const std::vector<std::string>& events, const std::string& name) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), name));
  }
  // The amounts of the cash credits asked for ("increaseProperty").
  std::vector<int> CashCredits() const {
    std::vector<int> out;
    for (const auto& c : sent) {
      if (c.api != "increaseProperty") continue;
      auto j = Vuxa::ParseJson(c.params);
      out.push_back(j ? j->value("propertyValue", -1) : -1);
    }
    return out;
  }
  // Answers the last ad request for `event`: a granted reward, or a refusal.
  void AnswerAd(const std::string& event, bool granted) {
    AnswerTrigger(event, granted ? R"({"code":201})"
                                 : R"({"code":-1,"data":{"id":"AD_1","type":"normalAds","kind":"rewardVideo"}})");
  }
  // Answers the last trigger call sent for `event` with `data`.
  void AnswerTrigger(const std::string& event, const std::string& data) {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (it->api != "trigger") continue;
      auto j = Vuxa::ParseJson(it->params);
      if (!j || j->value("event", std::string()) != event) continue;
      Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(it->id, data));
      return;
    }
    ADD_FAILURE() << "no trigger was sent for " << event;
  }

  std::vector<sdktest::SentCall> sent;
  std::vector<std::optional<engine::HapticTypes>> haptics;
};

}  // namespace gamewintest
