#include "engine/Visuals.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"

namespace engine {

ZR_REGISTER_COMPONENT(MeshRenderer)
ZR_REGISTER_COMPONENT(TrailRenderer)
ZR_REGISTER_COMPONENT(TextMesh)

namespace {

std::shared_ptr<Asset> ParseMaterialFile(const std::filesystem::path& file, std::string_view path) {
  auto text = ReadFile(file);
  if (!text) return nullptr;
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return nullptr;
  auto m = std::make_shared<Material>();
  size_t slash = path.rfind('/');
  m->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  if (auto it = doc.find("color"); it != doc.end() && it->is_string()) ParseHexColor(it->get<std::string>(), m->color);
  return m;
}

const bool kMaterialLoader = [] {
  Resources::RegisterLoader(AssetKind::Material, ParseMaterialFile);
  return true;
}();

Color ReadColor(const nlohmann::json& j, const char* key, Color fallback) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) ParseHexColor(it->get<std::string>(), fallback);
  return fallback;
}

float ReadFloat(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

std::shared_ptr<const Material> Material::Load(std::string_view name) {
  (void)kMaterialLoader;
  return Resources::Load<Material>("Materials/" + std::string(name), AssetKind::Material);
}

void MeshRenderer::Deserialize(const nlohmann::json& fields) {
  if (auto it = fields.find("material"); it != fields.end() && it->is_string())
    material_ = Material::Load(it->get<std::string>());
}

void TrailRenderer::Deserialize(const nlohmann::json& fields) {
  time = ReadFloat(fields, "time", time);
  width = ReadFloat(fields, "width", width);
  color = ReadColor(fields, "color", color);
  if (auto it = fields.find("emitting"); it != fields.end() && it->is_boolean()) emitting = it->get<bool>();
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time;
  std::erase_if(points_, [&](const TrailPoint& p) { return now - p.born > time; });
  if (emitting) points_.push_back({transform().position(), now});
}

void TrailRenderer::Clear() {
  points_.clear();
  ++clears_;
}

void TextMesh::Deserialize(const nlohmann::json& fields) {
  if (auto it = fields.find("text"); it != fields.end() && it->is_string()) text = it->get<std::string>();
  color = ReadColor(fields, "color", color);
  characterSize = ReadFloat(fields, "characterSize", characterSize);
  if (auto it = fields.find("fontSize"); it != fields.end() && it->is_number_integer()) fontSize = it->get<int>();
}

}  // namespace engine
