// The fast JSON reader gives what nlohmann's parser gives, value for value and type for type.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/JsonText.h"
#include "engine/Resources.h"

namespace {

using Json = nlohmann::json;

// nlohmann's == calls 1 and 1.0 equal and does not see the sign of zero; the game reads types.
::testing::AssertionResult SameJsonDocument(const Json& a, const Json& b, const std::string& at = "$") {
  // The type comes first: it tells the integer 1 from the float 1.0, and the cases below rely on
  // both sides being of the same kind.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name();
  switch (a.type()) {
    case Json::value_t::discarded: return ::testing::AssertionSuccess();  // both refused the text
    case Json::value_t::object: {
      if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts differ";
      // Both iterators advance together, and the equal sizes keep ib from passing its end.
      // nlohmann::json keeps its keys sorted, so the order of members in the text plays no part.
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia.key() != ib.key())
          return ::testing::AssertionFailure() << at << ": key " << ia.key() << " / " << ib.key();
        // The path grows with each level, so a failure names its place, such as $.c[0]. The first
        // difference ends the walk.
        if (auto r = SameJsonDocument(*ia, *ib, at + "." + ia.key()); !r) return r;
      }
      return ::testing::AssertionSuccess();
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
      for (size_t i = 0; i < a.size(); ++i)
        if (auto r = SameJsonDocument(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
      return ::testing::AssertionSuccess();
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      // Comparing the bytes tells 0.0 from -0.0 and catches a rounding difference in the last bit.
      if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " / " << y;
      return ::testing::AssertionSuccess();
    }
    default:
      // Strings, booleans, integers and null end up here; with the types known to be equal, != is
      // exact for them.
      if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " / " << b.dump();
      return ::testing::AssertionSuccess();
  }
}

// The null means no parser callback, and false turns exceptions off: bad text then gives a
// discarded value, which can be compared like any other result.
Json NlohmannParse(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, false); }

TEST(JsonTextTest, EveryShippedDocumentReadsAsNlohmannReadsIt) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Resources::Root())) {
    if (entry.path().extension() != ".json") continue;
    auto text = engine::ReadFile(entry.path());
    // A failed read has to end the test here, because the next line dereferences text.
    ASSERT_TRUE(text) << entry.path();
    EXPECT_TRUE(SameJsonDocument(engine::ParseJson(*text), NlohmannParse(*text))) << entry.path();
    ++files;
  }
  // Without this, a root with no documents would pass with nothing compared.
  EXPECT_GT(files, 0) << "no JSON under " << engine::Resources::Root();
}

TEST(JsonTextTest, EdgeCasesAndBadTextMatchNlohmann) {
  // 5000 arrays opened and left open are bad text at great depth. The last case closes them, which
  // makes the same depth valid.
  const std::string deep(5000, '[');
  // No expected values are listed, since nlohmann's result for the same text is the expectation.
  // The integer cases sit on the limits: 18446744073709551615 still fits an unsigned 64-bit
  // integer, one more does not and becomes a float, and the same happens just below
  // -9223372036854775808. The case built with length 9 carries a NUL after its 8 visible
  // characters.
  const std::vector<std::string> cases = {
      // numbers: kinds, signs, limits, exponents, rounding
      "[0, -0, 7, -7, 0.0, -0.0, 1e5, 1E-7, 2.5e+3, 0.1, 123456789.123456789]",
      "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[1.7976931348623157e308, 1e400, -1e400, 4.9e-324, 2.2250738585072011e-308, 1e-400]",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[-]",
      "[1e]",
      "[1e+]",
      "[0x10]",
      "[NaN]",
      "[Infinity]",
      "[1x]",
      // strings: escapes, control characters, bytes beyond ASCII
      R"(["a\"b", "\\", "\/", "\b\f\n\r\t", ""])",
      R"(["\u00e9", "\ud83d\ude00", "\ud800"])",
      R"(["\x"])",
      "[\"tab\there\"]",
      "[\"\x7f\"]",
      "[\"caf\xc3\xa9\"]",
      "[\"\xff\"]",
      "[\"\xc0\xaf\"]",
      "[\"open]",
      // objects: repeated keys, order, empties, whitespace
      R"({"b": 1, "a": 2, "b": {"c": [1, 2]}})",
      " \r\n\t{ } ",
      "{\"a\":[],\"b\":{},\"c\":[[],{}]}",
      R"({"a" 1})",
      R"({"a": 1,})",
      R"([1, 2,])",
      R"({a: 1})",
      "{\"a\": 1} x",
      "{} {}",
      // literals, documents that are not objects, empty text, a byte-order mark, nesting
      "[true, false, null]",
      "[tru]",
      "[nul]",
      "[True]",
      "42",
      "\"text\"",
      "",
      "   ",
      "\xEF\xBB\xBF{\"a\": 1}",
      std::string("{\"a\": 1}\0", 9),
      deep,
      deep + std::string(5000, ']'),
  };
  // A case passes when both readers refuse the text as well as when both read the same values.
  for (const auto& text : cases) EXPECT_TRUE(SameJsonDocument(engine::ParseJson(text), NlohmannParse(text))) << text;
}

}  // namespace
