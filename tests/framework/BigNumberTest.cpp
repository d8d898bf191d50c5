// Big numbers: normal forms, arithmetic across thousand-groups, comparisons, the three text forms
// with their rounding and grouping, suffixes from the units table, and the keyed write-through.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/BigNumber.h"
#include "framework/LocalSave.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefUnits.h"
#include "support/GameFixture.h"

namespace {

using engine::LogCapture;

// Matched as the exact log text, so rewording the message in Minus has to be followed here.
constexpr const char* kMinusError = "BigNumber Minus Error!!!!!!";

struct Parts {
  double number;
  int units;
};

// Compares the raw parts and not the amount: 5000 with units 0 and 5 with units 1 are equal in
// value but fail here. This is what lets the tests tell balanced, fixed and untouched forms apart.
void ExpectParts(const BigNumber& b, Parts want, const std::string& what) {
  EXPECT_DOUBLE_EQ(b.Number(), want.number) << what;
  EXPECT_EQ(b.Units(), want.units) << what;
}

// A units table of three rows: K for units 1, M for units 2; "B" (row 2) is never reached because
// units equal to the row count show no suffix.
class BigNumberTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    RefUnits::cacheMap.Clear();
    const std::string text =
        "groups\tsuffix\n"
        "UnitsID\tPart\n"
        "0\tK\n"
        "1\tM\n"
        "2\tB\n";
    D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTableByText("units", text, 2, 3));
    // The row count decides which units get a suffix, so a table that loads with another size
    // would make the text tests fail for a misleading reason.
    ASSERT_EQ(RefUnits::cacheMap.size(), 3u);
  }
  void TearDown() override {
    RefUnits::cacheMap.Clear();
    zrtest::EngineTest::TearDown();
  }
};

// ---- construction and normal forms ----

TEST_F(BigNumberTest, APlainAmountIsBalancedIntoThousandGroups) {
  struct Case {
    double in;
    Parts want;
  };
  // Balancing divides by 1000 and raises the units while the mantissa is above 1,000,000. 3e12
  // goes to 3e9, 3e6 and then 3000 at units 3, whereas 2,500,000 needs a single division.
  const Case cases[] = {
      {0, {0, 0}},
      {999, {999, 0}},
      {1000000, {1000000, 0}},  // at the limit, not above it
      {1000001, {1000.001, 1}},
      {2500000, {2500, 1}},
      {3e12, {3000, 3}},
  };
  for (const auto& c : cases) ExpectParts(BigNumber(c.in), c.want, "from " + std::to_string(c.in));
}

// Balancing only brings large mantissas down. 5 with units 2 therefore stays as given, although
// fixing it would make it 5000 with units 1.
TEST_F(BigNumberTest, MantissaAndUnitsAreBalancedButNotFixed) {
  ExpectParts(BigNumber(5, 2), {5, 2}, "5 x 1000^2");
  ExpectParts(BigNumber(5e6, 1), {5000, 2}, "5e6 x 1000");
  BigNumber b;
  b.SetNumber(7e6);
  ExpectParts(b, {7000, 1}, "SetNumber(7e6)");
  b.ResetBigNum(3);
  ExpectParts(b, {3, 0}, "ResetBigNum(3)");
}

// Copying from another BigNumber skips the balancing that SetNumber does for a plain amount, which
// would have turned 5e9 into 5000 with units 2.
TEST_F(BigNumberTest, SetNumberFromAnotherNumberCopiesItsPartsAsTheyAre) {
  BigNumber unbalanced;
  unbalanced.Number(5e9);  // the raw part setter does not balance
  BigNumber b;
  b.SetNumber(unbalanced);
  ExpectParts(b, {5e9, 0}, "copied parts");
}

TEST_F(BigNumberTest, FixLiftsASmallMantissaWhileUnitsAllow) {
  struct Case {
    Parts in;
    Parts want;
  };
  // Fixing multiplies by 1000 and lowers the units while the mantissa is below 1000 and units
  // remain. 0.5 at units 2 becomes 500 at units 1 and then 500000 at units 0; 1500 is large enough
  // to stay, and zero runs down to units 0.
  const Case cases[] = {
      {{5, 2}, {5000, 1}}, {{0.5, 2}, {500000, 0}}, {{999, 0}, {999, 0}}, {{0, 4}, {0, 0}}, {{1500, 3}, {1500, 3}},
  };
  for (const auto& c : cases) {
    BigNumber b(c.in.number, c.in.units);
    b.FixNumber();
    ExpectParts(b, c.want, std::to_string(c.in.number) + " u" + std::to_string(c.in.units));
  }
}

// ---- arithmetic ----

