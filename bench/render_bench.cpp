// Frame cost of the renderer on the booted game: the starting city with its HUD, drawn by the
// software renderer into an off-screen surface. Reported per frame: the whole frame, the city's
// triangle list alone (no pixels), the city at road level 5 (the biggest loop), and the busy city:
// every upgrade of city 1 at its maximum, road level 5, a minute of play and a window open, with
// the median and 99th percentile of 300 frames (simulation step plus drawing) as counters, and the
// share of those frames that copied the kept ground (ground_kept) and left it out of the triangle
// list (ground_unbuilt).
//
//   bench_render_bench                      # 540 × 960 (the desktop window) and 1080 × 1920
//   bench_render_bench --benchmark_filter=BM_FrameBusyCity
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "city/SceneInfo.h"
#include "city/SceneMgr.h"
#include "economy/StationInfo.h"
#include "economy/UpgradeInfo.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RenderScene.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"

namespace {

// Boots the game once for all benchmarks and lets the city run for a few seconds, so that cars,
// passengers and the bus are out and the HUD is open.
void BootOnce() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  BootOptions b;
  b.seed = 11;
  GameBoot::Start(b);
  auto& eng = engine::Engine::Get();
  for (int i = 0; i < 600 && !(Launch::HasInstance() && Launch::Instance()->init); ++i) eng.Frame(1.0 / 30);
  eng.RunFor(4.0);
}

void SetRoadLevel(int lv) {
  if (SceneInfo* info = SceneMgr::Instance().GetCurInfo(); info && info->RoadLv() != lv) {
    if (lv > info->RoadLv()) info->RefreshRoadLv(lv, false);
    engine::Engine::Get().RunFor(1.0);
  }
}

void BM_Frame(benchmark::State& state) {
  BootOnce();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  engine::SurfaceTarget target(w, h);
  engine::Renderer r(target.renderer());
  r.DrawFrame();  // rasterises the sprites and texts once
  for (auto _ : state) {
    engine::Engine::Get().Frame(1.0 / 60);  // the city moves between frames, as in play
    r.DrawFrame();
  }
  state.counters["triangles"] = r.stats().scene.triangles;
  state.counters["shapes"] = r.stats().scene.shapes;
  state.counters["ui_items"] = r.stats().uiItems;
  engine::Screen::Set(1080, 1920);
}
BENCHMARK(BM_Frame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_SceneListOnly(benchmark::State& state) {
  BootOnce();
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    state.SkipWithError("no city camera");
    return;
  }
  engine::SceneRenderer scene;
  engine::SceneDrawList list;
  engine::Screen::Set(540, 960);
  for (auto _ : state) {
    scene.Build(engine::Engine::Get().scene(), *cam, 540, 960, engine::Time::time, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["triangles"] = list.stats.triangles;
  engine::Screen::Set(1080, 1920);
}
BENCHMARK(BM_SceneListOnly)->Unit(benchmark::kMillisecond);

void BM_FrameRoadLevel5(benchmark::State& state) {
  BootOnce();
  SetRoadLevel(5);
  engine::SurfaceTarget target(540, 960);
  engine::Renderer r(target.renderer());
  r.DrawFrame();
  for (auto _ : state) {
    engine::Engine::Get().Frame(1.0 / 60);
    r.DrawFrame();
  }
  state.counters["triangles"] = r.stats().scene.triangles;
  engine::Screen::Set(1080, 1920);
}
BENCHMARK(BM_FrameRoadLevel5)->Unit(benchmark::kMillisecond);

// City 1 with every train and station upgrade at its maximum, road level 5, a minute of play so
// that the cars and passengers fill the loop, and the settings window open over it.
void MakeCityBusy() {
  static bool busy = false;
  if (busy) return;
  busy = true;
  BootOnce();
  constexpr int kCity = 1;
  const UpgradeInfo upgrades(kCity);
  for (UpgradeType t : kUpgradeTypes) LocalSave::SetInt(upgrades.LevelKey(t), GetUpgradeRule(t).maxLevel);
  const StationInfo stations(kCity);
  for (StationType t : kStationTypes) LocalSave::SetInt(stations.LevelKey(t), GetStationRule(t).maxLevel);
  Send::SendMsg(msg::Upgrade{kCity, UpgradeType::Train});
  Send::SendMsg(msg::StationLvUp{kCity});
  if (SceneInfo* info = SceneMgr::Instance().GetInfo(kCity); info && info->RoadLv() < 5) info->RefreshRoadLv(5, false);
  engine::Engine::Get().RunFor(60.0);
  WindowMgr::Instance().OpenWindow("SettingWindow");
  engine::Engine::Get().RunFor(1.0);  // the opening animation has finished
}

// Value at fraction q of the sorted sample (nearest rank).
double Percentile(std::vector<double> ms, double q) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  const size_t rank = static_cast<size_t>(q * static_cast<double>(ms.size()) + 0.999999);
  return ms[std::clamp<size_t>(rank, 1, ms.size()) - 1];
}

void BM_FrameBusyCity(benchmark::State& state) {
  MakeCityBusy();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  engine::SurfaceTarget target(w, h);
  if (!target.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  engine::Renderer r(target.renderer());
  r.DrawFrame();
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(state.max_iterations));
  int groundKept = 0, groundReused = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::Get().Frame(1.0 / 60);
    r.DrawFrame();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    frameMs.push_back(took.count() * 1000.0);
    groundKept += r.stats().ground == engine::GroundLayer::Use::Kept ? 1 : 0;
    groundReused += r.sceneList().ground.reused ? 1 : 0;
  }
  state.counters["median_ms"] = Percentile(frameMs, 0.5);
  state.counters["p99_ms"] = Percentile(frameMs, 0.99);
  const double frames = std::max<double>(1, static_cast<double>(frameMs.size()));
  state.counters["ground_kept"] = groundKept / frames;
  state.counters["ground_unbuilt"] = groundReused / frames;
  state.counters["triangles"] = r.stats().scene.triangles;
  state.counters["shapes"] = r.stats().scene.shapes;
  state.counters["ui_items"] = r.stats().uiItems;
  engine::Screen::Set(1080, 1920);
}
BENCHMARK(BM_FrameBusyCity)
    ->Args({1280, 720})
    ->Args({1080, 1920})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
