#pragma once
// Every price grows by a factor of 1000 per city id above 1.
#include <cstdint>

class BigNumber;

// 1000 to the power (city id - 1) as a big number (train upgrades and ticket prices).
BigNumber CityScale(int cityId);
// The same factor computed in single precision (stations, facilities and ornaments price with it);
// infinite from city 14 on.
float CityScaleSingle(int cityId);
// `amount` times the single-precision city factor, as a big number. The product of the two doubles
// is rounded once, so wherever a 64-bit integer product would have held it, the result is that
// integer made a big number. Past the single-precision factor's range the exact factor is used. A
// negative amount costs nothing.
BigNumber ScaledCost(double amount, int cityId);
// A single-precision amount truncated toward zero into a 64-bit integer, saturating at the ends.
int64_t TruncToInt64(float value);
