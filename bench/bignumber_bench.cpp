// Throughput of the big-number operations the game runs every frame: adding income, scaling
// prices, comparing against the balance, and the text forms.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/BigNumber.h"
#include "refdata/RefUnits.h"

namespace {

// Fills the units table by hand, so the text benchmarks need no asset file. The table is shared by
// the whole process: the first caller fills it and later calls return at once.
void LoadUnits() {
  if (!RefUnits::cacheMap.empty()) return;
  const char* parts[] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae", "af"};
  int id = 0;
  for (const char* p : parts) {
    auto row = std::make_unique<RefUnits>();
    row->UnitsID = id;
    row->Part = p;
    // The key equals the row's UnitsID, counted from 0: "K" is stored under 0 and "af" under 9.
    RefUnits::cacheMap.Store(id++, std::move(row));
  }
}

void BM_AddSameGroup(benchmark::State& state) {
  BigNumber total(1.5, 2);
  const BigNumber step(2.25, 2);
  for (auto _ : state) {
    total.Add(step);
    benchmark::DoNotOptimize(total);
    // The total carries over between iterations, so it goes back to its start once its unit passes
    // 5; otherwise it would drift ever further from the step's unit 2.
    if (total.Units() > 5) total.SetNumber(1.5, 2);
  }
}
BENCHMARK(BM_AddSameGroup);

void BM_AddAcrossGroups(benchmark::State& state) {
  BigNumber total(1, 3);
  const BigNumber step(750);
  for (auto _ : state) {
    total.Add(step);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_AddAcrossGroups);

void BM_AddOperator(benchmark::State& state) {
  const BigNumber a(123.456, 2), b(789.012, 1);
  for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_AddOperator);

void BM_TimesFactor(benchmark::State& state) {
  BigNumber price(1, 1);
  for (auto _ : state) {
    price.Times(1.07);
    benchmark::DoNotOptimize(price);
    // The price compounds (1, 1.07, 1.1449 and so on), so without this restart it would climb for
    // as long as the benchmark runs.
    if (price.Units() > 8) price.SetNumber(1, 1);
  }
}
BENCHMARK(BM_TimesFactor);

void BM_TimesNumber(benchmark::State& state) {
  const BigNumber a(12.5, 2), b(3.2, 1);
  for (auto _ : state) benchmark::DoNotOptimize(a * b);
}
BENCHMARK(BM_TimesNumber);

void BM_Power(benchmark::State& state) {
  for (auto _ : state) {
    // Built anew in each iteration, so every run raises 1.15 itself, whatever Power leaves in the
    // object.
    BigNumber base(1.15);
    benchmark::DoNotOptimize(base.Power(static_cast<double>(state.range(0))));
  }
}
BENCHMARK(BM_Power)->Arg(10)->Arg(100);

void BM_Compare(benchmark::State& state) {
  // The cost has the larger number but the lower unit, so the number parts alone do not decide the
  // result.
  const BigNumber gold(5, 3), cost(999999, 1);
  for (auto _ : state) benchmark::DoNotOptimize(gold >= cost);
}
BENCHMARK(BM_Compare);

void BM_ToString(benchmark::State& state) {
  LoadUnits();
  const BigNumber gold(1234567.891, 2);
  for (auto _ : state) benchmark::DoNotOptimize(gold.ToString());
}
BENCHMARK(BM_ToString);

void BM_ToRoundString(benchmark::State& state) {
  LoadUnits();
  for (auto _ : state) {
    // Built inside the loop because formatting normalises in place; a reused object would spare
    // later passes that work. The time therefore includes the construction.
    const BigNumber price(1234.5, 2);
    benchmark::DoNotOptimize(price.ToRoundString());
  }
}
BENCHMARK(BM_ToRoundString);

void BM_ToSimpleString(benchmark::State& state) {
  LoadUnits();
  for (auto _ : state) {
    const BigNumber gain(98765, 1);
    benchmark::DoNotOptimize(gain.ToSimpleString());
  }
}
BENCHMARK(BM_ToSimpleString);

}  // namespace

BENCHMARK_MAIN();
