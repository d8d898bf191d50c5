#pragma once
// Instructions retired in user space by this thread, through perf_event_open. Times on a shared
// machine vary by 2x; instruction counts barely move, so the benchmarks report both.
//
//   InstructionCounter counter;
//   counter.start(); ...work...; uint64_t n = counter.stop();
//
// When the kernel refuses the counter (perf_event_paranoid, a container without the syscall, no
// hardware counters) available() is false, stop() returns 0 and reason() says why.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

class InstructionCounter {
public:
  InstructionCounter() {
#if defined(__linux__)
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof(attr);
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ < 0) reason_ = std::string("perf_event_open refused: ") + std::strerror(errno);
#else
    reason_ = "no perf_event_open on this system";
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
  const std::string& reason() const { return reason_; }

  void start() {
#if defined(__linux__)
    if (fd_ < 0) return;
    ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
#endif
  }

  // Instructions since start(); 0 when the counter is not available.
  uint64_t stop() {
#if defined(__linux__)
    if (fd_ < 0) return 0;
    ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    uint64_t count = 0;
    if (read(fd_, &count, sizeof(count)) != static_cast<ssize_t>(sizeof(count))) return 0;
    return count;
#else
    return 0;
#endif
  }

private:
  int fd_ = -1;
  std::string reason_;
};
