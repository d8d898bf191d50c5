#pragma once
// Which back-end answers the SDK calls: the plug-in beside the game (Android), or the in-process
// simulator (the default on the desktop). `Auto` picks the plug-in on Android and the simulator
// elsewhere.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/NativeBridge.h"

namespace engine {
class GameObject;
}

namespace Vuxa {

enum class SDKBackend { Auto, Simulator, Native };

// "auto", "simulator", "native"; anything else: none.
std::optional<SDKBackend> ParseSDKBackend(std::string_view name);
std::string_view SDKBackendName(SDKBackend backend);
// Auto resolved for this platform.
SDKBackend ResolveSDKBackend(SDKBackend backend);

// Carries calls to the simulator (the plug-in's side played in-process).
class SimulatorPlugin : public engine::NativePlugin {
 public:
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override;
};

// Installs the back-end on the native bridge; for the simulator it also makes sure `host`
// carries the simulator component that delivers the answers. Returns false (with an error in
// the log) when the back-end is not available on this platform.
bool InstallSDKBackend(SDKBackend backend, engine::GameObject* host);

}  // namespace Vuxa
