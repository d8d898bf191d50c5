/*
 * Reads saved values through the store's typed getters and replaces those that do not fit. The
 * readers use HasKey to tell an absent key, which is left absent, from a value of the wrong type.
 * For a bad value they warn first and write second, because DescribePref has to find the old value
 * still in the store. Defaults are not checked against the range, and lo must not exceed hi, as
 * std::clamp requires.
 */
#include "engine/PrefRead.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

std::string FloatText(float v) {
  char buf[48];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 2.5 shows as 2.5f.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return (ec == std::errc{} ? std::string(buf, end) : std::string("?")) + "f";
}

std::string Quoted(const std::string& text) {
  // Long or binary garbage is shown cut and escaped so one bad value stays one readable line.
  constexpr size_t kShown = 40;
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    // Unsigned, so that bytes from 0x80 up do not turn negative and index outside kHex below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Quotes and backslashes are escaped too, so the closing quote and each \x stay unambiguous. A
    // newline shows as \x0a.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  // The limit counts stored bytes, not shown characters: 40 escaped bytes take up 160.
  if (text.size() > kShown) out += "...";
  return out + "\"";
}

void Refused(const std::string& key, const std::string& stored, const std::string& why, const std::string& used) {
  log::Warn("saved value " + key + " = " + stored + " " + why + "; using " + used);
}

}  // namespace

std::string DescribePref(const PrefStore& store, const std::string& key) {
  // A getter answers only for its own type, so at most one of these matches.
  if (auto i = store.GetInt(key)) return std::to_string(*i);
  if (auto f = store.GetFloat(key)) return FloatText(*f);
  if (auto s = store.GetString(key)) return Quoted(*s);
  return "nothing";
}

int32_t ReadIntIn(PrefStore& store, const std::string& key, int32_t lo, int32_t hi, int32_t defaultValue) {
  if (auto v = store.GetInt(key)) {
    // With a range of 1 to 50, a stored 70 gives 50, which is logged, stored and returned; the
    // next read then passes silently.
    const int32_t used = std::clamp(*v, lo, hi);
    if (used == *v) return used;
    Refused(key, std::to_string(*v), "is out of range " + std::to_string(lo) + "..." + std::to_string(hi),
            std::to_string(used));
    store.SetInt(key, used);
    return used;
  }
  if (!store.HasKey(key)) return defaultValue;
  Refused(key, DescribePref(store, key), "is not a whole number", std::to_string(defaultValue));
  store.SetInt(key, defaultValue);
  return defaultValue;
}

bool ReadFlag(PrefStore& store, const std::string& key, bool defaultValue) {
  if (auto v = store.GetInt(key)) {
    if (*v == 0 || *v == 1) return *v == 1;
    // A wrong number reads false whatever the default is: a stored 7 with a default of true still
    // gives false. Only a value of another type falls back to the default.
    Refused(key, std::to_string(*v), "is not 0 or 1", "0");
    store.SetInt(key, 0);
    return false;
  }
  if (!store.HasKey(key)) return defaultValue;
  const int used = defaultValue ? 1 : 0;
  Refused(key, DescribePref(store, key), "is not 0 or 1", std::to_string(used));
  store.SetInt(key, used);
  return defaultValue;
}

float ReadFloatIn(PrefStore& store, const std::string& key, float lo, float hi, float defaultValue) {
  if (auto v = store.GetFloat(key)) {
    // Must come before the clamp, which would turn an infinity into lo or hi and let a NaN through
    // unchanged.
    if (!std::isfinite(*v)) {
      Refused(key, FloatText(*v), "is not a finite number", FloatText(defaultValue));
      store.SetFloat(key, defaultValue);
      return defaultValue;
    }
    const float used = std::clamp(*v, lo, hi);
    if (used == *v) return used;
    Refused(key, FloatText(*v), "is out of range " + FloatText(lo) + "..." + FloatText(hi), FloatText(used));
    store.SetFloat(key, used);
    return used;
  }
  // A whole number stored under the key also ends up here, since GetFloat does not convert it.
  if (!store.HasKey(key)) return defaultValue;
  Refused(key, DescribePref(store, key), "is not a float", FloatText(defaultValue));
  store.SetFloat(key, defaultValue);
  return defaultValue;
}

std::string ReadText(PrefStore& store, const std::string& key, const std::string& defaultValue) {
  if (auto v = store.GetString(key)) return *v;
  if (!store.HasKey(key)) return defaultValue;
  Refused(key, DescribePref(store, key), "is not a text", Quoted(defaultValue));
  store.SetString(key, defaultValue);
  return defaultValue;
}

int64_t ReadInt64TextIn(PrefStore& store, const std::string& key, int64_t lo, int64_t hi, int64_t defaultValue) {
  // Checked first because the missing text of an absent key would otherwise count as a bad value
  // and be overwritten.
  if (!store.HasKey(key)) return defaultValue;
  const std::optional<std::string> text = store.GetString(key);
  int64_t value = 0;
  bool whole = false;
  if (text) {
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be used up, so "12x" is refused although 12 was parsed. Digits too large
    // for 64 bits set an error and give the default; they are not clamped to hi.
    whole = ec == std::errc{} && ptr == end;
  }
  if (!whole) {
    Refused(key, DescribePref(store, key), "is not a whole number", std::to_string(defaultValue));
    store.SetString(key, std::to_string(defaultValue));
    return defaultValue;
  }
  const int64_t used = std::clamp(value, lo, hi);
  if (used == value) return used;
  Refused(key, std::to_string(value), "is out of range " + std::to_string(lo) + "..." + std::to_string(hi),
          std::to_string(used));
  // Written back as text, since a number stored here would be refused at the next read.
  store.SetString(key, std::to_string(used));
  return used;
}

}  // namespace engine
