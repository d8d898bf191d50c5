#pragma once
// JSON over HTTP for the SDK layer: POSTs a JSON body to the version server's base address plus an
// API path and reads the answer as the caller's type. Nothing in the game calls it yet.
#include <functional>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Object.h"
#include "framework/Singleton.h"
#include "sdk/ParamTable.h"
#include "sdk/SDKJson.h"
#include "sdk/SdkRequest.h"

namespace Vuxa {

class SimpleNetwork : public Vuxa::SingletonMonoBehavior<SimpleNetwork> {
 public:
  static constexpr const char* kTypeName = "Vuxa.SimpleNetwork";
  const char* TypeName() const override { return kTypeName; }

  // No version server exists for this game yet: both default to addresses that never resolve.
  std::string officialUrl = "https://version.zanbury-rails.invalid/";
  std::string testUrl = "https://version-test.zanbury-rails.invalid/";
  bool isTestMode = false;
  const std::string& url() const { return isTestMode ? testUrl : officialUrl; }

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;

  // The device's identifier; asked a second time when the first answer is empty.
  static std::string GetDeviceID();

  // Adds "game_id" (the product name) and "pn" (the package identifier), then sends.
  template <class T>
  void SendHttp(const std::string& api, ParamTable jsonDataObj, std::function<void(std::optional<T>)> cb) {
    jsonDataObj.Set("game_id", engine::Application::productName());
    jsonDataObj.Set("pn", engine::Application::identifier());
    Post<T>(api, jsonDataObj.Text(), std::move(cb));
  }
  // Sends any record unchanged.
  template <class T, class Obj>
  void SendHttp(const std::string& api, const Obj& jsonDataObj, std::function<void(std::optional<T>)> cb) {
    Post<T>(api, ToJsonText(jsonDataObj), std::move(cb));
  }

 private:
  template <class T>
  void Post(const std::string& api, const std::string& body, std::function<void(std::optional<T>)> cb) {
    SdkRequest::Send("POST", url() + api, body, requestCount_, [cb = std::move(cb)](const engine::HttpResponse& res) {
      if (!cb) return;
      if (!res.ok()) return cb(std::nullopt);
      T answer{};
      if (ReadRecordText(res.body, answer) != DecodeFault::None) return cb(std::nullopt);
      cb(std::move(answer));
    });
  }
  int requestCount_ = 0;
};

}  // namespace Vuxa
