#pragma once
// The call channel to the SDK plug-in: one string message per call, the waiting callback kept
// under the call's identifier until its answer comes back, and the answer handed to it.
//
// Sending returns at once; the answer arrives later on the main thread (`Deliver`, reached from
// `PelkoSDK.onMessage`). There is no time-out: a call never answered keeps its record.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/ParamTable.h"
#include "sdk/SDKJson.h"

namespace Vuxa {

using CallDelegate = std::function<void(const std::string& data)>;

// One pending call.
struct ApiCaller {
  float waitTime = 0;  // seconds waited; nothing advances it
  std::string api;
  CallDelegate callback;
};

class SDK_API_Caller {
 public:
  // "call" + the next value of the counter: "call1" first.
  static std::string newCallId();
  // Sends `apiName` with `parmData` (none: {}) and, when a callback is given, keeps it under the
  // call's identifier. Returns the identifier.
  static std::string asyncCall(const std::string& apiName, CallDelegate callback, const ParamTable* parmData = nullptr);
  static std::string asyncCall(const std::string& apiName, CallDelegate callback, const ParamTable& parmData) {
    return asyncCall(apiName, std::move(callback), &parmData);
  }

  // Hands one answer envelope to the callback waiting under its identifier. Empty and unreadable
  // envelopes, unknown identifiers and second answers are logged and dropped.
  static void Deliver(const std::string& envelope);

  static int64_t callId();
  static size_t PendingCount();
  static bool IsPending(const std::string& id);
  static const std::unordered_map<std::string, ApiCaller>& callMap();

  // Books an answer that failed to decode: malformed ones are logged as a warning, and every
  // fault is counted by kind.
  static void NoteFault(std::string_view api, DecodeFault fault);
  static int64_t FaultCount(DecodeFault fault);
};

}  // namespace Vuxa
