#pragma once
// Reading component fields from template entries. Each reader leaves `out` untouched when the field
// is missing or of the wrong type, so defaults stand; a field of the wrong type also logs a warning
// that names the template, the object, the component and the field (see FieldContext). No reader
// throws, whatever the entry holds.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine::uijson {

// Names the template, object and component whose fields are being read, for as long as it lives
// (scopes nest; the innermost names). A scope made without names is quiet and reports nothing:
// copies of an object re-read fields whose warnings the template already gave when it was built.
// The names are not copied: they must outlive the scope.
class FieldContext {
 public:
  FieldContext(std::string_view file, std::string_view object, std::string_view component);
  FieldContext();
  ~FieldContext();
  FieldContext(const FieldContext&) = delete;
  FieldContext& operator=(const FieldContext&) = delete;

 private:
  std::string_view file_, object_, component_;
  bool quiet_ = false;
  const FieldContext* outer_ = nullptr;
  friend void WarnWrongType(const char* key, const nlohmann::json& found, std::string_view expected);
};

// "template <file>: object <object>: field <component>.<key> is a string, not a boolean; the default stays"
// (an object's own fields, named without a component, are "field <key>").
void WarnWrongType(const char* key, const nlohmann::json& found, std::string_view expected);

void ReadBool(const nlohmann::json& j, const char* key, bool& out);
// Any number, truncated and held within the range of int.
void ReadInt(const nlohmann::json& j, const char* key, int& out);
// Any number that is finite as a float.
void ReadFloat(const nlohmann::json& j, const char* key, float& out);
void ReadDouble(const nlohmann::json& j, const char* key, double& out);
void ReadString(const nlohmann::json& j, const char* key, std::string& out);
// The strings of an array (entries of another type are reported and skipped), appended to `out`.
void ReadStringList(const nlohmann::json& j, const char* key, std::vector<std::string>& out);
// [x, y] / [x, y, z]: entries missing or not numbers keep theirs.
void ReadVec2(const nlohmann::json& j, const char* key, Vec2& out);
void ReadVec3(const nlohmann::json& j, const char* key, Vec3& out);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
void ReadColor(const nlohmann::json& j, const char* key, Color& out);

// Reads an enumerator by name; an unknown name logs "<what>: unknown <key> '<name>'" and keeps `out`.
template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names, E& out,
              std::string_view what);
void WarnUnknown(std::string_view what, const char* key, const std::string& name);

template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names, E& out,
              std::string_view what) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_string()) {
    WarnWrongType(key, *it, "a name");
    return;
  }
  const auto& s = it->template get_ref<const std::string&>();
  for (auto& [n, v] : names)
    if (s == n) {
      out = v;
      return;
    }
  WarnUnknown(what, key, s);
}

}  // namespace engine::uijson