TEST_F(BigNumberTest, AddAlignsTheSmallerThousandGroup) {
  struct Case {
    Parts a, b, want;
  };
  // The result takes the larger units, whichever side they come from, and the other mantissa is
  // divided by 1000 for each group between them: 1 at units 0 counts as 1e-9 at units 3. The sum
  // is balanced but not fixed, so 2.5 at units 1 is not turned into 2500.
  const Case cases[] = {
      {{1, 3}, {1, 0}, {1.000000001, 3}}, {{1, 0}, {1, 3}, {1.000000001, 3}},
      {{500, 0}, {500, 0}, {1000, 0}},    {{999999, 0}, {2, 0}, {1000.001, 1}},
      {{2, 1}, {500, 0}, {2.5, 1}},       {{1, 0}, {1, 200}, {1, 200}},  // the far smaller term vanishes
  };
  for (const auto& c : cases) {
    BigNumber a(c.a.number, c.a.units);
    const BigNumber b(c.b.number, c.b.units);
    ExpectParts(a.Add(b), c.want, "Add " + std::to_string(c.b.units));
  }
}

// A double is an amount in ones whatever the units of the instance, so 500 adds 0.5 to a mantissa
// at units 1. Added to zero, 2,500,000 ends up balanced as 2500 with units 1.
TEST_F(BigNumberTest, AddOfAPlainAmountTakesItInOnes) {
  BigNumber a(2, 1);
  ExpectParts(a.Add(500.0), {2.5, 1}, "2K + 500");
  BigNumber z;
  ExpectParts(z.Add(2500000.0), {2500, 1}, "0 + 2.5M");
}

TEST_F(BigNumberTest, MinusWithinFiveGroupsSubtractsAndClampsAtZero) {
  struct Case {
    Parts a, b, want;
  };
  // The subtrahend is scaled down to the group of the instance and the result is then fixed. 10 at
  // units 5 less 1 at units 0 is 10 - 1e-15, which fixing lifts to 10000 - 1e-12 at units 4. A
  // result below zero becomes 0 with units 0.
  const Case cases[] = {
      {{7, 0}, {9, 0}, {0, 0}},
      {{3000, 1}, {3000, 1}, {0, 0}},
      {{2, 1}, {500, 0}, {1500, 0}},  // 1.5K, fixed to 1500
      {{10, 5}, {1, 0}, {10000 - 1e-12, 4}},
      {{1, 7}, {1, 1}, {1000, 6}},  // six groups smaller: negligible, only fixed
  };
  LogCapture cap;
  for (const auto& c : cases) {
    BigNumber a(c.a.number, c.a.units);
    const BigNumber b(c.b.number, c.b.units);
    ExpectParts(a.Minus(b), c.want, std::to_string(c.a.number) + " - " + std::to_string(c.b.number));
  }
  // Taking 9 from 7 clamps silently; the error is kept for a subtrahend whose units are larger.
  EXPECT_EQ(cap.Count(kMinusError), 0);
}

// Minus goes by the units here and does not clamp: the larger group is refused with one error, and
// 5 remains instead of dropping to zero.
TEST_F(BigNumberTest, MinusOfALargerThousandGroupLogsAndKeepsTheValue) {
  LogCapture cap;
  BigNumber a(5);
  a.Minus(BigNumber(1, 1));
  ExpectParts(a, {5, 0}, "5 - 1K");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, kMinusError), 1);
}

TEST_F(BigNumberTest, ComparingFirstLetsASpendOfTheSmallerGroupThrough) {
  // 1 × 1000 normalised by the affordability check becomes 1000 × 1000⁰ and can be taken.
  LogCapture cap;
  BigNumber gold(500000);
  const BigNumber cost(1, 1);
  // The comparison has to come before Minus. It rewrites cost in place, const or not; without it,
  // units 0 would meet units 1 and the subtraction would be refused although gold is larger.
  ASSERT_TRUE(gold >= cost);
  gold.Minus(cost);
  ExpectParts(gold, {499000, 0}, "after spending");
  EXPECT_EQ(cap.Count(kMinusError), 0);
}

TEST_F(BigNumberTest, TimesByAFactorBalancesOrFixes) {
  struct Case {
    Parts a;
    double factor;
    Parts want;
  };
  // A growing factor only balances the product, so 6 stays at units 1, while 500000 x 4 =
  // 2,000,000 becomes 2000 at units 1. A shrinking factor fixes it: 2.5 at units 1 becomes 2500 at
  // units 0, and a factor of 0 also clears the units.
  const Case cases[] = {
      {{2, 1}, 3, {6, 1}},
      {{500000, 0}, 4, {2000, 1}},
      {{5, 1}, 0.5, {2500, 0}},
      {{5, 1}, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    BigNumber a(c.a.number, c.a.units);
    ExpectParts(a.Times(c.factor), c.want, "x " + std::to_string(c.factor));
  }
}

// Mantissas multiply and units add, then the product is balanced: 4000 x 500 = 2,000,000 at units
// 1 + 1 = 2 becomes 2000 at units 3.
TEST_F(BigNumberTest, TimesByANumberAddsTheUnits) {
  BigNumber a(2, 1);
  ExpectParts(a.Times(BigNumber(3, 2)), {6, 3}, "2K x 3M");
  BigNumber b(4000, 1);
  ExpectParts(b.Times(BigNumber(500, 1)), {2000, 3}, "4M x 500K");
}

// A refused factor leaves both parts untouched and is named in the error, so each of the two calls
// is counted by its own message.
TEST_F(BigNumberTest, TimesRefusesANegativeOrNonFiniteFactor) {
  LogCapture cap;
  BigNumber a(2, 1);
  a.Times(-1.0);
  a.Times(std::numeric_limits<double>::infinity());
  ExpectParts(a, {2, 1}, "unchanged");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "BigNumber Times Error: factor -1 ignored"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "BigNumber Times Error: factor inf ignored"), 1);
}

