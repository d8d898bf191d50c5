#pragma once
// Fixtures of the SDK layer's tests.
//   SdkChannelTest — a clean engine with a recording stand-in for the plug-in and a PelkoSDK
//                    component on the object "PelkoSDK" (not started: no frame has run).
//   SimulatorFixture — the same component served by the in-process simulator with no delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/NativeBridge.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKJson.h"
#include "sdk/SDKRecords.h"
#include "sdk/SDKSimulator.h"
#include "support/GameFixture.h"

namespace sdktest {

struct SentCall {
  std::string id, api, params;
};

// Records every call instead of sending it anywhere.
class RecordingPlugin : public engine::NativePlugin {
 public:
  explicit RecordingPlugin(std::vector<SentCall>* out) : out_(out) {}
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override {
    out_->push_back({callId, api, paramsJson});
  }

 private:
  std::vector<SentCall>* out_;
};

inline std::string Envelope(const std::string& id, const std::string& data) {
  Vuxa::AsyncMessageReturn env;
  env.id = id;
  env.data = data;
  return Vuxa::ToJsonText(env);
}

class SdkChannelTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::NativeBridge::Get().Reset();
    engine::NativeBridge::Get().SetPlugin(std::make_unique<RecordingPlugin>(&sent));
    engine::Time::timeScale = 1;
    host = engine::GameObject::Create(Vuxa::PelkoSDK::kObjectName);
    sdk = host->AddComponent<Vuxa::PelkoSDK>();
  }
  void TearDown() override {
    engine::NativeBridge::Get().Reset();
    EngineTest::TearDown();
  }
  const SentCall& Last() const { return sent.back(); }
  // Answers the last call with `data` through the component's message entry.
  void AnswerLast(const std::string& data) { sdk->onMessage(Envelope(Last().id, data)); }

  std::vector<SentCall> sent;
  engine::GameObject* host = nullptr;
  Vuxa::PelkoSDK* sdk = nullptr;
};

class SimulatorFixture : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::NativeBridge::Get().Reset();
    engine::Time::timeScale = 1;
    Vuxa::SDKSimulator::SetDelay(0);
    Vuxa::PelkoSDK::backendOverride = Vuxa::SDKBackend::Simulator;
    host = engine::GameObject::Create(Vuxa::PelkoSDK::kObjectName);
    auto c = std::make_unique<Vuxa::PelkoSDK>();
    c->initExternal = true;  // the tests start it themselves
    sdk = static_cast<Vuxa::PelkoSDK*>(host->AddComponent(std::move(c)));
    Vuxa::PelkoSDK::backendOverride.reset();
  }
  void TearDown() override {
    engine::NativeBridge::Get().Reset();
    EngineTest::TearDown();
  }
  // Runs frames until no answer is waiting (at most `frames`).
  void Settle(int frames = 8) {
    for (int i = 0; i < frames; ++i) {
      Step();
      if (Vuxa::SDKSimulator::simuList().empty() && Vuxa::SDK_API_Caller::PendingCount() == 0) return;
    }
  }

  engine::GameObject* host = nullptr;
  Vuxa::PelkoSDK* sdk = nullptr;
};

}  // namespace sdktest
