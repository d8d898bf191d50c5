// The preference store under a burst: 100 000 mixed SetInt/SetString calls on an open file,
// then one Flush that writes them all in a single transaction (goal: under 100 ms). The second
// benchmark is the everyday case: a game-sized store flushing the few keys one second changed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCalls = 100'000;

void BM_PrefStoreSetThenFlush(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary directory");
    return;
  }
  const fs::path dir = pattern;
  std::vector<std::string> keys;
  keys.reserve(kCalls);
  for (int i = 0; i < kCalls; ++i) keys.push_back("SceneRoadLvKey_" + std::to_string(i));
  const std::string text = "1700000000123";

  int round = 0;
  for (auto _ : state) {
    // Opening a fresh file and closing the last one (which refreshes the last good copy) are not
    // part of the burst.
    state.PauseTiming();
    auto store = std::make_unique<engine::PrefStore>();
    const std::string path = (dir / ("prefs-" + std::to_string(round++) + ".db")).string();
    const bool opened = store->Open(path);
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("cannot open the store");
      break;
    }

    for (int i = 0; i < kCalls; ++i) {
      if (i % 2 == 0) {
        store->SetInt(keys[i], i);
      } else {
        store->SetString(keys[i], text);
      }
    }
    store->Flush();
    benchmark::DoNotOptimize(store->Size());

    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_PrefStoreSetThenFlush)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PrefStoreSecondOfPlay(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary directory");
    return;
  }
  const fs::path dir = pattern;
  {
    engine::PrefStore store;
    if (!store.Open((dir / "prefs.db").string())) {
      state.SkipWithError("cannot open the store");
      return;
    }
    for (int i = 0; i < 300; ++i) store.SetInt("Station_1_" + std::to_string(i), i);
    store.Flush();
    int32_t gold = 0;
    for (auto _ : state) {
      ++gold;
      store.SetString("NUMBER_KEYGold", std::to_string(gold * 1000));
      store.SetInt("Exp", gold);
      store.SetString("LastTimeKey", std::to_string(1700000000 + gold));
      store.Flush();
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_PrefStoreSecondOfPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
