#include "framework/BigNumber.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "framework/LocalSave.h"
#include "refdata/RefUnits.h"

namespace {

constexpr double kBalanceLimit = 1000000.0;
constexpr double kGroup = 1000.0;

// 0.001^groups; the common small exponents come from a table filled by the same pow.
double Thousandths(int groups) {
  static const std::array<double, 16> table = [] {
    std::array<double, 16> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = std::pow(0.001, static_cast<int>(i));
    return t;
  }();
  return (groups >= 0 && groups < static_cast<int>(table.size())) ? table[static_cast<size_t>(groups)]
                                                                  : std::pow(0.001, groups);
}

// The decimal parse of a saved mantissa: surrounding blanks and one leading '+' are allowed; the
// rest must be a finite, non-negative decimal number.
std::optional<double> ParseAmount(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// Round half to even of `v` times 10^4, as a whole number kept in a double.
double RoundedTo4(double v) {
  const double scaled = v * 10000.0;
  const double down = std::floor(scaled);
  const double diff = scaled - down;
  if (diff > 0.5) return down + 1;
  if (diff < 0.5) return down;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// The shown form of a positive amount in [0.001, 10^15) rounded to `decimals` (0…3) places, written
// (at most 32 chars): the same digits as the general path below, without its string work.
// The amount is first taken to 15 significant digits exactly (the double split into an integer times
// a power of two, scaled by a power of ten in 128-bit integers, rounded half to even as printf does),
// then rounded half away from zero at the shown place. Gives 0 when the amount is out of that range.
constexpr uint64_t kPow10[] = {1ULL,
                               10ULL,
                               100ULL,
                               1000ULL,
                               10000ULL,
                               100000ULL,
                               1000000ULL,
                               10000000ULL,
                               100000000ULL,
                               1000000000ULL,
                               10000000000ULL,
                               100000000000ULL,
                               1000000000000ULL,
                               10000000000000ULL,
                               100000000000000ULL,
                               1000000000000000ULL,
                               10000000000000000ULL,
                               100000000000000000ULL};
constexpr double kPow10Double[] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                   1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// x / 10^n for n < 18, with a constant divisor per case so that no hardware division is needed.
uint64_t DivPow10(uint64_t x, int n) {
  switch (n) {
#define ZR_DIV_CASE(k) \
  case k: return x / kPow10[k];
    ZR_DIV_CASE(0)
    ZR_DIV_CASE(1) ZR_DIV_CASE(2) ZR_DIV_CASE(3) ZR_DIV_CASE(4) ZR_DIV_CASE(5) ZR_DIV_CASE(6) ZR_DIV_CASE(7)
        ZR_DIV_CASE(8) ZR_DIV_CASE(9) ZR_DIV_CASE(10) ZR_DIV_CASE(11) ZR_DIV_CASE(12) ZR_DIV_CASE(13) ZR_DIV_CASE(14)
            ZR_DIV_CASE(15) ZR_DIV_CASE(16) ZR_DIV_CASE(17)
#undef ZR_DIV_CASE
                default : return 0;
  }
}

// The 15 significant digits of an amount in [0.001, 10^15): value ≈ digits × 10^(p−14), digits in
// [10^14, 10^15). False when the amount is out of that range.
bool Digits15(double value, uint64_t* digitsOut, int* pOut) {
  if (!(value >= 1e-3 && value < 1e15)) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7ff);  // value = mantissa / 2^shift
  // The power of ten of the first digit: one of two neighbours of the binary exponent's estimate.
  int p = static_cast<int>(std::floor((52 - shift) * 0.30102999566398120));
  if (p < -3) p = -3;
  while (p < 14 && value >= kPow10Double[p + 4]) ++p;
  while (p > -3 && value < kPow10Double[p + 3]) --p;

  __extension__ typedef unsigned __int128 u128;
  const u128 scaled = u128{mantissa} * kPow10[14 - p];
  uint64_t digits = static_cast<uint64_t>(scaled >> shift);
  const u128 rest = scaled & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (digits & 1))) ++digits;
  if (digits == kPow10[15]) {
    digits = kPow10[14];
    ++p;
  }
  *digitsOut = digits;
  *pOut = p;
  return true;
}

