// The UTC clock seam and the engine's random generator.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Random.h"
#include "engine/Time.h"
#include "support/GameFixture.h"

namespace {

using engine::Clock;

// The shared fixture pins the clock before each test, which the first test checks, so the tests
// here can change the clock without touching real time.
class ClockTest : public zrtest::EngineTest {};

TEST_F(ClockTest, TestsStartWithThePinnedClock) {
  EXPECT_TRUE(Clock::IsFixed());
  EXPECT_EQ(Clock::NowMs(), zrtest::kTestNowMs);
}

TEST_F(ClockTest, PinnedClockMovesOnlyWhenAdvanced) {
  Clock::SetFixedMs(1000);
  EXPECT_EQ(Clock::NowMs(), 1000);
  EXPECT_DOUBLE_EQ(Clock::NowSeconds(), 1.0);
  Step(10);
  EXPECT_EQ(Clock::NowMs(), 1000);  // frames do not move the wall clock
  Clock::AdvanceMs(2500);
  EXPECT_EQ(Clock::NowMs(), 3500);
  // A negative amount moves the pinned clock back: 3500 - 500 = 3000.
  Clock::AdvanceMs(-500);
  EXPECT_EQ(Clock::NowMs(), 3000);
}

TEST_F(ClockTest, SystemClockIsUtcNow) {
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsFixed());
  Clock::AdvanceMs(1000000);  // ignored on the system clock
  using namespace std::chrono;
  // The two reads around NowMs bracket its result, so no tolerance is needed; equal values pass,
  // since a call often ends within the same millisecond.
  const int64_t before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const int64_t now = Clock::NowMs();
  const int64_t after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

TEST_F(ClockTest, SeededGeneratorRepeats) {
  engine::Random::Seed(7);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) a.push_back(engine::Random::Range(0, 1000));
  // Seeding with 7 again restarts the sequence. A draw between the seed and the loop would shift
  // the second list against the first.
  engine::Random::Seed(7);
  for (int i = 0; i < 20; ++i) b.push_back(engine::Random::Range(0, 1000));
  EXPECT_EQ(a, b);
}

TEST_F(ClockTest, RandomRangesStayInBounds) {
  for (int i = 0; i < 1000; ++i) {
    int v = engine::Random::Range(3, 6);
    EXPECT_GE(v, 3);
    // Integer ranges leave out their upper end, so 3, 4 and 5 are the possible values; the float
    // range below is allowed to reach its upper end.
    EXPECT_LT(v, 6);
    float f = engine::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(engine::Random::Range(5, 5), 5);  // empty range: the minimum
  // A maximum below the minimum counts as empty as well.
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
  EXPECT_EQ(engine::Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
