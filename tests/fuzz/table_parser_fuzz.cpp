// Fuzz target over the table parser: any text as a table resource, through both stages, into
// probe row classes (every getter kind; int, string and enumeration keys) and the seven shipped row
// classes. Besides "never crashes" it holds the parser's promises:
//   - stage one: every row is found under its first cell, keys hold no tab or line feed, field
//     names and values are trimmed and hold neither, and every row has one value per field;
//   - stage two: the load completes, logs "LoadTable:<name> end !!! cnt:N" once with N the rows
//     stored, every row with a key is found under the key it parses to, and row lines count from 3;
//   - a cell that ParseInt / ParseFloat accepts has their decimal form, and every such form that
//     fits is accepted;
//   - Windows line ends load the same typed rows as line feeds (for texts without empty lines,
//     whose line numbers a carriage return would change).
//
// Input: the first byte picks the header and content lines (bits 0-2), the row class (bits 3-6)
// and the line-end comparison (bit 7); the rest is the text.
//
// With libFuzzer (clang, -fsanitize=fuzzer) libFuzzer's own main runs. Built as plain code, the weak
// main of ReplayMain.h runs each file named on the command line (or standard input) once, to replay a find.
// Define ZR_FUZZ_NO_MAIN to include this file elsewhere.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefFacility.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefMesh.h"
#include "refdata/RefOrnament.h"
#include "refdata/RefScene.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"

namespace tablefuzz {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "table_parser_fuzz invariant broken: %s\n", what);
  std::abort();
}

// Probe rows: one column of every getter kind, keyed by int, by enumeration and by string.
struct ProbeFields {
  int Id = -1;
  int Num = -1;
  float Ratio = -1;
  bool Flag = true;
  std::string Text = "unset";
  FacType Kind = FacType::Park;
  int rowLine = 0;
  bool operator==(const ProbeFields& o) const {
    const bool sameRatio = (std::isnan(Ratio) && std::isnan(o.Ratio)) || Ratio == o.Ratio;
    return Id == o.Id && Num == o.Num && sameRatio && Flag == o.Flag && Text == o.Text && Kind == o.Kind &&
           rowLine == o.rowLine;
  }
};

template <class Self, class K>
class ProbeRow : public RefRowOf<Self, K>, public ProbeFields {
 public:
  std::string GetFirstKeyName() const override { return Self::kKeyColumn; }
  void LoadByLine(const RefRow& _value, int _line) override {
    RefBase::LoadByLine(_value, _line);
    rowLine = RefBase::line;
    Id = this->GetInt("Id");
    Num = this->GetInt("Num");
    Ratio = this->GetFloat("Ratio");
    Flag = this->GetBool("Flag");
    Text = this->GetString("Text");
    Kind = this->template GetEnum<FacType>("Kind");
  }
};

class RefFuzzInt : public ProbeRow<RefFuzzInt, int> {
 public:
  static constexpr const char* kClassName = "RefFuzzInt";
  static constexpr const char* kKeyColumn = "Id";
};
class RefFuzzEnum : public ProbeRow<RefFuzzEnum, FacType> {
 public:
  static constexpr const char* kClassName = "RefFuzzEnum";
  static constexpr const char* kKeyColumn = "Kind";
};
class RefFuzzName : public ProbeRow<RefFuzzName, std::string> {
 public:
  static constexpr const char* kClassName = "RefFuzzName";
  static constexpr const char* kKeyColumn = "Text";
};

constexpr std::string_view kWhitespace = " \t\r\n\v\f";

bool Trimmed(std::string_view s) {
  return s.empty() || (kWhitespace.find(s.front()) == std::string_view::npos &&
                       kWhitespace.find(s.back()) == std::string_view::npos);
}
bool HoldsNo(std::string_view s, std::string_view chars) { return s.find_first_of(chars) == std::string_view::npos; }
bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
std::string_view WithoutSign(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  return s;
}

// Integers: an optional sign and decimal digits, within 32 bits.
void CheckParseInt(std::string_view cell) {
  const auto v = D2TableMgr::ParseInt(cell);
  const std::string_view digits = WithoutSign(cell);
  const bool form = Digits(digits);
  if (v) Check(form, "ParseInt accepted a text that is not a decimal integer");
  if (form && digits.size() < 40) {
    const long double want = std::strtold(std::string(cell).c_str(), nullptr);
    const bool fits = want >= -2147483648.0L && want <= 2147483647.0L;
    Check(v.has_value() == fits, "ParseInt refused a decimal integer that fits, or took one that does not");
    if (v) Check(static_cast<long double>(*v) == want, "ParseInt read another value");
  }
}

