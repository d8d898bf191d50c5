#pragma once
// The ad reward manager over the SDK bridge with a recording plug-in: the facade is started with
// the game's record types, the bridge's start is answered (so the cash-out program is on unless a
// test says otherwise), and the manager is stepped by hand in fixed steps of 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdRewardMgr.h"
#include "economy/OnlineParams.h"
#include "framework/MsgArgs.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/GameSDK.h"
#include "sdk/SDKJson.h"
#include "sdk/SdkFixture.h"
#include "sdk/SimuAnswers.h"

namespace adstest {

constexpr float kStep = 0.02f;

// Every message of the kinds asked for, with the manager's time when it was sent.
class MsgRecorder {
 public:
  struct Entry {
    SendType type;
    MsgArgs args;
    double at;
  };
  MsgRecorder(std::initializer_list<SendType> types, const double* clock) : clock_(clock) {
    for (SendType t : types) {
      listeners_.push_back(std::make_unique<Listener>(Listener{t, this}));
      subs_.Tap(t, listeners_.back().get(), &Listener::On);
    }
  }
  std::vector<const Entry*> Of(SendType t) const {
    std::vector<const Entry*> out;
    for (const auto& e : entries_)
      if (e.type == t) out.push_back(&e);
    return out;
  }
  size_t Count(SendType t) const { return Of(t).size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Listener {
    SendType type;
    MsgRecorder* rec;
    void On(const MsgArgs& a) { rec->entries_.push_back({type, a, *rec->clock_}); }
  };
  const double* clock_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<Entry> entries_;
  Subscriptions subs_;
};

class AdsTest : public sdktest::SdkChannelTest {
 protected:
  void SetUp() override {
    SdkChannelTest::SetUp();
    Vuxa::GameSDK::init<Vuxa::UserInfo, Vuxa::TaskItem, OnlineParams>();
    BeforeInit();
    if (StartsSdk()) {
      sdk->init();
      AnswerLast(R"({"code":0})");
    }
    msgs = std::make_unique<MsgRecorder>(
        std::initializer_list<SendType>{SendType::ShowADBtn, SendType::GetADReward, SendType::StartRewardTime,
                                        SendType::ShowGoldADBtn, SendType::DoubleGoldTime, SendType::ShowFlyBtn,
                                        SendType::ShowCoin},
        &now);
    mgr().Init();
    AdRewards::Install(mgr());  // as Launch::InitLogic does
    sentBefore = sent.size();
  }
  virtual bool StartsSdk() const { return true; }
  // Runs on the fresh store, before the manager starts.
  virtual void BeforeInit() {}

  AdRewardMgr& mgr() { return AdRewardMgr::Instance(); }

  // The online parameters the SDK simulator answers with.
  void ReceiveDefaultParams() {
    Vuxa::GameSDK::GetOnlineParams();
    AnswerLast(Vuxa::DumpJson(Vuxa::SimuAnswers::OnlineParamsDocumentJson()));
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      mgr().Update(kStep);
      now += kStep;
    }
  }
  void Run(double seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }
  // Steps until `done` holds (at most `maxSeconds`); false when it never did.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += kStep) {
      if (done()) return true;
      Steps(1);
    }
    return done();
  }

  // How many trigger calls were sent for `event` since the manager started.
  size_t Triggers(const std::string& event) const {
    size_t n = 0;
    for (const auto& e : TriggerEvents()) n += e == event;
    return n;
  }
  // The trigger calls sent since the manager started, as their event names.
  std::vector<std::string> TriggerEvents() const {
    std::vector<std::string> out;
    for (size_t i = sentBefore; i < sent.size(); ++i) {
      if (sent[i].api != "trigger") continue;
      auto j = Vuxa::ParseJson(sent[i].params);
      out.push_back(j && j->contains("event") ? (*j)["event"].get<std::string>() : "?");
    }
    return out;
  }
  // The "gameData" object of the last trigger call sent for `event`.
  Vuxa::Json GameData(const std::string& event) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (it->api != "trigger") continue;
      auto j = Vuxa::ParseJson(it->params);
      if (!j || j->value("event", std::string()) != event) continue;
      auto g = Vuxa::ParseJson(j->value("gameData", std::string()));
      return g ? *g : Vuxa::Json();
    }
    return {};
  }
  // Answers the last trigger call sent for `event`.
  void AnswerTrigger(const std::string& event, const std::string& data) {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (it->api != "trigger") continue;
      auto j = Vuxa::ParseJson(it->params);
      if (j && j->value("event", std::string()) == event) {
        sdk->onMessage(sdktest::Envelope(it->id, data));
        return;
      }
    }
    ADD_FAILURE() << "no trigger was sent for " << event;
  }

  double now = 0;
  size_t sentBefore = 0;
  std::unique_ptr<MsgRecorder> msgs;
};

}  // namespace adstest