// Writes the text backwards so that it ends just before `end`; returns its first character, or
// nullptr when the amount is out of range (see above).
char* FastFixed(double value, int decimals, bool grouping, char* end) {
  if (decimals < 0 || decimals > 3) return nullptr;
  uint64_t digits = 0;
  int p = 0;
  if (!Digits15(value, &digits, &p)) return nullptr;
  // digits × 10^(p−14), shown with `decimals` places.
  const int dropped = 14 - p - decimals;
  uint64_t shown = 0;
  if (dropped <= 0)
    shown = digits * kPow10[-dropped];
  else if (dropped < 18)
    shown = DivPow10(digits + 5 * kPow10[dropped - 1], dropped);

  char* w = end;
  for (int i = 0; i < decimals; ++i) {
    *--w = static_cast<char>('0' + shown % 10);
    shown /= 10;
  }
  if (decimals > 0) *--w = '.';
  int group = 0;
  do {
    if (grouping && group == 3) {
      *--w = ',';
      group = 0;
    }
    *--w = static_cast<char>('0' + shown % 10);
    shown /= 10;
    ++group;
  } while (shown != 0);
  return w;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

BigNumber::BigNumber() : BigNumber(0.0) {}

BigNumber::BigNumber(double num) { ResetBigNum(num); }

BigNumber::BigNumber(double num, int units) { SetNumber(num, units); }

BigNumber::BigNumber(std::optional<std::string> _str, double _num) : str(std::move(_str)) {
  if (!str) {
    ResetBigNum(_num);
    return;
  }
  keys_ = std::make_unique<const SavedKeys>(SavedKeys{NUMBER_KEY + *str, UNITS_KEY + *str});
  LoadSaved(_num);
}

BigNumber::BigNumber(const BigNumber& num) : m_number(num.m_number), m_units(num.m_units) {}

BigNumber& BigNumber::operator=(const BigNumber& num) {
  if (this != &num) SetNumber(num);
  return *this;
}

void BigNumber::LoadSaved(double _num) {
  const std::string& numberKey = keys_->number;
  const std::string text = LocalSave::GetString(numberKey, SaveText(_num));
  m_units = LocalSave::GetIntIn(keys_->units, 0, kMaxSavedUnits, 0);
  if (auto v = ParseAmount(text)) {
    m_number = *v;
    return;
  }
  engine::log::Error(
      fmt::format("BigNumber: saved mantissa of {0} is not a valid amount: \"{1}\"; loaded as 0", numberKey, text));
  m_number = 0;
  m_units = 0;
}

// ---- parts ------------------------------------------------------------------------------------

void BigNumber::StoreNumber(double value) const {
  m_number = value;
  if (!keys_) return;
  char text[kSaveTextRoom];
  engine::Prefs().SetText(keys_->number, std::string_view(text, WriteSaveText(value, text)));
}

void BigNumber::StoreUnits(int value) const {
  m_units = value;
  if (keys_) engine::Prefs().SetInt(keys_->units, value);
}

BigNumber& BigNumber::ResetBigNum(double initValue) {
  StoreNumber(initValue);
  StoreUnits(0);
  Balance();
  return *this;
}

BigNumber& BigNumber::SetNumber(double num) { return ResetBigNum(num); }

BigNumber& BigNumber::SetNumber(double num, int unit) {
  StoreNumber(num);
  StoreUnits(unit);
  Balance();
  return *this;
}

BigNumber& BigNumber::SetNumber(const BigNumber& num) {
  const double n = num.m_number;
  const int u = num.m_units;
  StoreNumber(n);
  StoreUnits(u);
  return *this;
}

// ---- normal forms -----------------------------------------------------------------------------

void BigNumber::Balance() const {
  while (m_number > kBalanceLimit && std::isfinite(m_number) && m_units < std::numeric_limits<int>::max()) {
    StoreNumber(m_number / kGroup);
    StoreUnits(m_units + 1);
  }
}

void BigNumber::FixNumber() const {
  // A zero mantissa stays zero in every group; settling it at once spares a loop as long as the units.
  if (m_number == 0) {
    if (m_units > 0) StoreUnits(0);
    return;
  }
  while (m_number < kGroup && m_units > 0) {
    StoreNumber(m_number * kGroup);
    StoreUnits(m_units - 1);
  }
}

void BigNumber::FixNumberLowerThan1000() const {
  while (m_number > kGroup && std::isfinite(m_number) && m_units < std::numeric_limits<int>::max()) {
    StoreNumber(m_number / kGroup);
    StoreUnits(m_units + 1);
  }
}

// ---- arithmetic -------------------------------------------------------------------------------

BigNumber& BigNumber::Add(const BigNumber& addNumber) {
  const double own = m_number;
  const double other = addNumber.m_number;
  const int otherUnits = addNumber.m_units;
  const int d = std::abs(m_units - otherUnits);
  if (m_units > otherUnits) {
    StoreNumber(own + other * Thousandths(d));
  } else {
    StoreNumber(other + own * Thousandths(d));
    StoreUnits(otherUnits);
  }
  Balance();
  return *this;
}

BigNumber& BigNumber::Add(double num) {
  if (!std::isfinite(num)) {
    engine::log::Error(fmt::format("BigNumber Add Error: amount {} ignored", num));
    return *this;
  }
  StoreNumber(m_number + num * Thousandths(m_units));
  if (m_number < 0) {
    StoreNumber(0);
    StoreUnits(0);
  }
  Balance();
  return *this;
}

BigNumber& BigNumber::Minus(const BigNumber& minusNumber) {
  const int d = m_units - minusNumber.m_units;
  if (d < 0)
    engine::log::Error("BigNumber Minus Error!!!!!!");
  else if (d <= 5)
    StoreNumber(m_number - minusNumber.m_number * Thousandths(d));
  if (m_number < 0) {
    StoreNumber(0);
    StoreUnits(0);
  }
  FixNumber();
  return *this;
}

BigNumber& BigNumber::Times(double timesNum) {
  if (!std::isfinite(timesNum) || timesNum < 0) {
    engine::log::Error(fmt::format("BigNumber Times Error: factor {} ignored", timesNum));
    return *this;
  }
  StoreNumber(m_number * timesNum);
  if (timesNum >= 1)
    Balance();
  else
    FixNumber();
  return *this;
}

BigNumber& BigNumber::Times(const BigNumber& timesNum) {
  const int64_t units = int64_t{m_units} + timesNum.m_units;
  if (units > std::numeric_limits<int>::max() || units < std::numeric_limits<int>::min()) {
    engine::log::Error(fmt::format("BigNumber Times Error: units {} out of range, ignored", units));
    return *this;
  }
  const double n = m_number * timesNum.m_number;
  StoreNumber(n);
  StoreUnits(static_cast<int>(units));
  Balance();
  return *this;
}

BigNumber BigNumber::Power(double count) {
  if (!std::isfinite(count)) {
    engine::log::Error(fmt::format("BigNumber Power Error: count {} ignored", count));
    return *this;
  }
  const BigNumber b(*this);
  if (count == 0) return BigNumber(1.0);
  if (count > 1) {
    for (double i = 2;; i += 1) {
      const int unitsBefore = m_units;
      const double numberBefore = m_number;
      Times(b);
      // The units ran out of range: the value no longer changes, so further rounds are pointless.
      if (m_units == unitsBefore && m_number == numberBefore && b.m_units != 0) break;
      if (!(i < count)) break;
    }
  }
  return *this;
}

// ---- comparisons ------------------------------------------------------------------------------

bool BigNumber::IsBiggerThanFixing(const BigNumber& other) const {
  FixNumber();
  other.FixNumber();
  if (m_units != other.m_units) return m_units > other.m_units;
  return m_number >= other.m_number;
}

bool BigNumber::ExactEquals(const BigNumber& value) const {
  FixNumber();
  value.FixNumber();
  return m_units == value.m_units && RoundedTo4(m_number) == RoundedTo4(value.m_number);
}

float BigNumber::Divide01(const BigNumber& _divide) const {
  BigNumber copy(_divide);
  if (BigNumber(0.0).IsBiggerThan(copy)) return 1.0f;
  Balance();
  copy.Balance();
  if (m_units > copy.m_units) return 1.0f;
  while (m_units < copy.m_units) {
    copy.StoreUnits(copy.m_units - 1);
    copy.StoreNumber(copy.m_number * kGroup);
  }
  const float ratio = static_cast<float>(m_number / copy.m_number);
  if (!(ratio >= 0.0f)) return 0.0f;
  return std::min(ratio, 1.0f);
}

// ---- text -------------------------------------------------------------------------------------

const std::string* BigNumber::UnitText() const {
  if (m_units < 1) return nullptr;
  if (static_cast<size_t>(m_units) >= RefUnits::cacheMap.size()) return nullptr;
  const RefUnits* row = RefUnits::GetRef(m_units - 1);
  return row ? &row->Part : nullptr;
}

std::string BigNumber::GetUnit() const {
  const std::string* unit = UnitText();
  return unit ? *unit : std::string();
}

std::string BigNumber::ToString() const {
  if (m_units == 0) return FormatFixed(m_number, 0, true);
  FixNumber();
  return FormatFixed(m_number, 0, true) + GetUnit();
}

std::string BigNumber::ToRoundString() const {
  Balance();
  FixNumberLowerThan1000();
  const int decimals = m_number < 10 ? 2 : m_number < 100 ? 1 : 0;
  const bool grouping = decimals > 0;
  char buf[96];
  char* const digitsEnd = buf + 32;
  if (char* first = FastFixed(m_number, decimals, grouping, digitsEnd)) {
    const std::string* unit = UnitText();
    if (!unit) return std::string(first, digitsEnd);
    if (unit->size() > sizeof buf - 32) return std::string(first, digitsEnd) + *unit;
    std::memcpy(digitsEnd, unit->data(), unit->size());
    return std::string(first, digitsEnd + unit->size());
  }
  return FormatFixed(m_number, decimals, grouping) + GetUnit();
}

std::string BigNumber::ToSimpleString() const {
  Balance();
  FixNumberLowerThan1000();
  return FormatFixed(m_number, 0, false) + GetUnit();
}

std::string BigNumber::SaveText(double value) {
  char text[kSaveTextRoom];
  return std::string(text, WriteSaveText(value, text));
}

size_t BigNumber::WriteSaveText(double value, char* out) {
  // "%.15g" of an amount in [0.001, 10^15) is its 15 digits in fixed form without trailing zeros
  // (the exponent form starts at 10^15 and below 10^-4).
  uint64_t digits = 0;
  int p = 0;
  if (Digits15(value, &digits, &p) && p < 15) {
    int decimals = 14 - p;
    while (decimals > 0 && digits % 10 == 0) {
      digits /= 10;
      --decimals;
    }
    char text[kSaveTextRoom];
    char* const end = text + sizeof text;
    char* w = end;
    for (int i = 0; i < decimals; ++i) {
      *--w = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    if (decimals > 0) *--w = '.';
    do {
      *--w = static_cast<char>('0' + digits % 10);
      digits /= 10;
    } while (digits != 0);
    std::memcpy(out, w, static_cast<size_t>(end - w));
    return static_cast<size_t>(end - w);
  }
  // The general form with a precision is printf's "%.15g" (at most 22 chars: "-1.23456789012345e-308").
  const auto [end, ec] = std::to_chars(out, out + kSaveTextRoom, value, std::chars_format::general, 15);
  return ec == std::errc() ? static_cast<size_t>(end - out) : 0;
}

std::string BigNumber::FormatFixed(double value, int decimals, bool grouping) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  decimals = std::clamp(decimals, 0, 15);
  if (char fast[32]; char* first = FastFixed(value, decimals, grouping, fast + sizeof fast))
    return std::string(first, fast + sizeof fast);

  // 15 significant digits d0..d14 with the decimal point after `point` of them. Formatting runs
  // for every price on screen, so it stays on the stack: to_chars, then digit arrays.
  char sci[40];
  const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
  const char* e = std::find(sci, res.ptr, 'e');
  char sig[15];
  sig[0] = sci[0];
  std::copy(sci + 2, sci + 16, sig + 1);
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exponent);
  const int point = exponent + 1;
  // The digit of the power of ten `pos`.
  auto digitAt = [&](int pos) {
    const int idx = point - 1 - pos;
    return (value != 0 && idx >= 0 && idx < 15) ? sig[idx] - '0' : 0;
  };

  const int top = std::max(point - 1, 0);
  // Amounts are normalised below 10^6 before display; anything larger still formats, on the heap.
  const size_t count = static_cast<size_t>(top + 2 + decimals);
  char stackDigits[64];
  std::string heapDigits;
  char* digits = stackDigits + 1;  // one spare place in front for a carry
  if (count + 1 > sizeof stackDigits) {
    heapDigits.assign(count + 1, 0);
    digits = heapDigits.data() + 1;
  }
  size_t n = 0;
  for (int pos = top; pos >= -decimals; --pos) digits[n++] = static_cast<char>(digitAt(pos));
  if (digitAt(-decimals - 1) >= 5) {
    size_t i = n;
    while (i > 0 && digits[i - 1] == 9) digits[--i] = 0;
    if (i == 0) {
      --digits;
      digits[0] = 1;
      ++n;
    } else {
      ++digits[i - 1];
    }
  }

  const size_t intCount = n - static_cast<size_t>(decimals);
  size_t first = 0;
  while (first + 1 < intCount && digits[first] == 0) ++first;
  const bool allZero = std::all_of(digits, digits + n, [](char d) { return d == 0; });

  std::string out;
  out.reserve(n + n / 3 + 3);
  if (value < 0 && !allZero) out.push_back('-');
  for (size_t i = first; i < intCount; ++i) {
    out.push_back(static_cast<char>('0' + digits[i]));
    const size_t left = intCount - 1 - i;
    if (grouping && left > 0 && left % 3 == 0) out.push_back(',');
  }
  if (decimals > 0) {
    out.push_back('.');
    for (size_t i = intCount; i < n; ++i) out.push_back(static_cast<char>('0' + digits[i]));
  }
  return out;
}