// Floats: an optional sign, digits and an optional fractional part after a point.
void CheckParseFloat(std::string_view cell) {
  const auto v = D2TableMgr::ParseFloat(cell);
  const std::string_view rest = WithoutSign(cell);
  const size_t point = rest.find('.');
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  const bool form = !(whole.empty() && fraction.empty()) && (whole.empty() || Digits(whole)) &&
                    (fraction.empty() || Digits(fraction));
  if (v) {
    Check(form, "ParseFloat accepted a text that is not a decimal number");
    Check(std::isfinite(*v), "ParseFloat gave a value that is not finite");
  }
  if (form && whole.size() < 30) Check(v.has_value(), "ParseFloat refused a short decimal number");
}

void CheckStageOne(const ParsedTable& t, size_t pieces) {
  Check(t.size() <= pieces, "more rows than lines");
  size_t width = 0;
  bool first = true;
  size_t cells = 0;
  for (const auto& [key, row] : t.Rows()) {
    Check(t.Find(key) == &row, "a row is not found under its first cell");
    Check(HoldsNo(key, "\t\n"), "a row key holds a tab or a line feed");
    if (first) width = row.size();
    first = false;
    Check(row.size() == width, "rows of one table have different fields");
    for (const auto& [field, value] : row) {
      Check(Trimmed(field) && HoldsNo(field, "\t\n"), "a field name is not trimmed");
      Check(Trimmed(value) && HoldsNo(value, "\t\n"), "a value is not trimmed");
      if (cells++ < 256) {
        CheckParseInt(value);
        CheckParseFloat(value);
      }
    }
  }
}

// Number of lines the parser sees: pieces between line feeds that are not empty.
size_t Pieces(std::string_view text) {
  size_t n = 0, start = 0;
  while (start <= text.size()) {
    size_t at = text.find('\n', start);
    if (at == std::string_view::npos) at = text.size();
    if (at > start) ++n;
    start = at + 1;
  }
  return n;
}

template <class K>
K ExpectedKey(const std::string& cell) {
  if constexpr (std::is_same_v<K, int>) {
    return D2TableMgr::ParseInt(cell).value_or(0);
  } else if constexpr (std::is_same_v<K, std::string>) {
    return cell;
  } else {
    return ParseEnum<K>(cell).value_or(K{});
  }
}

// The key type of a row class, read off its table (a row class may have a field named Key).
template <class K, class R>
K KeyTypeOf(const RefTable<K, R>&);

template <class R>
void CheckStageTwo(const ParsedTable& parsed) {
  using K = decltype(KeyTypeOf(R::cacheMap));
  R::cacheMap.Clear();
  engine::LogCapture cap;
  Check(D2TableMgr::LoadByTable(R::cacheMap, parsed), "LoadByTable did not complete");
  const std::string done = "LoadTable:<" + D2TableMgr::TableName<R>() +
                           "> end !!! cnt:" + std::to_string(R::cacheMap.size());
  Check(cap.Count(engine::LogLevel::Info, done) == 1, "the end line is missing or has another count");
  Check(R::cacheMap.size() <= parsed.size(), "more typed rows than parsed rows");
  Check(R::All().size() == R::cacheMap.size(), "the file order lost or doubled a row");
  const std::string keyName = R().GetFirstKeyName();
  for (const auto& [firstCell, row] : parsed.Rows()) {
    auto it = row.find(keyName);
    if (it == row.end()) {
      if constexpr (std::is_same_v<K, int>) Check(R::cacheMap.contains(0), "a row without key column is not under 0");
      continue;
    }
    if constexpr (!std::is_same_v<K, int> && !std::is_same_v<K, std::string>) {
      if (!ParseEnum<K>(it->second)) continue;  // reported and skipped
    }
    Check(R::cacheMap.contains(ExpectedKey<K>(it->second)), "a row is not found under its key");
  }
  for (const R* r : R::All()) {
    Check(r != nullptr, "a stored row is missing");
    const int line = static_cast<const RefBase*>(r)->line;
    Check(line >= 3 && line < 3 + static_cast<int>(parsed.size()), "a row line outside the counter's range");
  }
}

template <class R>
std::vector<ProbeFields> ProbeRows() {
  std::vector<ProbeFields> rows;
  for (const R* r : R::All()) rows.push_back(static_cast<const ProbeFields&>(*r));
  return rows;
}

