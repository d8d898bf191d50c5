/*
 * Pure calculations on the arguments, except that the level requirement also looks up the city's
 * scene info.
 */
#include "economy/GradeRules.h"

#include <cmath>

#include "city/SceneMgr.h"
#include "economy/CityScale.h"

BigNumber NextGradeCost(int cost, int grade, int cityId) {
  // The level part is a 32-bit product; it wraps like one would, without undefined behaviour.
  const int32_t part = static_cast<int32_t>(static_cast<uint32_t>(cost) * static_cast<uint32_t>(grade + 1) * 5u);
  if (part <= 0) return BigNumber();
  // Cost 20 at grade 2 in city 2 gives 20 * 3 * 5 = 300, times 1000 is 300000.
  const float scaled = static_cast<float>(part) * CityScaleSingle(cityId);
  if (std::isfinite(scaled)) return BigNumber(std::trunc(static_cast<double>(scaled)));
  return ScaledCost(static_cast<double>(part), cityId);
}

int NeedGradeFor(int taskLevel, bool hasTask, int grade, int maxGrade, int cityId) {
  // The division is whole: with 3 grades each step is 6 levels, so grade 2 needs 13.
  int need = hasTask ? taskLevel : grade * (maxGrade > 0 ? 20 / maxGrade : 0) + 1;
  if (const SceneInfo* city = SceneMgr::Instance().GetInfo(cityId); city && city->refScene.TaskID != 0)
    need += city->unlockLevel;
  return need;
}

// 0.125 becomes 12.5, then 12, so 0.12 under the default rounding mode.
float RoundTo2(double value) { return static_cast<float>(std::nearbyint(value * 100.0) / 100.0); }
