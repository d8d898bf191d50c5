/*
 * City price factors and the conversions around them: the single-precision factor is used while it
 * is finite, and the big-number power takes over beyond that.
 */
#include "economy/CityScale.h"

#include <cmath>
#include <limits>

#include "framework/BigNumber.h"

BigNumber CityScale(int cityId) {
  BigNumber thousand(1000.0);
  return thousand.Power(static_cast<double>(cityId - 1));
}

// City 3 gives 1000000; city 14 would need 1e39, above the float maximum of about 3.4e38.
float CityScaleSingle(int cityId) { return std::pow(1000.0f, static_cast<float>(cityId - 1)); }

BigNumber ScaledCost(double amount, int cityId) {
  // Written as a negated comparison so that NaN also costs nothing.
  if (!(amount > 0)) return BigNumber();
  const float scale = CityScaleSingle(cityId);
  if (std::isfinite(scale)) return BigNumber(amount * static_cast<double>(scale));
  BigNumber cost = CityScale(cityId);
  cost.Times(amount);
  return cost;
}

int64_t TruncToInt64(float value) {
  constexpr float kMax = 9.2233720368547758e18f;  // 2^63, the first float past the range
  // NaN compares false with both bounds, so it must be caught before the cast, which is undefined
  // for it.
  if (std::isnan(value)) return 0;
  if (value >= kMax) return std::numeric_limits<int64_t>::max();
  if (value <= -kMax) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}
