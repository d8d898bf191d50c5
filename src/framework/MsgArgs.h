#pragma once
// The argument list of a bus message: an ordered list of type-tagged values read by position.
#include <any>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"

class BigNumber;

using MsgValue = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string, engine::Vec3,
                              std::vector<int>, const BigNumber*, std::any>;

class MsgArgs {
 public:
  MsgArgs() = default;
  template <class... Ts>
  static MsgArgs Of(Ts&&... values) {
    MsgArgs a;
    a.values_.reserve(sizeof...(Ts));
    (a.Push(std::forward<Ts>(values)), ...);
    return a;
  }

  template <class T>
  MsgArgs& Push(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_enum_v<D>) {
      values_.emplace_back(static_cast<int32_t>(v));
    } else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, int32_t>) {
      values_.emplace_back(static_cast<int32_t>(v));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
      values_.emplace_back(std::string(v));
    } else if constexpr (std::is_same_v<D, BigNumber*>) {
      values_.emplace_back(static_cast<const BigNumber*>(v));
    } else if constexpr (std::is_constructible_v<MsgValue, D> && !std::is_pointer_v<D>) {
      values_.emplace_back(std::forward<T>(v));
    } else if constexpr (std::is_same_v<D, const BigNumber*>) {
      values_.emplace_back(v);
    } else {
      values_.emplace_back(std::any(std::forward<T>(v)));  // object references
    }
    return *this;
  }

  size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  const MsgValue& operator[](size_t i) const { return values_[i]; }

  // Typed reads. A missing or differently typed value logs an error and yields the default, so a
  // sender's mistake never takes the game down.
  int32_t Int(size_t i) const;
  int64_t Long(size_t i) const;
  float Float(size_t i) const;
  bool Bool(size_t i) const;
  std::string Str(size_t i) const;
  engine::Vec3 Vec(size_t i) const;
  std::vector<int> Ints(size_t i) const;
  const BigNumber* Big(size_t i) const;
  template <class E>
  E Enum(size_t i) const {
    return static_cast<E>(Int(i));
  }
  // An object reference passed by value of type T (pointers included).
  template <class T>
  T Obj(size_t i) const {
    if (i < values_.size())
      if (auto* a = std::get_if<std::any>(&values_[i]))
        if (auto* t = std::any_cast<T>(a)) return *t;
    Mismatch(i, "object");
    return T{};
  }

 private:
  void Mismatch(size_t i, const char* want) const;
  std::vector<MsgValue> values_;
};
