/*
 * Holds the row being read and turns its cells into typed values. LoadByLine copies the row into
 * lineValue, a static map shared by all row classes, and the getters read from it until ClearData
 * empties it. Getters are thus useful only between those two calls, and rows must be loaded one at
 * a time.
 */
#include "refdata/RefBase.h"

#include <algorithm>
#include <cctype>

#include "refdata/D2TableMgr.h"

void RefBase::LoadByLine(const RefRow& _value, int _line) {
  lineValue = _value;
  line = _line;
}

void RefBase::ClearData() { lineValue.clear(); }

const std::string* RefBase::Cell(std::string_view key) {
  auto it = lineValue.find(key);
  return it == lineValue.end() ? nullptr : &it->second;
}

void RefBase::ColumnError(std::string_view key, std::string_view cell) const {
  engine::log::Error(fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", ClassName(), line, key, cell));
}

int RefBase::GetInt(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    ColumnError(key, "");
    return 0;
  }
  // Empty or unreadable text becomes 0 without a log; only a missing column is reported.
  return D2TableMgr::ParseInt(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    ColumnError(key, "");
    return 0;
  }
  return D2TableMgr::ParseFloat(*cell).value_or(0.0f);
}

bool RefBase::GetBool(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    ColumnError(key, "");
    return false;
  }
  if (cell->empty()) return false;
  auto equalsWord = [&](std::string_view word) {
    // Only the cell is lowered, so `word` must be lower case: "TRUE" matches "true", while "1" is
    // logged and gives false.
    return cell->size() == word.size() && std::equal(cell->begin(), cell->end(), word.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (equalsWord("true")) return true;
  if (equalsWord("false")) return false;
  ColumnError(key, *cell);
  return false;
}

std::string RefBase::GetString(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    ColumnError(key, "");
    return "";
  }
  return *cell;
}
