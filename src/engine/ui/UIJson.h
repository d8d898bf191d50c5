#pragma once
// Reading widget fields from template entries. Each reader leaves `out` untouched when the field is
// missing or of the wrong shape, so defaults stand.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Math.h"

namespace engine::uijson {

void ReadBool(const nlohmann::json& j, const char* key, bool& out);
void ReadInt(const nlohmann::json& j, const char* key, int& out);
void ReadFloat(const nlohmann::json& j, const char* key, float& out);
void ReadString(const nlohmann::json& j, const char* key, std::string& out);
void ReadVec2(const nlohmann::json& j, const char* key, Vec2& out);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
void ReadColor(const nlohmann::json& j, const char* key, Color& out);

// Reads an enumerator by name; an unknown name logs "<what>: unknown <key> '<name>'" and keeps `out`.
template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names,
              E& out, std::string_view what);
void WarnUnknown(std::string_view what, const char* key, const std::string& name);

template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names,
              E& out, std::string_view what) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return;
  const auto& s = it->template get_ref<const std::string&>();
  for (auto& [n, v] : names)
    if (s == n) {
      out = v;
      return;
    }
  WarnUnknown(what, key, s);
}

}  // namespace engine::uijson
