#pragma once
// Instructions per step or frame beside time: on a shared machine times vary by 2×, the number of
// instructions retired hardly at all. The processor counts them (perf_event_open, user space of
// this thread only); where it cannot (not Linux, no counters in a virtual machine, a
// perf_event_paranoid above 2), available() is false, the counters are left out of the report and
// one line in the log says why.
//
//   bench::InstructionCounter ins;
//   bench::Samples perFrame;
//   for (auto _ : state) {
//     const uint64_t before = ins.Read();
//     ...one frame...
//     perFrame.Add(static_cast<double>(ins.Read() - before));
//   }
//   bench::ReportInstructions(state, ins, perFrame);  // instructions, instr_median, instr_p99
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace bench {

class InstructionCounter {
 public:
  InstructionCounter() {
#if defined(__linux__)
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ < 0) why_ = std::strerror(errno);
#else
    why_ = "not counted on this system";
#endif
  }
  ~InstructionCounter() {
#if defined(__linux__)
    if (fd_ >= 0) close(fd_);
#endif
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;

  bool available() const { return fd_ >= 0; }
  // Why the counter is not available (empty when it is).
  const std::string& why() const { return why_; }
  // Instructions retired so far; 0 when not available.
  uint64_t Read() const {
    uint64_t v = 0;
#if defined(__linux__)
    if (fd_ >= 0 && read(fd_, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) v = 0;
#endif
    return v;
  }

 private:
  int fd_ = -1;
  std::string why_;
};

// One value per step or frame, for the median and the 99th percentile.
class Samples {
 public:
  void Reserve(size_t n) { values_.reserve(n); }
  void Add(double v) { values_.push_back(v); }
  size_t size() const { return values_.size(); }
  double Mean() const {
    if (values_.empty()) return 0;
    double sum = 0;
    for (double v : values_) sum += v;
    return sum / static_cast<double>(values_.size());
  }
  // Value at fraction q of the sorted sample (nearest rank).
  double Percentile(double q) const {
    if (values_.empty()) return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    const size_t rank = static_cast<size_t>(q * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
  }

 private:
  std::vector<double> values_;
};

// Whether there are counts to report; without a counter says so once on stderr.
inline bool Counting(const InstructionCounter& counter) {
  if (counter.available()) return true;
  static bool said = false;
  if (!said) std::fprintf(stderr, "instruction counts not reported: no hardware counter (%s)\n", counter.why().c_str());
  said = true;
  return false;
}

// Sets the counter `name` to the instructions of the timed work per unit (step, frame).
inline void ReportInstructionsPer(benchmark::State& state, const InstructionCounter& counter, const char* name,
                                  uint64_t instructions, long units) {
  if (Counting(counter) && units > 0)
    state.counters[name] = static_cast<double>(instructions) / static_cast<double>(units);
}

// Sets the counters "instructions" (mean per sample), "instr_median" and "instr_p99".
inline void ReportInstructions(benchmark::State& state, const InstructionCounter& counter, const Samples& perSample) {
  if (!Counting(counter)) return;
  state.counters["instructions"] = perSample.Mean();
  state.counters["instr_median"] = perSample.Percentile(0.5);
  state.counters["instr_p99"] = perSample.Percentile(0.99);
}

}  // namespace bench
