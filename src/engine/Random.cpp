/*
 * Draws share one generator, so an added or reordered call can change later results.
 */
#include "engine/Random.h"

namespace engine {

std::mt19937_64& Random::Gen() {
  static std::mt19937_64 gen(20261223u);
  return gen;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends: Range(0, 3) draws 0 to 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<double> d(minInclusive, maxInclusive);
  double v = d(Gen());
  // Rounding to float can give maxInclusive itself.
  return static_cast<float>(v > maxInclusive ? maxInclusive : v);
}

}  // namespace engine