// ---- operators --------------------------------------------------------------------------------

BigNumber operator+(const BigNumber& a, const BigNumber& b) {
  BigNumber r(a);
  r.Add(b);
  r.Balance();
  return r;
}

BigNumber operator+(const BigNumber& a, double x) {
  BigNumber r(a);
  r.Add(x);
  r.Balance();
  return r;
}

BigNumber operator-(const BigNumber& a, const BigNumber& b) {
  BigNumber r(a);
  r.Minus(b);
  r.Balance();
  return r;
}

BigNumber operator*(const BigNumber& a, double x) {
  BigNumber r(a);
  r.Times(x);
  r.Balance();
  return r;
}

BigNumber operator*(const BigNumber& a, const BigNumber& b) {
  BigNumber r(a);
  r.Times(b);
  r.Balance();
  return r;
}

double operator/(const BigNumber& a, const BigNumber& b) {
  const BigNumber r(a);
  return static_cast<double>(r.Divide01(b));
}

BigNumber operator/(const BigNumber& a, float x) {
  BigNumber r(a);
  if (!std::isfinite(x) || !(x > 0)) {
    engine::log::Error(fmt::format("BigNumber Divide Error: divisor {} ignored", x));
    r.Balance();
    return r;
  }
  const double factor = 1.0 / static_cast<double>(x);
  r.Number(r.Number() / static_cast<double>(x));
  if (factor >= 1)
    r.Balance();
  else
    r.FixNumber();
  r.Balance();
  return r;
}

bool operator>(const BigNumber& a, const BigNumber& b) { return !a.ExactEquals(b) && a.IsBiggerThan(b); }
bool operator<(const BigNumber& a, const BigNumber& b) { return !b.ExactEquals(a) && b.IsBiggerThan(a); }