TEST_F(BigNumberTest, PowerRaisesToTheCeilingOfCountsAboveOne) {
  struct Case {
    double count;
    Parts want;
  };
  // The count is rounded up, so 2.5 acts as 3 and gives 8. Of the counts tried here, 1, 0.5 and -2
  // leave the base as it was.
  const Case cases[] = {
      {1, {2, 0}}, {0.5, {2, 0}}, {-2, {2, 0}}, {2, {4, 0}}, {3, {8, 0}}, {2.5, {8, 0}}, {10, {1024, 0}},
  };
  for (const auto& c : cases) {
    BigNumber a(2);
    // Power changes the instance and also returns the value, so both have to show the same parts.
    const BigNumber r = a.Power(c.count);
    ExpectParts(a, c.want, "instance, count " + std::to_string(c.count));
    ExpectParts(r, c.want, "result, count " + std::to_string(c.count));
  }
  BigNumber k(1000);
  // 1e9 is divided once to 1,000,000, which is at the balancing limit and not above it, so it
  // stops at units 1.
  ExpectParts(k.Power(3), {1000000, 1}, "1000^3");
}

// Zero is the one count tried here that gives a value different from the instance: the result is a
// separate 1, and the 7 at units 1 is not overwritten.
TEST_F(BigNumberTest, PowerZeroGivesANewOneAndLeavesTheInstance) {
  BigNumber a(7, 1);
  const BigNumber r = a.Power(0);
  ExpectParts(r, {1, 0}, "result");
  ExpectParts(a, {7, 1}, "instance");
}

// ---- operators ----

TEST_F(BigNumberTest, OperatorsLeaveTheirOperandsAlone) {
  const BigNumber a(2, 1);
  const BigNumber b(500);
  ExpectParts(a + b, {2.5, 1}, "a + b");
  ExpectParts(a + 1500.0, {3.5, 1}, "a + 1500");
  ExpectParts(a - b, {1500, 0}, "a - b");
  ExpectParts(a * 3.0, {6, 1}, "a x 3");
  ExpectParts(a * b, {1000, 1}, "a x b");
  // Const alone does not prove this, because comparisons do rewrite const operands. The
  // subtraction had to scale and fix its result, yet a still holds 2 at units 1.
  ExpectParts(a, {2, 1}, "a after");
  ExpectParts(b, {500, 0}, "b after");
}

// Dividing by a float gives another BigNumber, in contrast to dividing by a BigNumber, which gives
// a ratio. 3 / 2 = 1.5 at units 1 is fixed to 1500, while 6 at units 1 is left as it is.
TEST_F(BigNumberTest, DivisionByAFloatDividesTheMantissa) {
  ExpectParts(BigNumber(1000) / 4.0f, {250, 0}, "1000 / 4");
  ExpectParts(BigNumber(3, 1) / 0.5f, {6, 1}, "3K / 0.5");
  ExpectParts(BigNumber(3, 1) / 2.0f, {1500, 0}, "3K / 2");
}

// The result is the dividend itself, neither infinity nor zero, so a caller gets a finite amount
// and the log tells of the mistake.
TEST_F(BigNumberTest, DivisionByZeroLogsAndGivesTheDividend) {
  LogCapture cap;
  ExpectParts(BigNumber(3, 1) / 0.0f, {3, 1}, "3K / 0");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "BigNumber Divide Error: divisor 0 ignored"), 1);
}

TEST_F(BigNumberTest, Divide01GivesTheRatioClampedToOne) {
  struct Case {
    Parts a, b;
    float want;
  };
  // 1K / 5M is 1 / (5 x 1000) = 0.0002, the units difference scaling the divisor. A zero divisor
  // is checked before anything else counts, so 0 / 0 gives 1 and not 0, whatever units the zero
  // carries.
  const Case cases[] = {
      {{1500, 0}, {3000, 0}, 0.5f}, {{5, 2}, {1, 1}, 1.0f},  // larger units of the dividend
      {{1, 1}, {5, 2}, 0.0002f},                             // 1K / 5M
      {{3000, 0}, {1500, 0}, 1.0f},                          // clamped
      {{5, 0}, {0, 0}, 1.0f},                                // by zero
      {{0, 0}, {0, 3}, 1.0f},                                // zero in any group is zero
      {{0, 0}, {5, 0}, 0.0f},
  };
  for (const auto& c : cases) {
    const BigNumber a(c.a.number, c.a.units);
    const BigNumber b(c.b.number, c.b.units);
    EXPECT_FLOAT_EQ(a.Divide01(b), c.want) << c.a.number << " / " << c.b.number;
    // The operator gives the same clamped ratio as Divide01. The expected float is widened because
    // 0.0002f as a double is not the double 0.0002, and the two would differ by far more than the
    // tolerance.
    EXPECT_DOUBLE_EQ(BigNumber(c.a.number, c.a.units) / b, static_cast<double>(c.want));
  }
}

