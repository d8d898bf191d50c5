// The C++ half of the comparison with break_infinity.js (bench/bignumber_vs_breakinfinity/): the
// same operations over the same operands, read from the workload file that compare.js writes.
//
//   bench_bignumber_vs_breakinfinity --workload=FILE [--strings-out=FILE] [benchmark flags]
//
// Every benchmark makes one pass over all N operand rows per iteration and counts N items, so
// items_per_second is operations per second. The suffixes come from the shipped units table.
// --strings-out writes ToRoundString of every first operand, one per line, so compare.js can check
// that both sides format alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "framework/BigNumber.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefUnits.h"

namespace {

struct Row {
  BigNumber a, b;
  double factor = 1;
};

bool ReadWorkload(const std::string& path, std::vector<Row>& rows) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double am = 0, bm = 0, f = 0;
    int au = 0, bu = 0;
    if (!(fields >> am >> au >> bm >> bu >> f)) return false;
    Row r;
    // The parts as written: the file holds numbers in normal form already.
    r.a.Number(am);
    r.a.Units(au);
    r.b.Number(bm);
    r.b.Units(bu);
    r.factor = f;
    rows.push_back(r);
  }
  return !rows.empty();
}

bool LoadUnits() {
  std::ifstream in(std::string(ZR_ASSET_DIR) + "/refdata/units.txt");
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  RefUnits::cacheMap.Clear();
  D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTableByText("units", text.str(), 2, 3));
  return !RefUnits::cacheMap.empty();
}

// Each benchmark works on its own copy, so the in-place normalisation of one cannot help another.
void Add(benchmark::State& state, std::vector<Row> rows) {
  for (auto _ : state)
    for (const Row& r : rows) benchmark::DoNotOptimize(r.a + r.b);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

void Times(benchmark::State& state, std::vector<Row> rows) {
  for (auto _ : state)
    for (const Row& r : rows) benchmark::DoNotOptimize(r.a * r.b);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

void TimesFactor(benchmark::State& state, std::vector<Row> rows) {
  for (auto _ : state)
    for (const Row& r : rows) benchmark::DoNotOptimize(r.a * r.factor);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

void Compare(benchmark::State& state, std::vector<Row> rows) {
  for (auto _ : state)
    for (const Row& r : rows) benchmark::DoNotOptimize(r.a >= r.b);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

// ToRoundString normalises in place; formatting a copy keeps every pass the same work.
void RoundString(benchmark::State& state, std::vector<Row> rows) {
  for (auto _ : state)
    for (const Row& r : rows) {
      const BigNumber shown(r.a);
      benchmark::DoNotOptimize(shown.ToRoundString());
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

std::string TakeFlag(int& argc, char** argv, std::string_view name) {
  const std::string prefix = "--" + std::string(name) + "=";
  std::string value;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, prefix.size()) == prefix)
      value = std::string(arg.substr(prefix.size()));
    else
      argv[out++] = argv[i];
  }
  argc = out;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string workload = TakeFlag(argc, argv, "workload");
  const std::string stringsOut = TakeFlag(argc, argv, "strings-out");
  if (workload.empty()) {
    std::fprintf(stderr,
                 "usage: %s --workload=FILE [--strings-out=FILE] [benchmark flags]\n"
                 "The workload is written by bench/bignumber_vs_breakinfinity/compare.js.\n",
                 argv[0]);
    return 2;
  }
  engine::log::SetStderrLevel(engine::LogLevel::Warn);
  std::vector<Row> rows;
  if (!ReadWorkload(workload, rows)) {
    std::fprintf(stderr, "cannot read the workload %s\n", workload.c_str());
    return 1;
  }
  if (!LoadUnits()) {
    std::fprintf(stderr, "cannot read the units table under %s\n", ZR_ASSET_DIR);
    return 1;
  }
  if (!stringsOut.empty()) {
    std::ofstream out(stringsOut, std::ios::trunc);
    for (const Row& r : rows) out << BigNumber(r.a).ToRoundString() << '\n';
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", stringsOut.c_str());
      return 1;
    }
  }
  benchmark::RegisterBenchmark("add", Add, rows);
  benchmark::RegisterBenchmark("times", Times, rows);
  benchmark::RegisterBenchmark("times_factor", TimesFactor, rows);
  benchmark::RegisterBenchmark("compare", Compare, rows);
  benchmark::RegisterBenchmark("ToRoundString", RoundString, rows);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
