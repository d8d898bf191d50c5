// The game bus against Boost.Signals2 doing the same fan-out: one message carrying an int, a
// float and a string, delivered to 1, 10 and 100 listeners that each read all three values.
//
//   BM_GameBus_Send        builds the argument list and sends it (what game code does)
//   BM_GameBus_Dispatch    sends an argument list built once (the bus alone)
//   BM_Signals2            the same three values through a boost::signals2::signal
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "framework/MsgArgs.h"
#include "framework/Send.h"

namespace {

const std::string kSceneName = "Scene_Harbour";  // a city scene name, as SceneChange carries
constexpr SendType kMsg = SendType::TimeUpdate;    // no game code listens for it

class BusListener {
 public:
  void OnMsg(const MsgArgs& args) {
    sum_ += args.Int(0) + static_cast<int64_t>(args.Float(1)) + static_cast<int64_t>(args.StrView(2).size());
  }
  void On(int a, float b, const std::string& s) {
    sum_ += a + static_cast<int64_t>(b) + static_cast<int64_t>(s.size());
  }
  int64_t sum() const { return sum_; }

 private:
  int64_t sum_ = 0;
};

struct GameBusFixture {
  explicit GameBusFixture(int n) : listeners(static_cast<size_t>(n)) {
    for (auto& l : listeners) Send::RegisterMsg(kMsg, BroadcastCallBack(&l, &BusListener::OnMsg));
  }
  ~GameBusFixture() {
    for (auto& l : listeners) Send::UnregisterMsg(kMsg, BroadcastCallBack(&l, &BusListener::OnMsg));
  }
  std::vector<BusListener> listeners;
};

void BM_GameBus_Send(benchmark::State& state) {
  GameBusFixture fx(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    Send::SendMsg(kMsg, MsgArgs::Of(++i, 1.5f, kSceneName));
  }
  benchmark::DoNotOptimize(fx.listeners.front().sum());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameBus_Send)->Arg(1)->Arg(10)->Arg(100);

void BM_GameBus_Dispatch(benchmark::State& state) {
  GameBusFixture fx(static_cast<int>(state.range(0)));
  const MsgArgs args = MsgArgs::Of(7, 1.5f, kSceneName);
  for (auto _ : state) {
    Send::SendMsg(kMsg, args);
  }
  benchmark::DoNotOptimize(fx.listeners.front().sum());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameBus_Dispatch)->Arg(1)->Arg(10)->Arg(100);

void BM_Signals2(benchmark::State& state) {
  std::vector<BusListener> listeners(static_cast<size_t>(state.range(0)));
  boost::signals2::signal<void(int, float, const std::string&)> sig;
  for (auto& l : listeners) sig.connect([&l](int a, float b, const std::string& s) { l.On(a, b, s); });
  int i = 0;
  for (auto _ : state) {
    sig(++i, 1.5f, kSceneName);
  }
  benchmark::DoNotOptimize(listeners.front().sum());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
