#pragma once
// A non-negative amount kept as a 64-bit mantissa times 1000 to the power of `Units`, so gold can grow
// far past 64-bit integers while staying cheap to add and compare.
//
// A number made with a save key writes every change of its parts straight into the preference store
// ("NUMBER_KEY" + key as decimal text, "UNITS_KEY" + key as an int); copies never carry the key.
//
// The representation is not unique (5 000 × 1000⁰ == 5 × 1000¹). Comparisons and the text forms
// normalise their operands in place: the value stays the same (up to rounding of the mantissa), only
// its parts move, so they are callable on const numbers. Arithmetic keeps the mantissa at or below
// 1 000 000 ("balance"); `FixNumber` lifts a mantissa below 1000 while units allow.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class BigNumber {
 public:
  static constexpr const char* NUMBER_KEY = "NUMBER_KEY";
  static constexpr const char* UNITS_KEY = "UNITS_KEY";
  // The most units a saved amount may hold: far beyond what play reaches (the units table names 55
  // groups), and low enough that 1000^units stays a finite double. Saved units are clamped to
  // 0…this when read.
  static constexpr int kMaxSavedUnits = 100;

  // Unkeyed numbers: zero, a plain amount (balanced), or mantissa and units (balanced).
  BigNumber();
  explicit BigNumber(double num);
  BigNumber(double num, int units);
  // With a key (`_str` has a value): loads "NUMBER_KEY"+_str (default: the text of `_num`) and
  // "UNITS_KEY"+_str (default 0) without normalising. Without a key: `ResetBigNum(_num)`.
  BigNumber(std::optional<std::string> _str, double _num);
  BigNumber(std::nullptr_t, double _num) : BigNumber(std::nullopt, _num) {}
  // Copies mantissa and units; the copy has no key.
  BigNumber(const BigNumber& num);
  // `SetNumber(num)`: takes mantissa and units, keeps this number's own key (and writes through).
  BigNumber& operator=(const BigNumber& num);
  ~BigNumber() = default;

  // Parts. The setters store and, for a keyed number, save at once.
  double Number() const { return m_number; }
  int Units() const { return m_units; }
  void Number(double value) { StoreNumber(value); }
  void Units(int value) { StoreUnits(value); }
  const std::optional<std::string>& Key() const { return str; }

  // Assignment, in place.
  BigNumber& ResetBigNum(double initValue);
  BigNumber& SetNumber(double num);
  BigNumber& SetNumber(double num, int unit);
  BigNumber& SetNumber(const BigNumber& num);  // no normalisation

  // Arithmetic, in place, returning this number.
  BigNumber& Add(const BigNumber& addNumber);
  BigNumber& Add(double num);  // a plain amount
  // A subtrahend of a larger thousand-group logs "BigNumber Minus Error!!!!!!" and is not taken; one
  // more than five groups smaller is negligible. A negative result becomes exactly zero.
  BigNumber& Minus(const BigNumber& minusNumber);
  BigNumber& Times(double timesNum);
  BigNumber& Times(const BigNumber& timesNum);
  // count 0: a new 1, this number unchanged. count > 1: this number raised to ceil(count) (in place).
  // Any other count leaves it unchanged. Returns the resulting value.
  BigNumber Power(double count);

  // Normal forms (value-preserving, in place).
  void Balance() const;                 // while mantissa > 1 000 000: ÷1000, units + 1
  void FixNumber() const;               // while mantissa < 1000 and units > 0: ×1000, units − 1
  void FixNumberLowerThan1000() const;  // while mantissa > 1000: ÷1000, units + 1

  // Comparisons (normalise both operands first).
  bool IsBiggerThan(const BigNumber& other) const {  // this >= other
    // Numbers already in fixed form (the usual case) compare without a call.
    if (NeedsFix() || other.NeedsFix()) return IsBiggerThanFixing(other);
    return m_units != other.m_units ? m_units > other.m_units : m_number >= other.m_number;
  }
  bool ExactEquals(const BigNumber& value) const;  // same units, mantissas equal to 4 decimals
  // this ÷ divisor as a ratio in [0, 1]; 1 when the divisor is zero or of a larger thousand-group.
  float Divide01(const BigNumber& _divide) const;

  // Text ("," groups thousands, "." is the decimal point, rounding half away from zero).
  std::string GetUnit() const;         // suffix of the current units from the units table, or ""
  std::string ToString() const;        // "#,0" + suffix
  std::string ToRoundString() const;   // 1.23K, 12.3K, 123K style
  std::string ToSimpleString() const;  // "0" + suffix

  // `value` rounded half away from zero to `decimals` places, with "," thousand groups when
  // `grouping`. Rounding works on the value's 15-significant-digit decimal form.
  static std::string FormatFixed(double value, int decimals, bool grouping);
  // The decimal text a keyed mantissa is saved as (up to 15 significant digits, as printf's "%.15g").
  static std::string SaveText(double value);
  static constexpr size_t kSaveTextRoom = 32;
  // The same text written at `out` (kSaveTextRoom chars of room); returns its length.
  static size_t WriteSaveText(double value, char* out);

 private:
  void LoadSaved(double _num);
  // Whether `FixNumber` would change the parts.
  bool NeedsFix() const { return m_number < 1000.0 && m_units > 0; }
  bool IsBiggerThanFixing(const BigNumber& other) const;
  // The suffix row's text for the current units, or nullptr.
  const std::string* UnitText() const;
  // The part setters; const because normalisation goes through them.
  void StoreNumber(double value) const;
  void StoreUnits(int value) const;

  std::optional<std::string> str;
  // The two save keys of a keyed number, made once: the gold is saved at every fare.
  struct SavedKeys {
    std::string number;
    std::string units;
  };
  std::unique_ptr<const SavedKeys> keys_;
  // Mutable so that normalisation, which keeps the value, works through const references.
  mutable double m_number = 0;
  mutable int m_units = 0;
};

// Operators work on a copy of the left operand and balance the result.
BigNumber operator+(const BigNumber& a, const BigNumber& b);
BigNumber operator+(const BigNumber& a, double x);
BigNumber operator-(const BigNumber& a, const BigNumber& b);
BigNumber operator*(const BigNumber& a, double x);
BigNumber operator*(const BigNumber& a, const BigNumber& b);
double operator/(const BigNumber& a, const BigNumber& b);  // Divide01, widened
BigNumber operator/(const BigNumber& a, float x);
inline bool operator>=(const BigNumber& a, const BigNumber& b) { return a.IsBiggerThan(b); }
inline bool operator<=(const BigNumber& a, const BigNumber& b) { return b.IsBiggerThan(a); }
bool operator>(const BigNumber& a, const BigNumber& b);
bool operator<(const BigNumber& a, const BigNumber& b);
