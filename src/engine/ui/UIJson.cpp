/*
 * Copies typed values from JSON template entries into variables that already hold their defaults.
 * The readers go through Find, which looks the key up, applies the reader's own type test and
 * reports a mismatch; only a value that passes is converted and written. Reports take their place
 * names from gContext, the head of a chain of FieldContext scopes linked through outer_, so a
 * scope must be alive while its fields are read.
 */
#include "engine/ui/UIJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/ui/RichText.h"

namespace engine::uijson {
namespace {

// The innermost scope; components are built on the main thread only.
const FieldContext* gContext = nullptr;

std::string Kind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a number";
  }
}

// A field name measured once for the whole search of an object's members, compared as std::string
// compares (so the search walks the members' own order).
struct FieldKey {
  std::string_view name;
};
// Bytes compare as unsigned, as std::string does: the search finds a member only if this order
// matches the one the map is sorted by. On a shared prefix the shorter name comes first, so "font"
// precedes "fontSize".
bool FieldNameBefore(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  return a.size() < b.size();
}
// The map search needs both directions: member before key to descend, key before member to tell an
// exact match from the next larger name.
[[maybe_unused]] bool operator<(const std::string& member, FieldKey key) { return FieldNameBefore(member, key.name); }
[[maybe_unused]] bool operator<(FieldKey key, const std::string& member) { return FieldNameBefore(key.name, member); }

// The member `key` of an object, or nothing.
const nlohmann::json* FindMember(const nlohmann::json& j, std::string_view key) {
  // Arrays, null and plain values have no members, and get_ref would throw on them.
  if (!j.is_object()) return nullptr;
  const auto& members = j.get_ref<const nlohmann::json::object_t&>();
  auto it = members.find(FieldKey{key});
  return it == members.end() ? nullptr : &it->second;
}

// The entry under `key` when it has the wanted type; a present value of another type is reported.
template <class Test>
const nlohmann::json* Find(const nlohmann::json& j, const char* key, Test test, std::string_view expected) {
  const nlohmann::json* v = FindMember(j, key);
  if (!v) return nullptr;
  if (!test(*v)) {
    WarnWrongType(key, *v, expected);
    return nullptr;
  }
  return v;
}

bool IsNumber(const nlohmann::json& v) { return v.is_number(); }

