/*
 * Fills the mesh, trail and text components from template JSON, ages the points of a trail once
 * per frame, and loads materials by name. A material request goes through Resources, which uses
 * the parser registered here for that asset kind during static initialisation.
 */
#include "engine/Visuals.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(MeshRenderer)
ZR_REGISTER_COMPONENT(TrailRenderer)
ZR_REGISTER_COMPONENT(TextMesh)

namespace {

// Parsing runs with exceptions turned off, so malformed JSON comes back as a discarded document
// and yields null instead of throwing. A missing or non-text colour keeps the white default.
std::shared_ptr<Asset> ParseMaterialFile(const std::filesystem::path& file, std::string_view path) {
  auto text = ReadFile(file);
  if (!text) return nullptr;
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return nullptr;
  auto m = std::make_shared<Material>();
  // Keeps only what follows the last slash: "Materials/Race_1" becomes "Race_1", and a path
  // without a slash is used whole.
  size_t slash = path.rfind('/');
  m->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  if (auto it = doc.find("color"); it != doc.end() && it->is_string()) ParseHexColor(it->get<std::string>(), m->color);
  return m;
}

const bool kMaterialLoader = [] {
  Resources::RegisterLoader(AssetKind::Material, ParseMaterialFile);
  return true;
}();

}  // namespace

std::shared_ptr<const Material> Material::Load(std::string_view name) {
  (void)kMaterialLoader;
  return Resources::Load<Material>("Materials/" + std::string(name), AssetKind::Material);
}

// Assigns the field directly, so a material set by the template does not raise changeCount().
void MeshRenderer::Deserialize(const nlohmann::json& fields) {
  std::string material;
  uijson::ReadString(fields, "material", material);
  if (!material.empty()) material_ = Material::Load(material);
}

void TrailRenderer::Deserialize(const nlohmann::json& fields) {
  uijson::ReadFloat(fields, "time", time);
  uijson::ReadFloat(fields, "width", width);
  uijson::ReadColor(fields, "color", color);
  uijson::ReadBool(fields, "emitting", emitting);
}

// Old points go before the new one is added, and they keep expiring while emitting is off. With a
// time of 0.5, a point born at 2.0 is still kept at 2.5 and dropped at 2.6.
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
  uijson::ReadString(fields, "text", text);
  uijson::ReadColor(fields, "color", color);
  uijson::ReadFloat(fields, "characterSize", characterSize);
  uijson::ReadInt(fields, "fontSize", fontSize);
}

}  // namespace engine
