#include "sdk/SimpleNetwork.h"

#include "engine/ComponentRegistry.h"
#include "engine/Http.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(SimpleNetwork)

void SimpleNetwork::Deserialize(const nlohmann::json& fields) {
  officialUrl = fields.value("officialUrl", officialUrl);
  testUrl = fields.value("testUrl", testUrl);
  isTestMode = fields.value("isTestMode", isTestMode);
}

void SimpleNetwork::Awake() {
  SingletonMonoBehavior<SimpleNetwork>::Awake();
  engine::Http::Get().Attach();
}

std::string SimpleNetwork::GetDeviceID() {
  std::string id = engine::Application::DeviceUniqueIdentifier();
  if (id.empty()) id = engine::Application::DeviceUniqueIdentifier();
  return id;
}

}  // namespace Vuxa
