// Station, facility and ornament prices over every shipped city and level: big numbers that are the
// old 64-bit prices wherever those held, and that keep rising where the 64-bit prices had all run
// into the same ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/StationMgr.h"
#include "framework/BigNumber.h"
#include "framework/WindowMgr.h"
#include "support/Amount.h"
#include "support/GameFixture.h"

namespace {

using zrtest::AmountOf;

// The 64-bit station price as it was computed before: the 32-bit level part times the city factor
// taken in single precision; nothing where the product left the 64-bit range (it was capped there).
std::optional<int64_t> OldStationCost(StationType type, int level, int city) {
  const StationRule rule = GetStationRule(type);
  const int64_t part = int64_t{rule.step} * (level - 1) + rule.base;
  const float scale = std::pow(1000.0f, static_cast<float>(city - 1));
  if (!(static_cast<double>(scale) < 9.2233720368547758e18)) return std::nullopt;
  const auto factor = static_cast<int64_t>(scale);
  if (part > std::numeric_limits<int64_t>::max() / factor) return std::nullopt;
  return part * factor;
}

// The old facility and ornament price: the part in single precision times the single-precision
// city factor, truncated; nothing where it was capped.
std::optional<int64_t> OldGradeCost(int cost, int grade, int city) {
  const float value = static_cast<float>(cost * (grade + 1) * 5) * std::pow(1000.0f, static_cast<float>(city - 1));
  if (!(value < 9.2233720368547758e18f)) return std::nullopt;
  return static_cast<int64_t>(value);
}

// The big number a 64-bit price became on its way to the gold balance.
void ExpectSame(const BigNumber& now, int64_t old, const std::string& what) {
  const BigNumber was(static_cast<double>(old));
  EXPECT_EQ(now.Number(), was.Number()) << what;
  EXPECT_EQ(now.Units(), was.Units()) << what;
}

// Past the old ceiling: the true price, within the single-precision city factor's rounding.
void ExpectBeyondCeiling(const BigNumber& now, double part, int city, const std::string& what) {
  const double exact = part * std::pow(1000.0, city - 1);
  EXPECT_GT(AmountOf(now), 9.3e18) << what;
  EXPECT_NEAR(AmountOf(now) / exact, 1.0, 1e-6) << what;
}

class CostTableTest : public zrtest::GameTest {
 protected:
  const auto& Cities() const { return SceneMgr::Instance().infoList; }