template <class R>
std::vector<ProbeFields> LoadProbe(std::string_view text, int fieldLine, int contentLine) {
  R::cacheMap.Clear();
  D2TableMgr::LoadByTable(R::cacheMap, D2TableMgr::LoadTableByText("fuzz", text, fieldLine, contentLine));
  auto rows = ProbeRows<R>();
  R::cacheMap.Clear();
  return rows;
}

// True when every line that is not blank holds a tab, so that no first cell ends a line.
bool EveryLineHasTwoCells(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t at = text.find('\n', start);
    if (at == std::string_view::npos) at = text.size();
    const std::string_view piece = text.substr(start, at - start);
    if (piece.find_first_not_of(kWhitespace) != std::string_view::npos && piece.find('\t') == std::string_view::npos)
      return false;
    start = at + 1;
  }
  return true;
}

// Replacing every line feed by CR LF changes no typed row, as long as no piece between line feeds is
// empty (an empty piece is dropped, a lone carriage return is a blank line that keeps its number)
// and no line is a single cell (a row key is its first cell as written, carriage return and all).
template <class R>
void CheckWindowsLineEnds(std::string_view text, int fieldLine, int contentLine) {
  if (text.find("\n\n") != std::string_view::npos || (!text.empty() && text.front() == '\n')) return;
  if (!EveryLineHasTwoCells(text)) return;
  std::string crlf;
  crlf.reserve(text.size() * 2);
  for (char c : text) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  Check(LoadProbe<R>(text, fieldLine, contentLine) == LoadProbe<R>(crlf, fieldLine, contentLine),
        "CR LF line ends load other rows than LF");
}

void ClearAll() {
  RefFuzzInt::cacheMap.Clear();
  RefFuzzEnum::cacheMap.Clear();
  RefFuzzName::cacheMap.Clear();
  RefTask::cacheMap.Clear();
  RefUnits::cacheMap.Clear();
  RefScene::cacheMap.Clear();
  RefOrnament::cacheMap.Clear();
  RefFacility::cacheMap.Clear();
  RefMesh::cacheMap.Clear();
  RefLanguage::cacheMap.Clear();
  RefBase::ClearData();
}

struct Layout {
  int fieldLine;
  int contentLine;
};
// The game's layout most of the time; the rest covers the parameters' other cases.
constexpr Layout kLayouts[8] = {{2, 3}, {2, 3}, {2, 3}, {2, 3}, {1, 2}, {2, 4}, {3, 3}, {3, 2}};

int RunOne(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Layout layout = kLayouts[selector & 7];
  const int rowClass = ((selector >> 3) & 15) % 10;
  const bool lineEnds = (selector & 128) != 0;

  const ParsedTable parsed = D2TableMgr::LoadTableByText("fuzz", text, layout.fieldLine, layout.contentLine);
  CheckStageOne(parsed, Pieces(text));
  switch (rowClass) {
    case 0:
      CheckStageTwo<RefFuzzInt>(parsed);
      if (lineEnds) CheckWindowsLineEnds<RefFuzzInt>(text, layout.fieldLine, layout.contentLine);
      break;
    case 1:
      CheckStageTwo<RefFuzzEnum>(parsed);
      if (lineEnds) CheckWindowsLineEnds<RefFuzzEnum>(text, layout.fieldLine, layout.contentLine);
      break;
    case 2:
      CheckStageTwo<RefFuzzName>(parsed);
      if (lineEnds) CheckWindowsLineEnds<RefFuzzName>(text, layout.fieldLine, layout.contentLine);
      break;
    case 3: CheckStageTwo<RefTask>(parsed); break;
    case 4: CheckStageTwo<RefUnits>(parsed); break;
    case 5: CheckStageTwo<RefScene>(parsed); break;
    case 6: CheckStageTwo<RefOrnament>(parsed); break;
    case 7: CheckStageTwo<RefFacility>(parsed); break;
    case 8: CheckStageTwo<RefMesh>(parsed); break;
    default: {
      CheckStageTwo<RefLanguage>(parsed);
      // Lookups by every key read back a text; an absent key gives itself.
      for (const RefLanguage* r : RefLanguage::All()) (void)RefLanguage::GetValue(r->Key);
      Check(RefLanguage::GetValue("\x01no such key") == "\x01no such key", "an absent text key is not given back");
      break;
    }
  }
  ClearAll();
  return 0;
}

}  // namespace tablefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return tablefuzz::RunOne(data, size); }

// Bad rows log on purpose; keep standard error for the errors.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  return 0;
}

#include "ReplayMain.h"
