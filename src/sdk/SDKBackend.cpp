/*
 * Maps back-end names to choices and installs the chosen one on the native bridge.
 * InstallSDKBackend first has Auto settled by the platform the code is compiled for, then either
 * wires up the simulator or, on Android, asks for the native plug-in. With the simulator, a call
 * goes from the bridge through SimulatorPlugin to SDKSimulator.
 */
#include "sdk/SDKBackend.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "sdk/AdServer.h"
#include "sdk/SDKSimulator.h"
#ifdef __ANDROID__
#include "sdk/android/AndroidPlugin.h"
#endif

namespace Vuxa {

// The match is exact and case-sensitive, so "Auto" or an empty name gives none.
std::optional<SDKBackend> ParseSDKBackend(std::string_view name) {
  if (name == "auto") return SDKBackend::Auto;
  if (name == "simulator") return SDKBackend::Simulator;
  if (name == "native") return SDKBackend::Native;
  return std::nullopt;
}

std::string_view SDKBackendName(SDKBackend backend) {
  switch (backend) {
    case SDKBackend::Auto: return "auto";
    case SDKBackend::Simulator: return "simulator";
    case SDKBackend::Native: return "native";
  }
  return "auto";
}

SDKBackend ResolveSDKBackend(SDKBackend backend) {
  // An explicit choice passes through even where it cannot run: Native on the desktop stays Native
  // and is refused in InstallSDKBackend.
  if (backend != SDKBackend::Auto) return backend;
#ifdef __ANDROID__
  return SDKBackend::Native;
#else
  return SDKBackend::Simulator;
#endif
}

void SimulatorPlugin::sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) {
  SDKSimulator::sendMessage(callId, api, paramsJson);
}

bool InstallSDKBackend(SDKBackend backend, engine::GameObject* host) {
  auto& bridge = engine::NativeBridge::Get();
  switch (ResolveSDKBackend(backend)) {
    case SDKBackend::Simulator: {
      bridge.SetPlugin(std::make_unique<SimulatorPlugin>());
      // An existing simulator component is reused, so installing again does not add a second one
      // to the host.
      bool present = SDKSimulator::self() || engine::Engine::Get().scene().FindObjectOfType<SDKSimulator>(true) ||
                     (host && host->GetComponent<SDKSimulator>());
      if (!present && host) host->AddComponent<SDKSimulator>();
      AdServer::Get().Start();
      engine::log::Info("SDK back-end: simulator");
      return true;
    }
    // ResolveSDKBackend never returns Auto; the label only keeps the switch complete.
    case SDKBackend::Native:
    case SDKBackend::Auto: break;
  }
#ifdef __ANDROID__
  // A null plug-in leaves the bridge untouched and falls through to the error below.
  if (auto plugin = MakeAndroidPlugin()) {
    bridge.SetPlugin(std::move(plugin));
    engine::log::Info("SDK back-end: native plug-in");
    return true;
  }
#endif
  engine::log::Error("SDK back-end native plug-in is not available here; SDK calls will not be answered");
  return false;
}

}  // namespace Vuxa
