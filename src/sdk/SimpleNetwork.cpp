/*
 * Reads the two base addresses and the mode flag from the component's JSON fields and attaches the
 * HTTP engine on waking.
 */
#include "sdk/SimpleNetwork.h"

#include "engine/ComponentRegistry.h"
#include "engine/Http.h"
#include "engine/ui/UIJson.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(SimpleNetwork)

void SimpleNetwork::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadString(fields, "officialUrl", officialUrl);
  engine::uijson::ReadString(fields, "testUrl", testUrl);
  engine::uijson::ReadBool(fields, "isTestMode", isTestMode);
}

void SimpleNetwork::Awake() {
  // An override replaces the base's Awake, so the singleton's own start-up has to be called by
  // name.
  SingletonMonoBehavior<SimpleNetwork>::Awake();
  engine::Http::Get().Attach();
}

std::string SimpleNetwork::GetDeviceID() {
  std::string id = engine::Application::DeviceUniqueIdentifier();
  if (id.empty()) id = engine::Application::DeviceUniqueIdentifier();
  return id;
}

}  // namespace Vuxa
