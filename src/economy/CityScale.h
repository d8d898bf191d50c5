#pragma once
// Every price grows by a factor of 1000 per city id above 1.
#include <cstdint>

class BigNumber;

// 1000 to the power (city id - 1) as a big number (train upgrades and ticket prices).
BigNumber CityScale(int cityId);
// The same factor computed in single precision and taken as an integer (stations, facilities,
// ornaments); saturates at the largest 64-bit integer instead of overflowing.
int64_t CityScaleInt(int cityId);
// A single-precision amount truncated toward zero into a 64-bit integer, saturating at the ends.
int64_t TruncToInt64(float value);
