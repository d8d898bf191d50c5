/*
 * Reads tab-separated text into a ParsedTable and converts single cells to numbers. LoadTable
 * names the table after its resource and hands the text to LoadTableByText, which takes column
 * names from one line and builds a row from each usable content line. Splitting and trimming work
 * on views into the source text, and strings are copied only when stored. The number parsers
 * accept a text only as a whole and leave the choice of a default to their callers.
 */
#include "refdata/D2TableMgr.h"

#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view kWhitespace = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kWhitespace);
  return s.substr(first, last - first + 1);
}

// Keeps empty pieces, so "a\t\tb" gives "a", "" and "b", and even an empty text gives one piece.
// Callers may therefore use the first piece without checking.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The name of a resource: its path without folders.
std::string ResourceName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// The pointer aims into rows_, so a later Add may invalidate it.
const RefRow* ParsedTable::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &rows_[it->second].second;
}

bool ParsedTable::Add(std::string key, RefRow row) {
  if (index_.count(key)) return false;
  // The size before the append is the position the new row is about to take.
  index_.emplace(key, rows_.size());
  rows_.emplace_back(std::move(key), std::move(row));
  return true;
}

ParsedTable D2TableMgr::LoadTable(const engine::TextAsset* tableText, int fieldLine, int contentLine) {
  if (!tableText) return {};
  return LoadTableByText(ResourceName(tableText->path), tableText->text, fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                        int contentLine) {
  ParsedTable table;
  std::vector<std::string> fields;
  // Completely empty pieces (two line feeds in a row, a final line feed) are not lines at all.
  std::vector<std::string_view> lines;
  for (std::string_view piece : Split(tableText, '\n'))
    if (!piece.empty()) lines.push_back(piece);

  for (size_t i = 0; i < lines.size(); ++i) {
    // Numbers count the kept lines from 1: in "a\n\nb" the line "b" is 2. A line of only
    // whitespace, such as a lone "\r", is skipped below but still uses up a number.
    const int lineNo = static_cast<int>(i) + 1;
    const std::string_view text = lines[i];
    if (Trim(text).empty()) continue;
    if (lineNo == fieldLine) {
      for (std::string_view name : Split(text, '\t')) fields.emplace_back(Trim(name));
      if (i + 1 >= lines.size()) break;
      continue;
    }
    if (lineNo < contentLine) continue;
    if (fields.empty()) {
      engine::log::Error(fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
      break;
    }
    const std::vector<std::string_view> cells = Split(text, '\t');
    // A line without a tab counts as an empty row only when the table has two or more columns; in
    // a one-column table it is a normal row.
    if (cells.size() < 2 && cells.size() < fields.size()) {
      engine::log::Warn(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, lineNo));
      continue;
    }
    RefRow row;
    // Short rows are padded with empty strings, and cells beyond the last named column are
    // dropped.
    for (size_t f = 0; f < fields.size(); ++f)
      row[fields[f]] = f < cells.size() ? std::string(Trim(cells[f])) : std::string();
    // The key is the untrimmed cell, so " 7" and "7" are different keys here although both rows
    // store "7".
    std::string key(cells[0]);
    // The first row with a key wins. The key is passed as a copy, so it is still intact for the
    // message.
    if (!table.Add(key, std::move(row)))
      engine::log::Error(fmt::format(
          "ParseTable error: An item with the same key has already been added. table: {0}, key: {1}, line: {2}",
          tableName, key, lineNo));
  }
  return table;
}

std::optional<int> D2TableMgr::ParseInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // With one sign already removed, this rejects a second one, as in "+-5", along with blanks and
  // empty text.
  if (!IsDigits(digits)) return std::nullopt;
  // The magnitude is read in a wider type because "-2147483648" is valid while 2147483648 alone
  // does not fit 32 bits.
  long long value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> D2TableMgr::ParseFloat(std::string_view text) {
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  const size_t point = rest.find('.');
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  // One side of the point may be empty, so "5." and ".5" pass this check while "." does not.
  // "1.2.3" fails next, since its fraction "2.3" is not all digits, and so does "1e5".
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if ((!whole.empty() && !IsDigits(whole)) || (!fraction.empty() && !IsDigits(fraction))) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::fixed);
  if (ec != std::errc{} || end != rest.data() + rest.size()) return std::nullopt;
  return negative ? -value : value;
}
