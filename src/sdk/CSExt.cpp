/*
 * Supplies random numbers, time stamps and a small date formatter. ToDateTime scales seconds to
 * milliseconds and hands over to ToDateTimeMs, which walks the pattern one run of equal characters
 * at a time; the length of a run selects padding or precision.
 */
#include "sdk/CSExt.h"

#include <ctime>
#include <random>

#include <fmt/format.h>

#include "engine/Random.h"
#include "engine/Time.h"

namespace Vuxa {

int32_t CSExt::Rand(int32_t a, int32_t b) {
  // Also covers a reversed range, and guarantees that b - 1 cannot overflow below.
  if (b <= a) return a;
  return std::uniform_int_distribution<int32_t>(a, b - 1)(engine::Random::Gen());
}

int64_t CSExt::Rand(int64_t a, int64_t b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int64_t>(a, b - 1)(engine::Random::Gen());
}

float CSExt::Rand(float a, float b) {
  // Written as a negation so that a NaN bound also returns a.
  if (!(b > a)) return a;
  const float v = std::uniform_real_distribution<float>(a, b)(engine::Random::Gen());
  return v < b ? v : a;  // the distribution may round up to b
}

int64_t CSExt::GetLocalTimestamp() { return engine::Clock::NowMs(); }

std::string CSExt::RandUUID() { return fmt::format("{0}-{1}", GetLocalTimestamp(), Rand(1, 100000)); }

std::string CSExt::ToDateTime(int64_t timestamp, const std::string& fmtText) {
  return ToDateTimeMs(timestamp * 1000, fmtText);
}

std::string CSExt::ToDateTimeMs(int64_t ms, const std::string& pattern) {
  int64_t secs = ms / 1000;
  int64_t milli = ms % 1000;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives second 0 and
  // -1, corrected to second -1 and 999.
  if (milli < 0) {
    milli += 1000;
    --secs;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::string out;
  size_t i = 0;
  auto num = [](int v, size_t width) { return width >= 2 ? fmt::format("{:02}", v) : std::to_string(v); };
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    return n;
  };
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'') {
      const size_t end = pattern.find('\'', i + 1);
      // A quote that is never closed copies the rest of the pattern, and an empty pair of quotes
      // writes nothing.
      out += pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? pattern.size() : end + 1;
      continue;
    }
    const size_t n = run(c);
    switch (c) {
      case 'y':
        // For the year 2005, "yyyy" gives "2005", while "yy" and a single "y" both give "05".
        out += n >= 3 ? fmt::format("{:04}", tm.tm_year + 1900) : fmt::format("{:02}", (tm.tm_year + 1900) % 100);
        break;
      case 'M': out += num(tm.tm_mon + 1, n); break;
      case 'd': out += num(tm.tm_mday, n); break;
      case 'H': out += num(tm.tm_hour, n); break;
      // Twelve-hour clock: hour 0 and hour 12 both show 12, and hour 13 shows 1.
      case 'h': out += num(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, n); break;
      case 'm': out += num(tm.tm_min, n); break;
      case 's': out += num(tm.tm_sec, n); break;
      // Cuts digits without rounding: 987 ms gives "9" for "f" and "98" for "ff"; longer runs stop
      // at three digits.
      case 'f': out += fmt::format("{:03}", milli).substr(0, std::min<size_t>(n, 3)); break;
      case 't': out += (tm.tm_hour < 12 ? std::string("AM") : std::string("PM")).substr(0, n >= 2 ? 2 : 1); break;
      default: out.append(n, c); break;
    }
    // The run starts at c itself, so n is at least 1 and the loop always advances.
    i += n;
  }
  return out;
}

}  // namespace Vuxa
