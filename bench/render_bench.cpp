// Frame cost of the renderer on the booted game: the starting city with its HUD, drawn by the
// software renderer into an off-screen surface. Reported per frame: the whole frame, the city's
// triangle list alone (no pixels), the city at road level 5 (the biggest loop), and the busy city:
// every upgrade of city 1 at its maximum, road level 5, a minute of play and a window open, with
// the median and 99th percentile of 300 frames (simulation step plus drawing) as counters, and the
// share of those frames that copied the kept ground (ground_kept) and left it out of the triangle
// list (ground_unbuilt), and the triangles of the last frame left out under an opaque window
// (hidden). Every benchmark also reports the instructions per frame (mean, and for
// the busy city the median and 99th percentile), counted by the processor where it can
// (InstructionCounter.h): times vary by 2× on a shared machine, instruction counts hardly.
//
//   bench_render_bench                      # 540 × 960 (the desktop window) and 1080 × 1920
//   bench_render_bench --benchmark_filter=BM_FrameBusyCity
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "InstructionCounter.h"
#include "RenderBenchGame.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderScene.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"

namespace {

void BM_Frame(benchmark::State& state) {
  renderbench::BootOnce();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  engine::SurfaceTarget target(w, h);
  engine::Renderer r(target);
  r.DrawFrame();  // rasterises the sprites and texts once
  bench::InstructionCounter ins;
  bench::Samples perFrame;
  for (auto _ : state) {
    const uint64_t before = ins.Read();
    engine::Engine::Get().Frame(1.0 / 60);  // the city moves between frames, as in play
    r.DrawFrame();
    perFrame.Add(static_cast<double>(ins.Read() - before));
  }
  bench::ReportInstructions(state, ins, perFrame);
  state.counters["triangles"] = r.stats().scene.triangles;
  state.counters["shapes"] = r.stats().scene.shapes;
  state.counters["ui_items"] = r.stats().uiItems;
  engine::Screen::Set(1080, 1920);
}
BENCHMARK(BM_Frame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_SceneListOnly(benchmark::State& state) {
  renderbench::BootOnce();
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    state.SkipWithError("no city camera");
    return;
  }
  engine::SceneRenderer scene;
  engine::SceneDrawList list;
  engine::Screen::Set(540, 960);
  bench::InstructionCounter ins;
  bench::Samples perFrame;
  for (auto _ : state) {
    const uint64_t before = ins.Read();
    scene.Build(engine::Engine::Get().scene(), *cam, 540, 960, engine::Time::time, list);
    benchmark::DoNotOptimize(list.vertices.data());
    perFrame.Add(static_cast<double>(ins.Read() - before));
  }
  bench::ReportInstructions(state, ins, perFrame);
  state.counters["triangles"] = list.stats.triangles;
  engine::Screen::Set(1080, 1920);
}
BENCHMARK(BM_SceneListOnly)->Unit(benchmark::kMillisecond);

void BM_FrameRoadLevel5(benchmark::State& state) {
  renderbench::BootOnce();
  renderbench::SetRoadLevel(5);
  engine::SurfaceTarget target(540, 960);
  engine::Renderer r(target);
  r.DrawFrame();
  bench::InstructionCounter ins;
  bench::Samples perFrame;
  for (auto _ : state) {
    const uint64_t before = ins.Read();
    engine::Engine::Get().Frame(1.0 / 60);
    r.DrawFrame();
    perFrame.Add(static_cast<double>(ins.Read() - before));
  }
  bench::ReportInstructions(state, ins, perFrame);
  state.counters["triangles"] = r.stats().scene.triangles;
  engine::Screen::Set(1080, 1920);
}
BENCHMARK(BM_FrameRoadLevel5)->Unit(benchmark::kMillisecond);

void BM_FrameBusyCity(benchmark::State& state) {
  renderbench::MakeCityBusy();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  engine::SurfaceTarget target(w, h);
  if (!target.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  engine::Renderer r(target);
  r.DrawFrame();
  bench::InstructionCounter ins;
  bench::Samples frameMs, perFrame;
  frameMs.Reserve(static_cast<size_t>(state.max_iterations));
  perFrame.Reserve(static_cast<size_t>(state.max_iterations));
  int groundKept = 0, groundReused = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t before = ins.Read();
    engine::Engine::Get().Frame(1.0 / 60);
    r.DrawFrame();
    perFrame.Add(static_cast<double>(ins.Read() - before));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    frameMs.Add(took.count() * 1000.0);
    groundKept += r.stats().ground == engine::GroundLayer::Use::Kept ? 1 : 0;
    groundReused += r.sceneList().ground.reused ? 1 : 0;
  }
  state.counters["median_ms"] = frameMs.Percentile(0.5);
  state.counters["p99_ms"] = frameMs.Percentile(0.99);
  bench::ReportInstructions(state, ins, perFrame);
  const double frames = std::max<double>(1, static_cast<double>(frameMs.size()));
  state.counters["ground_kept"] = groundKept / frames;
  state.counters["ground_unbuilt"] = groundReused / frames;
  state.counters["triangles"] = r.stats().scene.triangles;
  state.counters["hidden"] = r.stats().hiddenTriangles;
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
