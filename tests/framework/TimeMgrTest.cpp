// Time stamps: UTC seconds (rounded to the nearest, ties to even) or milliseconds since the epoch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/Time.h"
#include "framework/TimeMgr.h"
#include "support/GameFixture.h"

namespace {

class TimeMgrTest : public zrtest::EngineTest {};

TEST_F(TimeMgrTest, SecondsAndMillisecondsSinceTheEpoch) {
  // A moment in milliseconds and the whole seconds expected for it. 2500 ms is 2.5 s, a tie that
  // goes to the even 2, while 3500 ms goes to 4 and -1500 ms to -2.
  struct Case {
    int64_t nowMs;
    int64_t seconds;
  };
  const Case cases[] = {
      {1000, 1},  // 1970-01-01 00:00:01 UTC
      {0, 0},
      {499, 0},
      {500, 0},  // a tie goes to the even second
      {501, 1},
      {1499, 1},
      {1500, 2},
      {2500, 2},
      {2501, 3},
      {3500, 4},
      {-1500, -2},
      {-500, 0},
      {zrtest::kTestNowMs, zrtest::kTestNowMs / 1000},
      {zrtest::kTestNowMs + 999, zrtest::kTestNowMs / 1000 + 1},
  };
  for (const auto& k : cases) {
    engine::Clock::SetFixedMs(k.nowMs);
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), k.seconds) << k.nowMs << " ms";
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), k.nowMs);
  }
}

TEST_F(TimeMgrTest, DoesNotDependOnTheTimeZone) {
  const char* old = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  engine::Clock::UseSystem();
  setenv("TZ", "Pacific/Kiritimati", 1);  // UTC+14
  tzset();
  int64_t far = TimeMgr::GetTimeStamp(true);
  setenv("TZ", "UTC", 1);
  tzset();
  int64_t utc = TimeMgr::GetTimeStamp(true);
  const int64_t libc = static_cast<int64_t>(std::time(nullptr));
  // An unset TZ and an empty one are different settings, so an unset one is removed again.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  EXPECT_LE(std::llabs(far - utc), 1);
  // One second of slack: std::time cuts the fraction off while the stamp rounds, so 10.6 s reads
  // as 10 and 11.
  EXPECT_LE(std::llabs(utc - libc), 1);
}

}  // namespace
