// Fuzz target over the SDK channel's outside input: answer envelopes handed to PelkoSDK.onMessage,
// the answer of every typed operation, every answer decoder, and the parameters the simulator
// reads. The first input byte picks the operation and the road; the rest is the text.
//
// With libFuzzer (clang, -fsanitize=fuzzer) libFuzzer's own main runs. Built as plain code, the
// weak main of ReplayMain.h runs each file named on the command line (or standard input) once. Define
// ZR_FUZZ_NO_MAIN to include this file elsewhere (the SDK tests run a seed corpus through it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "sdk/LogMask.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKDecode.h"
#include "sdk/SDKSimulator.h"
#include "sdk/SDK_API_Caller.h"

namespace sdkfuzz {

class NullPlugin : public engine::NativePlugin {
 public:
  void sendMessage(const std::string&, const std::string&, const std::string&) override {}
};

// The component under test, built again whenever the engine was reset underneath it.
struct World {
  engine::Weak<Vuxa::PelkoSDK> sdk;
};

Vuxa::PelkoSDK* TheSDK() {
  static World world;
  if (Vuxa::PelkoSDK* live = world.sdk.Get()) return live;
  engine::NativeBridge::Get().SetPlugin(std::make_unique<NullPlugin>());
  Vuxa::SDKSimulator::SetDelay(0);
  auto* host = engine::GameObject::Create(Vuxa::PelkoSDK::kObjectName);
  auto c = std::make_unique<Vuxa::PelkoSDK>();
  c->initExternal = true;  // no start call of its own
  auto* sdk = static_cast<Vuxa::PelkoSDK*>(host->AddComponent(std::move(c)));
  host->AddComponent<Vuxa::SDKSimulator>();
  world.sdk.Reset(sdk);
  return sdk;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "sdk_fuzz invariant broken: %s\n", what);
  std::abort();
}

struct OnlineRecord {
  int limit = 0;
  std::vector<std::string> revolvingMsg;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("limit", s.limit);
    v("revolvingMsg", s.revolvingMsg);
  }
};

constexpr int kOps = 16;

// Issues one typed operation; returns the API name it went out under.
const char* Issue(Vuxa::PelkoSDK* sdk, int op) {
  using namespace Vuxa;
  switch (op) {
    case 0: sdk->init([](const std::string&) {}); return "init";
    case 1: sdk->getUserInfo<UserInfo>([](std::shared_ptr<UserInfo>) {}); return "getUserInfo";
    case 2:
      sdk->getTaskList<TaskItem>([](std::vector<std::shared_ptr<TaskItem>> l) {
        for (auto& t : l) t->ToJson();
      });
      return "getTaskList";
    case 3: sdk->getShopData([](std::optional<std::vector<BaseShopGroup>>) {}); return "getTaskList";
    case 4: sdk->getOnlineParams<OnlineRecord>([](std::shared_ptr<OnlineRecord>) {}); return "getOnlineParams";
    case 5: sdk->trigger("fuzz", "{}", [](std::shared_ptr<TriggerReturn>) {}); return "trigger";
    case 6: sdk->getAdsStatus("AD", [](int) {}); return "getAdsStatus";
    case 7: sdk->showAds("AD", [](std::shared_ptr<ShowAdReturn>) {}); return "showAds";
    case 8: sdk->exchange("a@b.c", "t", "1", [](int) {}); return "exchange";
    case 9: sdk->exchangeList("t", [](std::optional<std::vector<ExchangeItem>>) {}); return "exchangeSingleHistroy";
    case 10: sdk->sendCaptcha("a@b.c", [](std::shared_ptr<CaptchaReturn>) {}); return "sendCaptcha";
    case 11: sdk->openTermsPage(); return "openTermsPage";
    case 12:
      sdk->increaseProperty("fuzz", "cashCoin", 5, [](std::shared_ptr<PropertyData>) {});
      return "increaseProperty";
    case 13: sdk->getCheckInList([](std::shared_ptr<CheckInInfo>) {}); return "getCheckInList";
    case 14: sdk->checkIn("d", [](std::shared_ptr<CheckInResult>) {}); return "checkIn";
    default: sdk->exchangeOldVersion("a@b.c", "t", [](int) {}); return "exchange";
  }
}

void RunDecoders(std::string_view s) {
  using namespace Vuxa;
  (void)DecodeCodeAndData<UserInfo>(s);
  (void)DecodeCodeAndData<OnlineRecord>(s);
  (void)DecodeCodeAndDataList<ExchangeItem>(s);
  (void)DecodeCodeAndDataList<TaskItem>(s);
  (void)DecodeBaseReturn<std::vector<BaseShopGroup>>(s);
  (void)DecodeBaseReturn<PropertyData>(s);
  (void)DecodeBaseReturn<CheckInInfo>(s);
  (void)DecodeBaseReturn<CheckInResult>(s);
  (void)DecodeWholeRecord<TriggerReturn>(s);
  (void)DecodeWholeRecord<ShowAdReturn>(s);
  (void)DecodeWholeRecord<CaptchaReturn>(s);
  Check(DecodeExchangeCode(s).ok() || DecodeExchangeCode(s).value == -2, "exchange failure is -2");
  Check(DecodeAdsStatus(s).ok() || DecodeAdsStatus(s).value == -1, "ads status failure is -1");
  (void)DecodeInitCode(s);
  (void)DecodeEnvelope(s);
  // Whatever reads back must write again.
  BaseShopGroup g;
  if (ReadRecordText(s, g) == DecodeFault::None) (void)ToJsonText(g);
  if (JsonNestingDepth(s) <= kMaxJsonDepth) {
    OrderedJson j = OrderedJson::parse(s.begin(), s.end(), nullptr, false);
    if (!j.is_discarded()) (void)MaskedParamsText(j);
  }
}

int RunOne(const uint8_t* data, size_t size) {
  Vuxa::PelkoSDK* sdk = TheSDK();
  if (size == 0) {
    sdk->onMessage("");
    return 0;
  }
  const uint8_t sel = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  RunDecoders(text);

  const int op = sel % kOps;
  const char* api = Issue(sdk, op);
  const std::string id = "call" + std::to_string(Vuxa::SDK_API_Caller::callId());
  switch (sel >> 6) {
    case 0:  // the text as the answer's data
      sdk->onMessage(Vuxa::ToJsonText(Vuxa::AsyncMessageReturn{id, text}));
      break;
    case 1:  // the text as the whole envelope
      sdk->onMessage(text);
      break;
    case 2:  // the text as the parameters the simulator reads; it answers in the next frame
      Vuxa::SDKSimulator::sendMessage(id, api, text);
      engine::Engine::Get().Frame(0);
      break;
    default:  // the text through the bridge's queue, addressed to the component
      engine::NativeBridge::Get().Post(Vuxa::PelkoSDK::kObjectName, "onMessage", text);
      engine::NativeBridge::Get().Pump();
      break;
  }
  // Nothing is left waiting: a call the text did not answer gets an empty answer.
  if (Vuxa::SDK_API_Caller::IsPending(id)) sdk->onMessage(Vuxa::ToJsonText(Vuxa::AsyncMessageReturn{id, ""}));
  Check(Vuxa::SDK_API_Caller::PendingCount() == 0, "a call is left waiting");
  Check(engine::Time::timeScale == 1.0f, "the city stays paused");
  return 0;
}

}  // namespace sdkfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return sdkfuzz::RunOne(data, size); }

// Every input logs several lines; keep standard error for the errors.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  return 0;
}

#include "ReplayMain.h"
