// The city simulation at full load, on the whole booted game (in-memory store, headless).
//
//   BM_SimStep/<load>   one fixed step of the simulation alone (trains, passengers, departures,
//                       ad timers), the current city sending its display messages to the scene;
//                       once a game second the step runs inside a whole frame, untimed, so that
//                       pooled effects return to their pool and routines go on as in the game
//   BM_SimFrame/<load>  whole headless frames of 1/30 s, as `--headless` runs them (fixed steps,
//                       every component's frame update, windows, routines)
//   BM_SimMemory24h     24 simulated hours at full load; resident memory after the first hour and
//                       at the end
//
// Counters `points` and `points_shown`: the moving points (cars, arriving and departing passengers)
// of every city and of the current one at the end of the run; only the current city's points work
// out angles and send display messages, so the step's cost follows both.
//
// Loads: 0 = city 1 alone at its start-up upgrades, 1 = all 8 cities at their start-up upgrades,
// 2 = all 8 cities at maximum train and station upgrades (11 cars, largest bus loads and stations).
// The counter `game_x` is simulated game seconds per wall second (50 fixed steps per game second);
// `instr_per_step` / `instr_per_frame` are the user-space instructions of the timed work (they vary
// far less than times on a shared machine), or absent where the kernel gives no counter. Where
// the kernel gives none, `valgrind --tool=callgrind --collect-atstart=no build/bench_sim_bench
// --benchmark_filter=BM_SimStep/load:2` counts the timed steps alone (the step turns collection
// on and off around itself; outside valgrind that does nothing).
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZR_COLLECT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define ZR_COLLECT_TOGGLE() ((void)0)
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "InstructionCounter.h"
#include "city/BattleCtrl.h"
#include "city/LeaveMgr.h"
#include "city/MovePointMgr.h"
#include "city/PeopleMgr.h"
#include "city/SceneInfo.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "framework/BigNumber.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/WindowMgr.h"

namespace {

using namespace benchgame;

long RssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

int Cars(int city) {
  const UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(city);
  return up ? up->GetCarCount() : 0;
}

// Moving points (cars, arriving and departing passengers) over every city, and in the current one.
template <class Dic>
void CountPoints(const Dic& dic, size_t& all, size_t& shown) {
  for (const auto& [id, group] : dic) {
    all += group->pointList.size();
    if (SceneMgr::Instance().IsThisScene(id)) shown += group->pointList.size();
  }
}

void Label(benchmark::State& state) {
  state.counters["cities"] = SceneMgr::Instance().GetUnlockNum();
  state.counters["cars_city1"] = Cars(1);
  size_t all = 0, shown = 0;
  CountPoints(MovePointMgr::Instance().pointDic, all, shown);
  CountPoints(PeopleMgr::Instance().peopleDic, all, shown);
  CountPoints(LeaveMgr::Instance().pointDic, all, shown);
  state.counters["points"] = static_cast<double>(all);
  state.counters["points_shown"] = static_cast<double>(shown);
}

void BM_SimStep(benchmark::State& state) {
  if (!Prepare(static_cast<Load>(state.range(0)))) {
    state.SkipWithError("start-up did not finish");
    return;
  }
  BattleCtrl* battle = BattleCtrl::Instance();
  if (!battle) {
    state.SkipWithError("no BattleCtrl in the scene");
    return;
  }
  auto& eng = engine::Engine::Get();
  const long stepsPerFrame = std::lround(1.0 / engine::Time::fixedDeltaTime);
  bench::InstructionCounter counter;
  uint64_t instructions = 0;
  long timedSteps = 0, step = 0;
  uint64_t mark = counter.Read();
  for (auto _ : state) {
    if (++step % stepsPerFrame == 0) {
      instructions += counter.Read() - mark;
      state.PauseTiming();
      eng.Frame(engine::Time::fixedDeltaTime);  // one fixed step and the frame's work
      state.ResumeTiming();
      mark = counter.Read();
      continue;
    }
    engine::Time::inFixedStep = true;
    engine::Time::deltaTime = engine::Time::fixedDeltaTime;
    ZR_COLLECT_TOGGLE();
    battle->FixedUpdate();
    ZR_COLLECT_TOGGLE();
    engine::Time::inFixedStep = false;
    ++timedSteps;
  }
  instructions += counter.Read() - mark;
  const double perStep = engine::Time::fixedDeltaTime;
  state.counters["game_x"] =
      benchmark::Counter(perStep * static_cast<double>(timedSteps), benchmark::Counter::kIsRate);
  bench::ReportInstructionsPer(state, counter, "instr_per_step", instructions, timedSteps);
  Label(state);
  Reset();
}

void BM_SimFrame(benchmark::State& state) {
  if (!Prepare(static_cast<Load>(state.range(0)))) {
    state.SkipWithError("start-up did not finish");
    return;
  }
  auto& eng = engine::Engine::Get();
  const double start = engine::Time::time;
  bench::InstructionCounter counter;
  long frames = 0;
  const uint64_t mark = counter.Read();
  for (auto _ : state) {
    eng.Frame(kFrame);
    ++frames;
  }
  const uint64_t instructions = counter.Read() - mark;
  state.counters["game_x"] = benchmark::Counter(engine::Time::time - start, benchmark::Counter::kIsRate);
  bench::ReportInstructionsPer(state, counter, "instr_per_frame", instructions, frames);
  Label(state);
  Reset();
}

// Full load is slow through whole frames (every component of every city's scenery is visited each
// pass), so the day is simulated as the program's fixed steps driven directly, with one whole frame
// of two steps per game second to let the displays, pools and routines do their frame work.
void BM_SimMemory24h(benchmark::State& state) {
  if (!Prepare(kAllCitiesMax)) {
    state.SkipWithError("start-up did not finish");
    return;
  }
  BattleCtrl* battle = BattleCtrl::Instance();
  if (!battle) {
    state.SkipWithError("no BattleCtrl in the scene");
    return;
  }
  auto& eng = engine::Engine::Get();
  const float step = engine::Time::fixedDeltaTime;
  const long stepsPerSecond = std::lround(1.0 / step);
  long rss1h = 0, rssEnd = 0, rssPeak = 0;
  double simulated = 0;
  for (auto _ : state) {
    long seconds = 0;
    auto runUntil = [&](long hours) {
      for (; seconds < hours * 3600; ++seconds) {
        engine::Time::inFixedStep = true;
        engine::Time::deltaTime = step;
        for (long i = 2; i < stepsPerSecond; ++i) battle->FixedUpdate();
        engine::Time::inFixedStep = false;
        eng.Frame(2.0 * step);  // the second's last two fixed steps, then the frame work
        if (seconds % 600 == 0) rssPeak = std::max(rssPeak, RssKb());
      }
    };
    runUntil(1);
    rss1h = RssKb();
    runUntil(24);
    rssEnd = RssKb();
    simulated = static_cast<double>(seconds);
  }
  state.counters["game_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["rss_1h_kb"] = static_cast<double>(rss1h);
  state.counters["rss_24h_kb"] = static_cast<double>(rssEnd);
  state.counters["rss_peak_kb"] = static_cast<double>(rssPeak);
  state.counters["growth_kb"] = static_cast<double>(rssEnd - rss1h);
  Label(state);
  Reset();
}

}  // namespace

BENCHMARK(BM_SimStep)->ArgName("load")->Arg(kOneCity)->Arg(kAllCities)->Arg(kAllCitiesMax);
BENCHMARK(BM_SimFrame)->ArgName("load")->Arg(kOneCity)->Arg(kAllCities)->Arg(kAllCitiesMax);
BENCHMARK(BM_SimMemory24h)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
