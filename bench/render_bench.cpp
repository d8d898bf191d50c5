// Frame cost of the renderer on the booted game: the starting city with its HUD, drawn by the
// software renderer into an off-screen surface. Reported per frame: the whole frame, the city's
// triangle list alone (no pixels), and the city at road level 5 (the biggest loop).
//
//   bench_render_bench                      # 540 × 960 (the desktop window) and 1080 × 1920
#include <benchmark/benchmark.h>

#include <memory>

#include "city/SceneInfo.h"
#include "city/SceneMgr.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RenderScene.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"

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

}  // namespace

BENCHMARK_MAIN();
