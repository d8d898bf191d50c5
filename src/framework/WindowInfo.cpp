/*
 * Reads a window's description from its template and maps its enumerators to and from names.
 * ReadEnum does the checking for the three enum fields, so a bad value costs a warning and leaves
 * the field unchanged. The shared fields are read in the base class, and WindowInfo adds its
 * closing animation on top.
 */
#include "framework/WindowInfo.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/ui/UIJson.h"

ZR_REGISTER_COMPONENT(WindowInfo)
namespace Vuxa {
ZR_REGISTER_COMPONENT(WindowInfo)
}  // namespace Vuxa

namespace {

// The position in each table is the enumerator's value, so the order must follow the enums.
constexpr std::array<std::string_view, 4> kWindowTypes{"Normal", "Modal", "Tips", "System"};
constexpr std::array<std::string_view, 6> kAnimTypes{"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

// An enumerator by name or by number; anything else is reported and the default stands.
template <class E, size_t N>
void ReadEnum(const nlohmann::json& f, const char* key, const std::array<std::string_view, N>& names, E& out) {
  auto it = f.find(key);
  // An absent field is normal and gives no warning.
  if (it == f.end()) return;
  if (it->is_number_integer()) {
    int v = it->get<int>();
    // For windowType N is 4, so 3 is taken as System, while 4 or -1 drops through to the warning.
    if (v >= 0 && v < static_cast<int>(N)) {
      out = static_cast<E>(v);
      return;
    }
  } else if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
      if (s == names[i]) {
        out = static_cast<E>(i);
        return;
      }
  }
  engine::log::Warn(std::string("WindowInfo: unknown ") + key + " " + it->dump());
}

}  // namespace

std::string_view EnumName(WindowType t) {
  auto i = static_cast<size_t>(t);
  // A negative value becomes a huge size_t, so this one comparison catches both ends.
  return i < kWindowTypes.size() ? kWindowTypes[i] : "Undefined";
}

std::string_view EnumName(OpenAnimType t) {
  auto i = static_cast<size_t>(t);
  return i < kAnimTypes.size() ? kAnimTypes[i] : "Undefined";
}

void WindowInfoBase::Deserialize(const nlohmann::json& f) {
  ReadEnum(f, "windowType", kWindowTypes, windowType);
  ReadEnum(f, "animType", kAnimTypes, animType);
  engine::uijson::ReadFloat(f, "animTime", animTime);
  // A negative time counts as 0.
  animTime = std::max(0.0f, animTime);
  engine::uijson::ReadBool(f, "closeOnEmpty", closeOnEmpty);
  engine::uijson::ReadBool(f, "mask", mask);
  engine::uijson::ReadVec3(f, "defaultPos", defaultPos);
  engine::uijson::ReadVec3(f, "openPos", openPos);
  engine::uijson::ReadInt(f, "group", group);
}

void WindowInfo::Deserialize(const nlohmann::json& f) {
  WindowInfoBase::Deserialize(f);
  // Not derived from animType: a template that sets only "animType" closes with None.
  ReadEnum(f, "closeAnimType", kAnimTypes, closeAnimType);
}
