#pragma once
// Base of every reference row: the row being read and the typed getters that turn its cells into
// field values. A getter never fails: a bad or missing cell logs (where the rules ask for it) and
// gives the type's default.
#include <fmt/format.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "refdata/RefEnums.h"
#include "refdata/RefTable.h"

// One parsed row: field name → cell text.
using RefRow = std::map<std::string, std::string, std::less<>>;

class RefBase {
 public:
  virtual ~RefBase() = default;
  // The name of the key column.
  virtual std::string GetFirstKeyName() const = 0;
  // Takes `_value` as the row being read and `_line` as its line; row classes extend it to read
  // their columns.
  virtual void LoadByLine(const RefRow& _value, int _line);
  // Forgets the row being read.
  static void ClearData();

  int line = 0;

 protected:
  // The row class's name, for messages ("RefScene").
  virtual std::string_view ClassName() const = 0;

  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  template <class E>
  E GetEnum(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
      ColumnError(key, "");
      EnumError<E>(key, "");
      return E{};
    }
    if (cell->empty()) return E{};
    if (auto e = ParseEnum<E>(*cell)) return *e;
    EnumError<E>(key, *cell);
    return E{};
  }

  static inline RefRow lineValue;

 private:
  static const std::string* Cell(std::string_view key);
  void ColumnError(std::string_view key, std::string_view cell) const;
  template <class E>
  static void EnumError(std::string_view key, std::string_view cell) {
    engine::log::Error(
        fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key, EnumTraits<E>::typeName, cell));
  }
};

namespace refdata_detail {
inline std::string KeyText(int id) { return std::to_string(id); }
inline const std::string& KeyText(const std::string& id) { return id; }
}  // namespace refdata_detail

// A row class `Self` keyed by `K`: its table `cacheMap` and the lookup `GetRef`.
template <class Self, class K>
class RefRowOf : public RefBase {
 public:
  using Key = K;

  static inline RefTable<K, Self> cacheMap;

  // The row with key `id`; logs "error <class> key:<id>" and gives nullptr when there is none.
  static const Self* GetRef(const K& id) {
    if (const Self* r = cacheMap.Find(id)) return r;
    engine::log::Error(fmt::format("error {0} key:{1}", Self::kClassName, refdata_detail::KeyText(id)));
    return nullptr;
  }
  // Every row in file order.
  static const std::vector<const Self*>& All() { return cacheMap.All(); }

 protected:
  std::string_view ClassName() const override { return Self::kClassName; }
};