  // Every row of one graded purchase kind at every grade it can be bought at, in every city.
  template <class Mgr>
  void CheckGradedRows(Mgr& mgr, const char* kind) {
    int beyond = 0;
    for (const auto& city : Cities()) {
      const int id = city->Index();
      const auto* list = mgr.GetInfoList(id);
      ASSERT_NE(list, nullptr) << kind << " of city " << id;
      for (const auto& info : *list) {
        BigNumber previous;
        for (int grade = 0; grade < info->row().MaxGrade; ++grade) {
          info->Grade(grade);
          const BigNumber cost = info->GetCost();
          const std::string what = std::string(kind) + " " + std::to_string(info->row().Index) + " of city " +
                                   std::to_string(id) + " at grade " + std::to_string(grade);
          if (auto old = OldGradeCost(info->row().Cost, grade, id)) {
            ExpectSame(cost, *old, what);
          } else {
            ExpectBeyondCeiling(cost, static_cast<double>(info->row().Cost) * (grade + 1) * 5, id, what);
            ++beyond;
          }
          if (id >= 6 && grade > 0) {
            EXPECT_TRUE(cost > previous) << what;
          }
          previous = cost;
        }
      }
    }
    EXPECT_GT(beyond, 0) << kind << ": the late cities were expected past the 64-bit range";
  }
};

TEST_F(CostTableTest, StationPricesAreTheOldOnesWhereTheyHeldAndRiseEveryLevel) {
  ASSERT_EQ(Cities().size(), 8u);
  int beyond = 0;
  for (const auto& city : Cities()) {
    const int id = city->Index();
    const StationInfo* stations = StationMgr::Instance().GetStationInfo(id);
    ASSERT_NE(stations, nullptr) << id;
    for (StationType type : kStationTypes) {
      BigNumber previous;
      for (int level = 1; level < stations->GetMax(type); ++level) {
        const BigNumber cost = stations->CostAt(type, level);
        const std::string what = std::string(EnumName(type)) + " of city " + std::to_string(id) + " at level " +
                                 std::to_string(level);
        if (auto old = OldStationCost(type, level, id)) {
          ExpectSame(cost, *old, what);
        } else {
          const StationRule rule = GetStationRule(type);
          ExpectBeyondCeiling(cost, static_cast<double>(rule.step) * (level - 1) + rule.base, id, what);
          ++beyond;
        }
        if (id >= 6 && level > 1) {
          EXPECT_TRUE(cost > previous) << what;
        }
        previous = cost;
      }
    }
  }
  EXPECT_GT(beyond, 0);
}

TEST_F(CostTableTest, FacilityPricesAreTheOldOnesWhereTheyHeldAndRiseEveryGrade) {
  CheckGradedRows(FacilityMgr::Instance(), "facility");
}

TEST_F(CostTableTest, OrnamentPricesAreTheOldOnesWhereTheyHeldAndRiseEveryGrade) {
  CheckGradedRows(OrnamentMgr::Instance(), "ornament");
}

// Gold past the old ceiling no longer buys a late-city level whose price was capped there, and the
// whole big price is what a purchase takes.
TEST_F(CostTableTest, LateCityPurchasesCheckAndTakeTheWholeBigPrice) {
  const int last = Cities().back()->Index();
  StationInfo* stations = StationMgr::Instance().GetStationInfo(last);
  FacilityInfo* facility = FacilityMgr::Instance().GetInfoList(last)->back().get();
  OrnamentInfo* ornament = OrnamentMgr::Instance().GetInfoList(last)->back().get();
  ASSERT_TRUE(stations && facility && ornament);
  facility->Grade(0);
  ornament->Grade(0);
  CurrencyMgr& gold = CurrencyMgr::Instance();
  struct Case {
    const char* what;
    std::function<BigNumber()> cost;
    std::function<bool()> canBuy;
    std::function<void()> buy;
    std::function<int()> level;
  };
  const Case cases[] = {
      {"station", [&] { return stations->GetCost(StationType::BusSpeed); },
       [&] { return stations->CanLvUp(StationType::BusSpeed); }, [&] { stations->LvUp(StationType::BusSpeed); },
       [&] { return stations->GetLv(StationType::BusSpeed); }},
      {"facility", [&] { return facility->GetCost(); }, [&] { return facility->CanUnlock(); },
       [&] { facility->UnLock(); }, [&] { return facility->Grade(); }},
      {"ornament", [&] { return ornament->GetCost(); }, [&] { return ornament->CanUnlock(); },
       [&] { ornament->UnLock(); }, [&] { return ornament->Grade(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BigNumber cost = c.cost();
    ASSERT_GT(AmountOf(cost), 1e20);
    gold.SetGold(1e19);  // more than every capped price was
    EXPECT_FALSE(c.canBuy());
    gold.SetGold(AmountOf(cost) * 0.999);
    EXPECT_FALSE(c.canBuy());
    gold.SetGold(0);
    gold.AddGold(cost * 1.5);
    ASSERT_TRUE(c.canBuy());
    const int level = c.level();
    c.buy();
    EXPECT_EQ(c.level(), level + 1);
    EXPECT_NEAR(AmountOf(gold.CurGold()) / (AmountOf(cost) * 0.5), 1.0, 1e-9);
    WindowMgr::Instance().CloseWindow("TipWindow");
  }
}

}  // namespace
