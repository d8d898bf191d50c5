#pragma once
// Rules shared by facilities and ornaments: the price of the next grade and the player level it
// needs.
#include <cstdint>

#include "framework/BigNumber.h"

// Cost * (grade + 1) * 5, in single precision times 1000^(city id - 1), truncated; a product past
// the single-precision range is taken exactly.
BigNumber NextGradeCost(int cost, int grade, int cityId);
// The task's level when the row has a task, else grade * (20 / maxGrade) + 1; plus the city's own
// unlock level for every city that itself needs a task. A row with no grades at all (maxGrade
// <= 0) needs level 1 (+ the city's).
int NeedGradeFor(int taskLevel, bool hasTask, int grade, int maxGrade, int cityId);
// `value` rounded to two decimals, halves to even.
float RoundTo2(double value);
