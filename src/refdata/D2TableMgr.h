#pragma once
// The table parser. Stage one turns a tab-separated text into rows of strings keyed by their
// first cell; stage two turns those rows into typed row objects of a row class.
#include <fmt/format.h>

#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "refdata/RefBase.h"

// Rows of strings in file order, keyed by the exact text of their first cell.
class ParsedTable {
 public:
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const RefRow* Find(std::string_view key) const;
  const std::vector<std::pair<std::string, RefRow>>& Rows() const { return rows_; }
  // False (and nothing stored) when `key` is already present.
  bool Add(std::string key, RefRow row);

 private:
  std::vector<std::pair<std::string, RefRow>> rows_;
  std::map<std::string, size_t, std::less<>> index_;
};

class D2TableMgr {
 public:
  // Parses a text resource (named after its file); nothing gives an empty table.
  static ParsedTable LoadTable(const engine::TextAsset* tableText, int fieldLine, int contentLine);
  static ParsedTable LoadTableByText(const std::string& tableName, std::string_view tableText, int fieldLine,
                                     int contentLine);

  // The resource name of row class R: its class name without "Ref", in lower case.
  template <class R>
  static std::string TableName() {
    std::string name = std::string(R::kClassName).substr(3);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }

  // Fills `_table` from `tableInfo`; a row that cannot be converted is logged and skipped.
  template <class K, class R>
  static bool LoadByTable(RefTable<K, R>& _table, const ParsedTable& tableInfo) {
    const std::string name = TableName<R>();
    int counter = 3;
    for (const auto& [firstCell, row] : tableInfo.Rows()) {
      if (auto error = LoadGenericLineBySelf(_table, row, counter)) {
        engine::log::Error(*error);
        engine::log::Error(fmt::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", name, counter));
      }
      ++counter;
    }
    engine::log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", name, _table.size()));
    return true;
  }

  // Converts one row and stores it under its key (replacing a row stored under the same key).
  // Gives the error text when the row has no usable key.
  template <class K, class R>
  static std::optional<std::string> LoadGenericLineBySelf(RefTable<K, R>& _table, const RefRow& _value, int _line) {
    auto obj = std::make_unique<R>();
    const std::string keyName = obj->GetFirstKeyName();
    auto it = _value.find(keyName);
    K key{};
    if constexpr (std::is_same_v<K, int>) {
      key = it == _value.end() ? 0 : ParseIntOr0(it->second);
    } else if constexpr (std::is_same_v<K, std::string>) {
      if (it == _value.end()) return fmt::format("{0}: the key column {1} is missing", R::kClassName, keyName);
      key = it->second;
    } else {
      static_assert(std::is_enum_v<K>, "table keys are int, string or an enumeration");
      std::optional<K> e = it == _value.end() ? std::nullopt : ParseEnum<K>(it->second);
      if (!e)
        return fmt::format("{0}: the key {1} names no {2}", R::kClassName,
                           it == _value.end() ? std::string() : it->second, EnumTraits<K>::typeName);
      key = *e;
    }
    obj->LoadByLine(_value, _line);
    RefBase::ClearData();
    _table.Store(key, std::move(obj));
    return std::nullopt;
  }

  // Decimal 32-bit integer with an optional sign; nothing for anything else.
  static std::optional<int> ParseInt(std::string_view text);
  // Decimal number with an optional sign and fractional part after a point; nothing otherwise.
  static std::optional<float> ParseFloat(std::string_view text);

 private:
  static int ParseIntOr0(std::string_view text) { return ParseInt(text).value_or(0); }
};
