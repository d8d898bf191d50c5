/*
 * Matches asynchronous answers to the calls that asked for them. Each call goes to the native
 * bridge as an identifier, a name and JSON text, while its callback waits in a map under that
 * identifier. An incoming envelope is decoded, its entry is removed and the callback runs with the
 * answer's text. Counter, map and fault counts share one process-wide state.
 */
#include "sdk/SDK_API_Caller.h"

#include <array>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "framework/Singleton.h"
#include "sdk/LogMask.h"
#include "sdk/SDKDecode.h"

namespace Vuxa {
namespace {

// The channel's process-long state: the call counter and the calls waiting for an answer.
struct ChannelState : Vuxa::Singleton<ChannelState> {
  int64_t callId = 0;
  std::unordered_map<std::string, ApiCaller> callMap;
  // Indexed by the numeric value of DecodeFault and zeroed at the start.
  std::array<int64_t, kDecodeFaultCount> faults{};
};

ChannelState& State() { return ChannelState::Instance(); }

}  // namespace

std::string SDK_API_Caller::newCallId() { return "call" + std::to_string(++State().callId); }

// A call without a callback leaves no entry, so an answer to it is logged in Deliver as having no
// corresponding callback.
std::string SDK_API_Caller::asyncCall(const std::string& apiName, CallDelegate callback, const ParamTable* parmData) {
  static const ParamTable kNone;
  const ParamTable& params = parmData ? *parmData : kNone;
  std::string id = newCallId();
  std::string text = params.Text();
  // Only the log line is masked; the bridge gets the full text.
  engine::log::Info("Call API function " + apiName + "." + id + " start, params: " + MaskedParamsText(params.json()));
  engine::NativeBridge::Get().SendMessage(id, apiName, text);
  // Stored after the send returned; the plug-in answers in a later frame.
  if (callback) State().callMap[id] = ApiCaller{0.0f, apiName, std::move(callback)};
  engine::log::Info("Call API function " + apiName + "." + id + " end");
  return id;
}

void SDK_API_Caller::Deliver(const std::string& envelope) {
  if (envelope.empty()) {
    engine::log::Error("onMessage 回调，result is empty");
    return;
  }
  engine::log::Info("onMessage 回调，resultdata: " + MaskedLogText(envelope));
  auto env = DecodeEnvelope(envelope);
  // NoData goes on because the identifier was readable and the caller can still be answered. After
  // other faults the call stays pending.
  if (env.fault != DecodeFault::None && env.fault != DecodeFault::NoData) {
    engine::log::Error("onMessage 回调，result is unreadable (" + std::string(FaultName(env.fault)) + ")");
    return;
  }
  const std::string& id = env.value.id;
  auto& map = State().callMap;
  auto it = map.find(id);
  if (it == map.end()) {
    engine::log::Error("callId=" + id + ", there is no corresponding callback");
    return;
  }
  // The entry is taken out before the callback runs: the callback may make new calls, whose
  // insertion can rehash the map and invalidate the iterator, and a repeated answer must find
  // nothing.
  ApiCaller caller = std::move(it->second);
  map.erase(it);
  if (!caller.callback) {
    engine::log::Warn("callId=" + id + ", callback is empty");
    return;
  }
  if (env.fault == DecodeFault::NoData) {
    engine::log::Warn("callId=" + id + ", data is not a string, answered as empty");
    NoteFault(caller.api, DecodeFault::NoData);
  }
  engine::log::Info(fmt::format("callId={0}, wait={1}ms", id, caller.waitTime * 1000.0f));
  caller.callback(env.value.data);
}

int64_t SDK_API_Caller::callId() { return State().callId; }

size_t SDK_API_Caller::PendingCount() { return State().callMap.size(); }

// Already false while the call's own callback is running.
bool SDK_API_Caller::IsPending(const std::string& id) { return State().callMap.count(id) > 0; }

const std::unordered_map<std::string, ApiCaller>& SDK_API_Caller::callMap() { return State().callMap; }

void SDK_API_Caller::NoteFault(std::string_view api, DecodeFault fault) {
  if (fault == DecodeFault::None) return;
  size_t i = static_cast<size_t>(fault);
  // The bound keeps a value outside the enumeration from writing past the array.
  if (i < kDecodeFaultCount) ++State().faults[i];
  if (IsMalformed(fault))
    engine::log::Warn("answer of " + std::string(api) + " is malformed (" + std::string(FaultName(fault)) +
                      "), taken as a failure");
}

int64_t SDK_API_Caller::FaultCount(DecodeFault fault) {
  size_t i = static_cast<size_t>(fault);
  return i < kDecodeFaultCount ? State().faults[i] : 0;
}

}  // namespace Vuxa
