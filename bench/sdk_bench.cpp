// SDK channel throughput: trigger calls sent through PelkoSDK, answered by the in-process
// simulator with no delay, decoded and handed back to the caller, one engine frame per round
// (the simulator answers in the frame after the call) or many calls per frame. Reports calls per
// second and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "framework/Singleton.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKSimulator.h"

namespace {

class NullPlugin : public engine::NativePlugin {
 public:
  void sendMessage(const std::string&, const std::string&, const std::string&) override {}
};

// Peak resident set size of the process in KiB (VmHWM), 0 where it cannot be read.
double PeakRssKb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtod(line + 6, nullptr);
  std::fclose(f);
  return kb;
}

// A fresh engine with the bridge component served by the simulator.
Vuxa::PelkoSDK* FreshWorld() {
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  engine::Engine::Get().Reset();
  singleton_detail::ResetAll();
  engine::ResetPrefs();
  engine::NativeBridge::Get().Reset();
  Vuxa::SDKSimulator::SetDelay(0);
  Vuxa::PelkoSDK::backendOverride = Vuxa::SDKBackend::Simulator;
  auto* host = engine::GameObject::Create(Vuxa::PelkoSDK::kObjectName);
  auto c = std::make_unique<Vuxa::PelkoSDK>();
  c->initExternal = true;
  auto* sdk = static_cast<Vuxa::PelkoSDK*>(host->AddComponent(std::move(c)));
  engine::Engine::Get().Frame(0);
  return sdk;
}

void Report(benchmark::State& state, int64_t answered) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["calls_per_second"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                          benchmark::Counter::kIsRate);
  state.counters["answered"] = static_cast<double>(answered);
  state.counters["peak_rss_kb"] = PeakRssKb();
}

// range(0) trigger calls per frame; every iteration is one frame that answers the previous
// frame's calls.
void BM_TriggerRoundTrip(benchmark::State& state) {
  Vuxa::PelkoSDK* sdk = FreshWorld();
  auto& eng = engine::Engine::Get();
  int64_t answered = 0;
  auto cb = [&answered](std::shared_ptr<Vuxa::TriggerReturn> r) { answered += r ? 1 : 0; };
  const int perFrame = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) sdk->trigger("bench", R"({"gold":"1.5K","level":12})", cb);
    eng.Frame(0);
  }
  eng.Frame(0);
  Report(state, answered);
  if (Vuxa::SDK_API_Caller::PendingCount() != 0) state.SkipWithError("calls left unanswered");
}
BENCHMARK(BM_TriggerRoundTrip)->Arg(1)->Iterations(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriggerRoundTrip)->Arg(100)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The channel and decoding alone: an answer envelope delivered straight to the waiting call.
void BM_DeliverTriggerAnswer(benchmark::State& state) {
  Vuxa::PelkoSDK* sdk = FreshWorld();
  engine::NativeBridge::Get().SetPlugin(std::make_unique<NullPlugin>());  // nothing answers by itself
  const std::string data =
      R"({"code":0,"data":{"id":"AD_123456.5","type":"normalAds","kind":"interstitial","price":300,"eventName":"bench","rewardName":""}})";
  int64_t answered = 0;
  for (auto _ : state) {
    sdk->trigger("bench", "{}", [&answered](std::shared_ptr<Vuxa::TriggerReturn> r) { answered += r ? 1 : 0; });
    Vuxa::AsyncMessageReturn env{"call" + std::to_string(Vuxa::SDK_API_Caller::callId()), data};
    sdk->onMessage(Vuxa::ToJsonText(env));
  }
  Report(state, answered);
}
BENCHMARK(BM_DeliverTriggerAnswer)->Arg(1)->Iterations(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
