// Start-up, on the whole game (in-memory store, headless).
//
//   BM_Boot              GameBoot::Start and the frames until the loading is over (every city's
//                        scene built from its templates, the paths sampled, the first windows
//                        opened), then the shutdown, untimed; the templates stay read from the
//                        first boot on (the resource cache outlives a shutdown), so what is
//                        measured is the building
//   BM_BuildCityScenery  one city's scenery built from its template (already read) under the scene
//                        controller, as a city shown for the first time builds it, and destroyed
//
// `instr_per_boot` / `instr_per_build` are the user-space instructions of the timed work, or absent
// where the kernel gives no counter.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "InstructionCounter.h"
#include "engine/Template.h"

namespace {

using namespace benchgame;

bool Booted() {
  if (!GameBoot::Start(BootOptions{})) return false;
  auto& eng = engine::Engine::Get();
  for (int i = 0; i < 600 && !(Launch::HasInstance() && Launch::Instance()->init); ++i) eng.Frame(kFrame);
  return Launch::HasInstance() && Launch::Instance()->init;
}

void BM_Boot(benchmark::State& state) {
  bench::InstructionCounter counter;
  uint64_t instructions = 0;
  long boots = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Reset();
    state.ResumeTiming();
    const uint64_t mark = counter.Read();
    const bool ok = Booted();
    instructions += counter.Read() - mark;
    ++boots;
    if (!ok) {
      state.SkipWithError("start-up did not finish");
      break;
    }
  }
  bench::ReportInstructionsPer(state, counter, "instr_per_boot", instructions, boots);
  Reset();
}

void BM_BuildCityScenery(benchmark::State& state) {
  Reset();
  if (!Booted()) {
    state.SkipWithError("start-up did not finish");
    return;
  }
  const std::string path = "Prefab/Scene/Scene_" + std::to_string(state.range(0));
  auto tpl = engine::Template::Load(path);
  if (!tpl) {
    state.SkipWithError(("no template " + path).c_str());
    return;
  }
  bench::InstructionCounter counter;
  uint64_t instructions = 0;
  long builds = 0;
  for (auto _ : state) {
    const uint64_t mark = counter.Read();
    engine::GameObject* built = tpl->Instantiate(nullptr);
    instructions += counter.Read() - mark;
    ++builds;
    state.PauseTiming();
    engine::GameObject::DestroyImmediate(built);
    state.ResumeTiming();
  }
  bench::ReportInstructionsPer(state, counter, "instr_per_build", instructions, builds);
  Reset();
}

}  // namespace

BENCHMARK(BM_Boot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCityScenery)->ArgName("city")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
