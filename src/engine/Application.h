#pragma once
// Facts about the running application and the device it runs on.
#include <string>

namespace engine {

class Application {
 public:
  static constexpr const char* kProductName = "Zanbury Rails";
  static constexpr const char* kIdentifier = "com.zanbury.rails";
  static std::string productName() { return kProductName; }
  static std::string identifier() { return kIdentifier; }
  // A random identifier of this installation: 32 lowercase hexadecimal digits, drawn once and kept
  // in the preference store (a kept value of any other shape is replaced). Empty when no random
  // source is available.
  static std::string DeviceUniqueIdentifier();
  static constexpr const char* kDeviceIdKey = "engine.deviceId";
};

}  // namespace engine
