#pragma once
// Game time, real time and the UTC clock.
#include <cstdint>
#include <optional>

namespace engine {

// Frame clock of the running engine. Game time is scaled by timeScale; real time is not.
struct Time {
  static inline double time = 0;  // game seconds since start
  static inline double realtimeSinceStartup = 0;
  static inline float deltaTime = 0;  // game seconds of this frame (fixedDeltaTime inside a fixed step)
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;
  static inline double fixedTime = 0;
  static inline uint64_t frameCount = 0;
  static inline uint64_t fixedStepCount = 0;
  static inline bool inFixedStep = false;
  static void Reset();
};

// Wall clock in UTC. Tests pin it through the seam.
class Clock {
 public:
  static int64_t NowMs();
  static double NowSeconds() { return static_cast<double>(NowMs()) / 1000.0; }
  static void SetFixedMs(int64_t ms) { fixed_ = ms; }
  static void AdvanceMs(int64_t ms) {
    if (fixed_) *fixed_ += ms;
  }
  static void UseSystem() { fixed_.reset(); }
  static bool IsFixed() { return fixed_.has_value(); }

 private:
  static inline std::optional<int64_t> fixed_;
};

}  // namespace engine