// ---- comparisons ----

TEST_F(BigNumberTest, ComparisonsNormaliseBeforeComparing) {
  struct Case {
    Parts a, b;
    bool ge, le, gt, lt;
  };
  // The strict operators treat numbers as equal when they agree to 4 decimals, while >= and <=
  // compare the fixed values exactly. 1.00001 and 1.00002 both scale to 10000, so neither < nor >
  // holds, yet >= is false. Hence !(a < b) cannot stand in for a >= b.
  const Case cases[] = {
      {{2, 2}, {999999, 0}, true, false, true, false},  // 2000 x 1000 beats 999 999
      {{999999, 0}, {2, 2}, false, true, false, true},
      {{5000, 0}, {5, 1}, true, true, false, false},  // one value, two forms
      {{3, 0}, {4, 0}, false, true, false, true},
      {{1.00001, 0}, {1.00002, 0}, false, true, false, false},  // equal to 4 decimals
      {{0.03125, 0}, {0.0312, 0}, true, false, false, false},   // 312.5 rounds to even 312
      {{0.09375, 0}, {0.0938, 0}, false, true, false, false},   // 937.5 rounds to even 938
  };
  for (const auto& c : cases) {
    const BigNumber a(c.a.number, c.a.units), b(c.b.number, c.b.units);
    const std::string what = std::to_string(c.a.number) + " vs " + std::to_string(c.b.number);
    EXPECT_EQ(a >= b, c.ge) << what << " >=";
    EXPECT_EQ(a <= b, c.le) << what << " <=";
    EXPECT_EQ(a > b, c.gt) << what << " >";
    EXPECT_EQ(a < b, c.lt) << what << " <";
  }
}

// Comparing changes the stored form even through a const reference, though not the amount: 2 at
// units 2 becomes 2000 at units 1. Code that reads Number() or Units() after a comparison has to
// expect the fixed parts.
TEST_F(BigNumberTest, ACompareNormalisesBothOperandsInPlace) {
  const BigNumber a(2, 2);
  const BigNumber b(999999);
  EXPECT_TRUE(a.IsBiggerThan(b));
  ExpectParts(a, {2000, 1}, "a fixed");
  ExpectParts(b, {999999, 0}, "b already fixed");
  EXPECT_TRUE(BigNumber(5, 1).ExactEquals(BigNumber(5000)));
}

// ---- text ----

