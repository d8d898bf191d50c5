#pragma once
// The SDK layer's random numbers, time stamps and date texts. The numbers come from the engine's
// one generator, so a seeded run repeats them.
#include <cstdint>
#include <string>

namespace Vuxa {

class CSExt {
 public:
  // Uniform over a ... b-1 (a when the range is empty).
  static int32_t Rand(int32_t a, int32_t b);
  static int64_t Rand(int64_t a, int64_t b);
  // Uniform in [a, b).
  static float Rand(float a, float b);
  // Milliseconds since 1970-01-01 00:00 UTC (the current UTC time, whatever the name says).
  static int64_t GetLocalTimestamp();
  // "<GetLocalTimestamp()>-<Rand(1, 100000)>".
  static std::string RandUUID();
  // 1970-01-01 00:00 UTC plus the span, in the device's local time, written with the date
  // pattern `fmt`: yyyy yy MM M dd d HH H hh h mm m ss s fff tt; text in single quotes and any
  // other character is copied.
  static std::string ToDateTime(int64_t timestamp, const std::string& fmt);
  static std::string ToDateTimeMs(int64_t ms, const std::string& fmt);
};

}  // namespace Vuxa
