// Path queries as the simulation uses them: every fixed step each car and passenger asks for its
// position, rotation and direction at a distance (goal: well under a microsecond per query, so
// hundreds of followers in every unlocked city cost nothing), closest-point time is asked once per
// new path, and building the vertex path happens when a store loads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Path.h"

namespace {

using engine::BezierPath;
using engine::Vec3;
using engine::VertexPath;

// A rounded rectangle of about the size of the largest city loop (34 × 25 units, ~110 units long).
BezierPath CityLoop() {
  std::vector<Vec3> anchors;
  const float w = 17, s = -10, n = 15, r = 5;
  const int perCorner = 6;
  const Vec3 centres[] = {{w - r, 0, s + r}, {w - r, 0, n - r}, {-w + r, 0, n - r}, {-w + r, 0, s + r}};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= perCorner; ++k) {
      const float deg = -90.0f + 90.0f * static_cast<float>(c) + 90.0f * static_cast<float>(k) / perCorner;
      const float a = deg * engine::kDeg2Rad;
      anchors.push_back(centres[c] + Vec3{std::cos(a), 0, std::sin(a)} * r);
    }
  return BezierPath::FromAnchors(anchors, true);
}

void BM_PointAtDistance(benchmark::State& state) {
  VertexPath path(CityLoop());
  const float step = path.length() / 997.0f;
  float d = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.GetPointAtDistance(d));
    d += step;
    if (d > path.length()) d -= path.length();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["vertices"] = static_cast<double>(path.NumPoints());
}
BENCHMARK(BM_PointAtDistance);

// What one car's step needs: position, rotation and direction at its distance.
void BM_CarStepQueries(benchmark::State& state) {
  VertexPath path(CityLoop());
  const float step = path.length() / 1000.0f;
  float d = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.GetPointAtDistance(d));
    benchmark::DoNotOptimize(path.GetRotationAtDistance(d).ToEuler());
    benchmark::DoNotOptimize(path.GetDirectionAtDistance(d));
    d += step;
    if (d > path.length()) d = -1;  // the Stop rule at both ends
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CarStepQueries);

// The same from one sample with the follower's hint, as a car on display does it; with `angles`
// off, what a car of a city off display needs (its position alone).
void BM_CarStepSample(benchmark::State& state) {
  const bool angles = state.range(0) != 0;
  VertexPath path(CityLoop());
  const float step = path.length() / 1000.0f;
  float d = 0;
  size_t hint = 0;
  for (auto _ : state) {
    const auto at = path.SampleAtDistance(d, engine::EndOfPathInstruction::Stop, angles, &hint);
    benchmark::DoNotOptimize(at);
    if (angles) benchmark::DoNotOptimize(engine::Quat::LookRotation(at.direction, Vec3::Up()).ToEuler());
    d += step;
    if (d > path.length()) d = -1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CarStepSample)->ArgName("angles")->Arg(1)->Arg(0);

void BM_ClosestTimeOnPath(benchmark::State& state) {
  VertexPath path(CityLoop());
  for (auto _ : state) benchmark::DoNotOptimize(path.GetClosestTimeOnPath({1, 0, -11.3f}));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClosestTimeOnPath);

void BM_BuildVertexPath(benchmark::State& state) {
  const BezierPath bezier = CityLoop();
  for (auto _ : state) {
    VertexPath path(bezier, 0.05f);
    benchmark::DoNotOptimize(path.length());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildVertexPath);

}  // namespace

BENCHMARK_MAIN();
