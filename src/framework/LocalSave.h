#pragma once
// Typed saved values over the one preference store. The game's facade and the SDK layer's twin
// share the store and so one key space. Booleans are kept as 1/0. Every read is checked
// (engine/PrefRead.h): a value stored as another type reads as the default and a number outside
// its range as the nearest bound, each with one log line naming the key.
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/PrefRead.h"
#include "engine/Prefs.h"

// Key text of a value: strings as they are, enumerators by name (the enum's owner provides
// `EnumName(E)`, found by argument-dependent lookup), numbers in decimal.
template <class T>
std::string SaveKey(const T& obj) {
  using D = std::decay_t<T>;
  if constexpr (std::is_enum_v<D>) {
    return std::string(EnumName(obj));
  } else if constexpr (std::is_arithmetic_v<D>) {
    return std::to_string(obj);
  } else {
    return std::string(obj);
  }
}

template <int Tag>
class BasicLocalSave {
 public:
  template <class K>
  static int GetInt(const K& key, int defaultValue) {
    return GetIntIn(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), defaultValue);
  }
  // A level, grade, count or counter: clamped to [lo, hi] when read.
  template <class K>
  static int GetIntIn(const K& key, int lo, int hi, int defaultValue) {
    return engine::ReadIntIn(engine::Prefs(), SaveKey(key), lo, hi, defaultValue);
  }
  template <class K>
  static void SetInt(const K& key, int value) {
    engine::Prefs().SetInt(SaveKey(key), value);
  }
  template <class K>
  static float GetFloat(const K& key, float defaultValue) {
    return GetFloatIn(key, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(), defaultValue);
  }
  // A finite float clamped to [lo, hi] when read.
  template <class K>
  static float GetFloatIn(const K& key, float lo, float hi, float defaultValue) {
    return engine::ReadFloatIn(engine::Prefs(), SaveKey(key), lo, hi, defaultValue);
  }
  template <class K>
  static void SetFloat(const K& key, float value) {
    engine::Prefs().SetFloat(SaveKey(key), value);
  }
  template <class K>
  static std::string GetString(const K& key, const std::string& defaultValue) {
    return engine::ReadText(engine::Prefs(), SaveKey(key), defaultValue);
  }
  template <class K>
  static void SetString(const K& key, const std::string& value) {
    engine::Prefs().SetString(SaveKey(key), value);
  }
  template <class K>
  static bool GetBool(const K& key, bool defaultValue) {
    return engine::ReadFlag(engine::Prefs(), SaveKey(key), defaultValue);
  }
  template <class K>
  static void SetBool(const K& key, bool value) {
    SetInt(key, value ? 1 : 0);
  }
  template <class K>
  static bool HasKey(const K& key) {
    return engine::Prefs().HasKey(SaveKey(key));
  }
  static void DeleteAll() { engine::Prefs().DeleteAll(); }
  // Deletes every key for good: the rest of the session is no longer saved (see PrefStore).
  static bool ClearForFreshStart() { return engine::Prefs().ClearForFreshStart(); }
};

using LocalSave = BasicLocalSave<0>;

namespace Vuxa {
using LocalSave = ::BasicLocalSave<1>;
}  // namespace Vuxa