TEST_F(BigNumberTest, FormatFixedRoundsHalfAwayFromZeroAndGroups) {
  struct Case {
    double value;
    int decimals;
    bool grouping;
    const char* want;
  };
  // Ties go away from zero and not to even, so 2.5 gives 3 and -1.5 gives -2, and a negative value
  // that rounds to zero loses its sign. 999.5 carries into a new digit and so gains a separator.
  // Digits past the fifteenth are filled with zeros, as 1e20 shows.
  const Case cases[] = {
      {0, 0, true, "0"},
      {0, 2, true, "0.00"},
      {0.5, 0, true, "1"},
      {2.5, 0, true, "3"},
      {-1.5, 0, true, "-2"},
      {-0.4, 0, true, "0"},
      {999.5, 0, true, "1,000"},
      {1234567.891, 2, true, "1,234,567.89"},
      {1234567.891, 0, false, "1234568"},
      {123.456, 1, false, "123.5"},
      {0.005, 2, true, "0.01"},
      {1.005, 2, true, "1.01"},  // rounded on its decimal form, not its binary one
      {9.995, 2, true, "10.00"},
      {100, 0, true, "100"},
      {1e20, 0, true, "100,000,000,000,000,000,000"},
      {0.000123, 2, true, "0.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BigNumber::FormatFixed(c.value, c.decimals, c.grouping), c.want)
        << c.value << " /" << c.decimals << (c.grouping ? " grouped" : "");
}

// The shown text the slow way: 15 significant digits from printf's exponent form, then half away
// from zero on the next digit, then "," groups.
std::string ReferenceFixed(double value, int decimals, bool grouping) {
  // One digit before the point and 14 after make 15 significant digits: 1234.5 becomes
  // 1.23450000000000e+03. The slicing below expects a value that is not negative, because a minus
  // sign would shift every position.
  const std::string sci = fmt::format("{:.14e}", value);
  std::string sig = sci.substr(0, 1) + sci.substr(2, 14);
  // For 1234.5 the exponent 3 gives 4 digits before the point; for 0.005 the exponent -3 gives -2,
  // meaning two zeros between the point and the first digit.
  const int point = std::stoi(sci.substr(sci.find('e') + 1)) + 1;  // digits before the point
  // Place the digits on a grid from 10^max(point-1, 0) down to 10^-(decimals+1).
  const int top = std::max(point - 1, 0);
  std::string grid;
  // The grid runs one place past the shown decimals, and that extra digit decides the rounding.
  // For 0.005 with 2 decimals it is 0005: the 5 is dropped and rounds 000 up to 001, read as 0.01.
  // Places outside the 15 digits hold zeros.
  for (int pos = top; pos >= -decimals - 1; --pos) {
    const int idx = point - 1 - pos;
    grid.push_back(idx >= 0 && idx < 15 ? sig[static_cast<size_t>(idx)] : '0');
  }
  const bool up = grid.back() >= '5';
  grid.pop_back();
  if (up) {
    // The carry turns trailing nines into zeros and raises the digit before them. With nines only,
    // as in 999 from 999.5, it runs off the front and a new leading 1 makes 1000.
    size_t i = grid.size();
    while (i > 0 && grid[i - 1] == '9') grid[--i] = '0';
    if (i == 0)
      grid.insert(grid.begin(), '1');
    else
      ++grid[i - 1];
  }
  std::string whole = grid.substr(0, grid.size() - static_cast<size_t>(decimals));
  // For a whole part of zeros the search finds nothing and gives npos; the minimum then keeps one
  // digit, so 0.005 reads 0.01 and not .01.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    out.push_back(whole[i]);
    // A separator follows a digit when the number of digits still to come is a multiple of three:
    // in 1234567 that is after the 1 (6 left) and after the 4 (3 left).
    const size_t left = whole.size() - 1 - i;
    if (grouping && left > 0 && left % 3 == 0) out.push_back(',');
  }
  if (decimals > 0) {
    out += '.';
    // The whole part's size cancels out, so this starts exactly the wanted number of decimals
    // before the end of the grid, even if leading zeros were removed from whole.
    out += grid.substr(whole.size() + (grid.size() - whole.size() - decimals));
  }
  return out;
}

TEST_F(BigNumberTest, FormatFixedMatchesTheDecimalFormAcrossTheRange) {
  // Edges of the exact fast path: powers of ten and their neighbours, ties in the 15th digit and at
  // the shown place, the ends of the range.
  std::vector<double> values = {1e-3,
                                0.0015,
                                0.0095,
                                0.995,
                                1,
                                9.995,
                                9.999999999999999,
                                99.95,
                                99.99999999999999,
                                999.5,
                                999.9995,
                                100 + 1.0 / 8192,
                                1000.0005,
                                123456.785,
                                999999.5,
                                1e14,
                                999999999999999.9,
                                1e15 - 1};
  // The closest doubles on both sides of a power of ten are where the digit count can go wrong:
  // the one just below 1000 already rounds to 1000 at 15 digits.
  for (double v : {1e-3, 1.0, 10.0, 100.0, 1000.0, 1e6, 1e9, 1e14})
    values.insert(values.end(), {std::nextafter(v, 0.0), std::nextafter(v, 1e300)});
  // The seed is fixed so that a failing value comes up again on the next run.
  std::mt19937_64 gen(20261223);
  // Drawing the exponent evenly gives every power of ten from 0.001 to 1e15 the same share;
  // drawing the value itself would leave almost no small amounts.
  std::uniform_real_distribution<double> exponent(-3.0, 15.0);
  for (int i = 0; i < 20000; ++i) values.push_back(std::pow(10.0, exponent(gen)));
  // Amounts with few decimals, as prices are, hit the halfway cases.
  std::uniform_int_distribution<int> cents(0, 99999999);
  // Dividing by 1000 leaves up to three decimals, so a last digit of 5 is an exact decimal tie
  // when two are shown.
  for (int i = 0; i < 20000; ++i) values.push_back(cents(gen) / 1000.0);
  int wrong = 0;
  for (double v : values)
    for (int decimals = 0; decimals <= 3; ++decimals)
      for (bool grouping : {false, true}) {
        const std::string got = BigNumber::FormatFixed(v, decimals, grouping);
        const std::string want = ReferenceFixed(v, decimals, grouping);
        // The counter goes up for each mismatch, but only the first ten are printed; the check
        // after the loops still fails on the full count.
        if (got != want && ++wrong <= 10)
          ADD_FAILURE() << fmt::format("{:.17g} /{}{}: got {} want {}", v, decimals, grouping ? " grouped" : "", got,
                                       want);
      }
  EXPECT_EQ(wrong, 0);
}

TEST_F(BigNumberTest, ToStringGroupsAndAddsTheSuffix) {
  struct Case {
    Parts in;
    const char* want;
  };
  // The number is fixed, rounded to a whole mantissa, grouped and then given its suffix: 1,234,567
  // is held as 1234.567 at units 1 and reads 1,235K. Zero at units 3 is fixed to units 0, so it
  // shows a bare 0.
  const Case cases[] = {
      {{2500000, 0}, "2,500K"},  // balanced on construction
      {{1234567, 0}, "1,235K"},    {{999.5, 0}, "1,000"}, {{2.5, 0}, "3"},
      {{1000000, 0}, "1,000,000"}, {{5, 2}, "5,000K"},    // fixed first
      {{1500, 2}, "1,500M"},       {{1500, 3}, "1,500"},  // units at the row count: no suffix
      {{1500, 9}, "1,500"},        {{0, 3}, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(BigNumber(c.in.number, c.in.units).ToString(), c.want) << c.want;
}

TEST_F(BigNumberTest, ToRoundStringKeepsThreeSignificantFigures) {
  struct Case {
    Parts in;
    const char* want;
  };
  // A mantissa above 1000 is divided into the next group, and then two decimals are shown below
  // 10, one below 100 and none from there on. The choice is made before rounding, which is why
  // 99.96 gives 100.0 with four figures. 1,500,000 is held as 1500 at units 1 and becomes 1.50 at
  // units 2.
  const Case cases[] = {
      {{1234, 0}, "1.23K"},  {{12.34, 0}, "12.3"},  {{999, 0}, "999"},     {{5.5, 0}, "5.50"},
      {{1000, 0}, "1000"},  // not above 1000, so no group is taken
      {{1005, 0}, "1.01K"},  {{12345, 0}, "12.3K"}, {{123456, 0}, "123K"}, {{1500000, 0}, "1.50M"},
      {{99.96, 0}, "100.0"}, {{0, 0}, "0.00"},      {{2, 3}, "2.00"},  // past the table: no suffix
  };
  for (const auto& c : cases) EXPECT_EQ(BigNumber(c.in.number, c.in.units).ToRoundString(), c.want) << c.want;
}

TEST_F(BigNumberTest, ToSimpleStringShowsWholeGroups) {
  struct Case {
    Parts in;
    const char* want;
  };
  // The group is taken as for the round form, but no decimals are kept and halves go up: 1500 is
  // 1.5 at units 1 and reads 2K, and 2,500,000 is 2.5 at units 2 and reads 3M.
  const Case cases[] = {
      {{1234, 0}, "1K"}, {{1500, 0}, "2K"}, {{999.4, 0}, "999"}, {{2500000, 0}, "3M"}, {{7, 0}, "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(BigNumber(c.in.number, c.in.units).ToSimpleString(), c.want) << c.want;
}

TEST_F(BigNumberTest, SuffixComesFromTheUnitsRowBelowTheUnits) {
  struct Case {
    int units;
    const char* want;
  };
  // Units n read row n - 1, so 1 gives row 0 and its K. Units 3 would lead to row 2, but they
  // equal the row count of three and are cut off before the lookup.
  const Case cases[] = {{-1, ""}, {0, ""}, {1, "K"}, {2, "M"}, {3, ""}, {50, ""}};
  LogCapture cap;
  for (const auto& c : cases) {
    BigNumber b;
    b.Units(c.units);
    EXPECT_EQ(b.GetUnit(), c.want) << "units " << c.units;
  }
  // Units outside the table are an ordinary case and must stay quiet, unlike a row missing from
  // inside its range.
  EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(BigNumberTest, AGapInTheUnitsTableShowsNoSuffixAndLogsTheMissingRow) {
  RefUnits::cacheMap.Clear();
  // Three rows are loaded but key 1 is skipped. Units 2 are below the row count and pass the range
  // check, so the lookup of row 1 is really made; it fails, logs the key and leaves the text
  // without a suffix.
  const std::string text = "groups\tsuffix\nUnitsID\tPart\n0\tK\n2\tB\n3\tT\n";
  D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTableByText("units", text, 2, 3));
  LogCapture cap;
  BigNumber b(1500, 2);
  EXPECT_EQ(b.ToString(), "1,500");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "error RefUnits key:1"), 1);
}

// ---- keyed write-through ----

constexpr const char* kNumberKey = "NUMBER_KEYGold";
// A keyed number is stored as two entries, mantissa text and integer units, each named by a prefix
// followed by the number's own key.
constexpr const char* kUnitsKey = "UNITS_KEYGold";

// The default only fills the object. Nothing reaches the save until the number changes, so
// creating a number leaves no trace of a default there.
TEST_F(BigNumberTest, AKeyedNumberStartsFromItsDefaultWithoutWriting) {
  BigNumber gold(std::string("Gold"), 1234.5);
  ExpectParts(gold, {1234.5, 0}, "default");
  EXPECT_FALSE(LocalSave::HasKey(kNumberKey));
  EXPECT_FALSE(LocalSave::HasKey(kUnitsKey));
}

// Balancing would have made this 5000 with units 1. Loading takes the saved parts as they stand,
// and a later change or comparison brings them into normal form.
TEST_F(BigNumberTest, ALoadedValueIsNotNormalised) {
  LocalSave::SetString(kNumberKey, "5000000");
  LocalSave::SetInt(kUnitsKey, 0);
  ExpectParts(BigNumber(std::string("Gold"), 0), {5000000, 0}, "as saved");
}

TEST_F(BigNumberTest, EveryChangeOfAKeyedNumberIsFoundAfterAReload) {
  struct Case {
    const char* name;
    std::function<void(BigNumber&)> change;
  };
  // The last two entries take a const number, yet belong here: comparing and formatting can
  // rewrite 2 at units 1 into another form, and those new parts have to reach the save as well.
  const std::vector<Case> cases = {
      {"Add", [](BigNumber& g) { g.Add(BigNumber(2500000)); }},
      {"Add plain", [](BigNumber& g) { g.Add(1234.5); }},
      {"Minus", [](BigNumber& g) { g.Minus(BigNumber(300)); }},
      {"Times", [](BigNumber& g) { g.Times(123456.0); }},
      {"Times number", [](BigNumber& g) { g.Times(BigNumber(7, 2)); }},
      {"Power", [](BigNumber& g) { g.Power(3); }},
      {"SetNumber", [](BigNumber& g) { g.SetNumber(42, 3); }},
      {"ResetBigNum", [](BigNumber& g) { g.ResetBigNum(0); }},
      {"assignment", [](BigNumber& g) { g = BigNumber(9, 4); }},
      {"compare", [](const BigNumber& g) { (void)(g >= BigNumber(1)); }},
      {"text", [](const BigNumber& g) { (void)g.ToRoundString(); }},
  };
  for (const auto& c : cases) {
    // Each case starts from a saved 2 at units 1, so no result of the case before it can make a
    // missing write look like a good one.
    LocalSave::DeleteAll();
    LocalSave::SetString(kNumberKey, "2");
    LocalSave::SetInt(kUnitsKey, 1);
    BigNumber gold(std::string("Gold"), 0);
    c.change(gold);
    // A second object with the same key sees only what was written to the save, so a change kept
    // in memory alone would show up as a difference. Its default of 0 is not used, because both
    // entries exist.
    const BigNumber reloaded(std::string("Gold"), 0);
    // The text keeps 15 significant digits.
    EXPECT_NEAR(reloaded.Number(), gold.Number(), 1e-14 * gold.Number()) << c.name;
    EXPECT_EQ(reloaded.Units(), gold.Units()) << c.name;
  }
}

TEST_F(BigNumberTest, TheMantissaIsSavedAsGeneralDecimalText) {
  BigNumber gold(std::string("Gold"), 0);
  gold.Add(2500000.0);
  EXPECT_EQ(LocalSave::GetString(kNumberKey, ""), "2500");
  EXPECT_EQ(LocalSave::GetInt(kUnitsKey, -1), 1);
  // The sum is 0.30000000000000004 as a double; fifteen significant digits cut that to 0.3, so a
  // reloaded mantissa may differ from the one in memory in its last bits.
  gold.SetNumber(0.1 + 0.2);
  EXPECT_EQ(LocalSave::GetString(kNumberKey, ""), "0.3");
  EXPECT_EQ(BigNumber::SaveText(1234.5678), "1234.5678");
  EXPECT_EQ(BigNumber::SaveText(1e20), "1e+20");
}

TEST_F(BigNumberTest, TheSavedTextIsPrintfsFifteenDigitGeneralForm) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1 + 0.2,
                                1e15,
                                1e16,
                                123456789012345.6,
                                0.0001,
                                0.00001,
                                1e-300,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                999999999999999.5,
                                999999999999999.9,  // 15 digits round up to 10^15: the exponent form
                                99999999999999.99,
                                0.0009999999999999999,
                                9.9999999999999995,
                                1000.0000000000001,
                                -2.5};
  for (double v : {1e-4, 1e-3, 1.0, 1000.0, 1e6, 1e14, 1e15})
    values.insert(values.end(), {std::nextafter(v, 0.0), v, std::nextafter(v, 1e300)});
  std::mt19937_64 gen(20261226);
  // Random bit patterns also yield negative, subnormal, infinite and NaN values, which the amounts
  // drawn below do not reach.
  for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<double>(gen()));  // every exponent and sign
  // The range goes past 1e15, where this general form switches from plain digits to an exponent,
  // so both layouts are drawn.
  std::uniform_real_distribution<double> exponent(-3.0, 16.0);
  for (int i = 0; i < 20000; ++i) values.push_back(std::pow(10.0, exponent(gen)));  // amounts as gold holds
  std::uniform_int_distribution<int> cents(0, 99999999);
  for (int i = 0; i < 20000; ++i) values.push_back(cents(gen) / 1000.0);  // few decimals, as sums of prices
  int wrong = 0;
  for (double v : values) {
    char text[BigNumber::kSaveTextRoom];
    // The text is bounded by what the writer returns, so the test does not count on a terminating
    // zero in the buffer.
    const std::string got(text, BigNumber::WriteSaveText(v, text));
    const std::string want = fmt::format("{:.15g}", v);
    // The buffer writer and the string-returning SaveText are both held to the same reference, so
    // the two cannot drift apart unnoticed.
    if ((got != want || BigNumber::SaveText(v) != want) && ++wrong <= 10)
      ADD_FAILURE() << fmt::format("{:.17g}: got {} want {}", v, got, want);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(BigNumberTest, ACopyCarriesNoKey) {
  BigNumber gold(std::string("Gold"), 0);
  gold.Add(10.0);
  // The copy takes the value but not the key. Otherwise the Add of 5 below would overwrite the
  // saved 10 of the original.
  BigNumber copy(gold);
  EXPECT_FALSE(copy.Key().has_value());
  copy.Add(5.0);
  EXPECT_EQ(LocalSave::GetString(kNumberKey, ""), "10");
  // Assigning into a keyed number keeps its key and writes through.
  gold = copy;
  // Assignment brings in the value 15 and leaves the target's identity alone: copy has no key, yet
  // gold keeps its own and saves at once.
  EXPECT_EQ(gold.Key(), std::optional<std::string>("Gold"));
  EXPECT_EQ(LocalSave::GetString(kNumberKey, ""), "15");
}

TEST_F(BigNumberTest, AnUnkeyedNumberWritesNothing) {
  // With nullopt the amount is only balanced in memory. The two names checked below are the bare
  // prefixes, where a write would land if a missing key were treated as empty text.
  BigNumber b(std::nullopt, 2500000);
  ExpectParts(b, {2500, 1}, "reset");
  b.Add(5.0);
  EXPECT_FALSE(LocalSave::HasKey("NUMBER_KEY"));
  EXPECT_FALSE(LocalSave::HasKey("UNITS_KEY"));
}

// Only nullopt turns saving off. An empty string is a key like any other and adds nothing to the
// prefix, so the entry is named by the prefix alone.
TEST_F(BigNumberTest, AnEmptyKeyIsStillAKey) {
  BigNumber b(std::string(), 0);
  b.Add(7.0);
  EXPECT_EQ(LocalSave::GetString("NUMBER_KEY", ""), "7");
}

TEST_F(BigNumberTest, SavedMantissaTextThatParses) {
  struct Case {
    const char* text;
    double want;
  };
  // Spaces around the number, a leading plus and either case of the exponent sign are accepted
  // without a log line, and the saved units are kept beside the parsed mantissa.
  const Case cases[] = {{"12.5", 12.5}, {" 12.5 ", 12.5}, {"+3", 3}, {"1E+20", 1e20}, {"1e-3", 0.001}, {"0", 0}};
  for (const auto& c : cases) {
    LocalSave::SetString(kNumberKey, c.text);
    LocalSave::SetInt(kUnitsKey, 2);
    LogCapture cap;
    ExpectParts(BigNumber(std::string("Gold"), 0), {c.want, 2}, c.text);
    EXPECT_TRUE(cap.Lines().empty()) << c.text;
  }
}

TEST_F(BigNumberTest, AnUnparsableSavedMantissaLoadsAsZeroAndNamesTheKey) {
  // The whole text has to be one finite amount that is not negative: a valid start as in 12abc is
  // not enough, and group separators are refused too.
  const char* cases[] = {"12abc", "", "abc", "1,000", "nan", "inf", "-5", "1.2.3"};
  for (const char* text : cases) {
    LocalSave::SetString(kNumberKey, text);
    LocalSave::SetInt(kUnitsKey, 2);
    LogCapture cap;
    BigNumber gold(std::string("Gold"), 100);
    // Neither the default of 100 nor the saved units of 2 is used; the number becomes a plain
    // zero, so the Add below gives exactly 5.
    ExpectParts(gold, {0, 0}, text);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error,
                        std::string("BigNumber: saved mantissa of NUMBER_KEYGold is not a valid amount: \"") + text +
                            "\"; loaded as 0"),
              1)
        << text;
    // The damaged text stays until the number next changes.
    EXPECT_EQ(LocalSave::GetString(kNumberKey, "?"), text);
    gold.Add(5.0);
    EXPECT_EQ(LocalSave::GetString(kNumberKey, "?"), "5");
  }
}

// An integer under the mantissa key is not read as text, so the entry counts as absent: the
// default 12 is used instead of 77 or the zero given for damaged text.
TEST_F(BigNumberTest, AMantissaSavedAsAnotherTypeReadsTheDefault) {
  LocalSave::SetInt(kNumberKey, 77);
  ExpectParts(BigNumber(std::string("Gold"), 12), {12, 0}, "default");
}

}  // namespace
