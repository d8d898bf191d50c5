#include "engine/ui/UIJson.h"

#include "engine/Log.h"
#include "engine/ui/RichText.h"

namespace engine::uijson {

void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}

void ReadInt(const nlohmann::json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_number()) out = static_cast<int>(it->get<double>());
}

void ReadFloat(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_number()) out = it->get<float>();
}

void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

void ReadVec2(const nlohmann::json& j, const char* key, Vec2& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  auto at = [&](size_t i, float d) { return i < it->size() && (*it)[i].is_number() ? (*it)[i].get<float>() : d; };
  out = {at(0, out.x), at(1, out.y)};
}

void ReadColor(const nlohmann::json& j, const char* key, Color& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string()) {
    Color c;
    if (ParseHexColor(it->get_ref<const std::string&>(), c)) out = c;
    else log::Warn("template colour '" + it->get<std::string>() + "' is not #RRGGBB or #RRGGBBAA");
    return;
  }
  if (!it->is_array()) return;
  auto at = [&](size_t i, float d) { return i < it->size() && (*it)[i].is_number() ? (*it)[i].get<float>() : d; };
  out = {Clamp01(at(0, out.r)), Clamp01(at(1, out.g)), Clamp01(at(2, out.b)), Clamp01(at(3, 1))};
}

void WarnUnknown(std::string_view what, const char* key, const std::string& name) {
  log::Warn(std::string(what) + ": unknown " + key + " '" + name + "'");
}

}  // namespace engine::uijson