// An entry that is missing, not a number or not finite as a float gives the fallback, without a
// report: with [1, "x"] and fallback 5, index 1 gives 5.
float NumberAt(const nlohmann::json& a, size_t i, float fallback) {
  if (i >= a.size() || !a[i].is_number()) return fallback;
  const float v = a[i].get<float>();
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

FieldContext::FieldContext(std::string_view file, std::string_view object, std::string_view component)
    : file_(file), object_(object), component_(component), outer_(gContext) {
  gContext = this;
}

FieldContext::FieldContext() : quiet_(true), outer_(gContext) { gContext = this; }

FieldContext::~FieldContext() {
  if (gContext == this) gContext = outer_;
}

void WarnWrongType(const char* key, const nlohmann::json& found, std::string_view expected) {
  const FieldContext* c = gContext;
  // A quiet scope silences the report even when a named scope lies outside it, since only the
  // innermost is asked.
  if (c && c->quiet_) return;
  std::string where = std::string("template field ") + key;
  if (c) {
    const std::string field = c->component_.empty() ? std::string(key) : std::string(c->component_) + "." + key;
    where = "template " + std::string(c->file_) + ": object " + std::string(c->object_) + ": field " + field;
  }
  log::Warn(where + " is " + Kind(found) + ", not " + std::string(expected) + "; the default stays");
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
  if (auto* v = Find(
          j, key, [](const nlohmann::json& x) { return x.is_boolean(); }, "a boolean"))
    out = v->get<bool>();
}

void ReadInt(const nlohmann::json& j, const char* key, int& out) {
  auto* v = Find(j, key, IsNumber, "a number");
  if (!v) return;
  // Integers do not pass through double. is_number_integer is true for both signed and unsigned
  // storage, and each is limited before the cast: 3000000000 becomes 2147483647.
  if (v->is_number_integer()) {
    if (v->is_number_unsigned()) {
      const auto u = v->get<uint64_t>();
      out = u > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<int>(u);
    } else {
      const auto i = v->get<int64_t>();
      out = static_cast<int>(std::clamp<int64_t>(i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return;
  }
  // Truncation goes toward zero, so -2.7 gives -2. The clamp comes before the cast because casting
  // a double outside the range of int is undefined.
  const double d = std::trunc(v->get<double>());
  out = static_cast<int>(std::clamp(d, static_cast<double>(std::numeric_limits<int>::min()),
                                    static_cast<double>(std::numeric_limits<int>::max())));
}

void ReadFloat(const nlohmann::json& j, const char* key, float& out) {
  // A number too large for float, such as 1e300, fails the test and is reported like a wrong type,
  // so infinity never reaches out.
  auto* v = Find(
      j, key, [](const nlohmann::json& x) { return x.is_number() && std::isfinite(x.get<float>()); },
      "a number within the range of float");
  if (v) out = v->get<float>();
}

void ReadDouble(const nlohmann::json& j, const char* key, double& out) {
  if (auto* v = Find(j, key, IsNumber, "a number")) out = v->get<double>();
}

void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
  if (auto* v = Find(
          j, key, [](const nlohmann::json& x) { return x.is_string(); }, "a string"))
    out = v->get<std::string>();
}

void ReadStringList(const nlohmann::json& j, const char* key, std::vector<std::string>& out) {
  auto* v = Find(
      j, key, [](const nlohmann::json& x) { return x.is_array(); }, "an array of strings");
  if (!v) return;
  for (const auto& e : *v) {
    if (e.is_string())
      out.push_back(e.get<std::string>());
    else
      WarnWrongType(key, e, "a string (an entry of the array)");
  }
}

void ReadVec2(const nlohmann::json& j, const char* key, Vec2& out) {
  auto* v = Find(
      j, key, [](const nlohmann::json& x) { return x.is_array(); }, "an array of numbers");
  // The current components of out are read as fallbacks before the assignment: [4] over (1, 2)
  // gives (4, 2).
  if (v) out = {NumberAt(*v, 0, out.x), NumberAt(*v, 1, out.y)};
}

void ReadVec3(const nlohmann::json& j, const char* key, Vec3& out) {
  auto* v = Find(
      j, key, [](const nlohmann::json& x) { return x.is_array(); }, "an array of numbers");
  if (v) out = {NumberAt(*v, 0, out.x), NumberAt(*v, 1, out.y), NumberAt(*v, 2, out.z)};
}

void ReadColor(const nlohmann::json& j, const char* key, Color& out) {
  auto* v = Find(
      j, key, [](const nlohmann::json& x) { return x.is_string() || x.is_array(); },
      "a colour (\"#RRGGBB\" or [r, g, b])");
  if (!v) return;
  if (v->is_string()) {
    // Parsed into a local first, so a failed parse leaves out as it was.
    Color c;
    if (ParseHexColor(v->get_ref<const std::string&>(), c))
      out = c;
    else
      log::Warn("template colour '" + v->get<std::string>() + "' is not #RRGGBB or #RRGGBBAA");
    return;
  }
  // Missing r, g or b keep the default's, but a missing alpha becomes 1: [1, 0, 0] is opaque even
  // over a translucent default. Values are clamped, so 2 becomes 1.
  out = {Clamp01(NumberAt(*v, 0, out.r)), Clamp01(NumberAt(*v, 1, out.g)), Clamp01(NumberAt(*v, 2, out.b)),
         Clamp01(NumberAt(*v, 3, 1))};
}

void WarnUnknown(std::string_view what, const char* key, const std::string& name) {
  log::Warn(std::string(what) + ": unknown " + key + " '" + name + "'");
}

}  // namespace engine::uijson
