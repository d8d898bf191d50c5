#include "engine/Template.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

Vec3 JsonVec3(const nlohmann::json& j, const Vec3& fallback) {
  Vec3 v = fallback;
  if (!j.is_array()) return v;
  auto at = [&](size_t i, float d) { return i < j.size() && j[i].is_number() ? j[i].get<float>() : d; };
  return {at(0, v.x), at(1, v.y), at(2, v.z)};
}

namespace {

std::shared_ptr<Asset> ParseTemplateFile(const std::filesystem::path& file, std::string_view path) {
  auto text = ReadFile(file);
  if (!text) return nullptr;
  auto t = Template::FromText(*text, path);
  return t ? std::const_pointer_cast<Template>(t) : nullptr;
}

const bool kLoaderRegistered = [] {
  Resources::RegisterLoader(AssetKind::Template, ParseTemplateFile);
  return true;
}();

void ApplyNode(GameObject* go, const nlohmann::json& node) {
  if (auto it = node.find("name"); it != node.end() && it->is_string()) go->name = it->get<std::string>();
  if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->tag = it->get<std::string>();
  if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) go->layer = it->get<int>();
  auto& t = go->transform();
  if (auto it = node.find("position"); it != node.end()) t.localPosition = JsonVec3(*it, t.localPosition);
  if (auto it = node.find("rotation"); it != node.end()) t.localEulerAngles = JsonVec3(*it, t.localEulerAngles);
  if (auto it = node.find("scale"); it != node.end()) t.localScale = JsonVec3(*it, t.localScale);
}

}  // namespace

std::shared_ptr<const Template> Template::FromText(std::string_view text, std::string_view name) {
  (void)kLoaderRegistered;
  auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) {
    // Parse again with exceptions only to describe the error.
    std::string why = "invalid JSON";
    try {
      auto again = nlohmann::json::parse(text.begin(), text.end());
      (void)again;
    } catch (const nlohmann::json::parse_error& e) {
      why = e.what();
    }
    log::Error("template " + std::string(name) + ": " + why);
    return nullptr;
  }
  if (!parsed.is_object()) {
    log::Error("template " + std::string(name) + ": the document is not a JSON object");
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  t->doc_ = std::make_shared<const nlohmann::json>(std::move(parsed));
  t->path = std::string(name);
  return t;
}

std::shared_ptr<const Template> Template::Load(std::string_view path) {
  (void)kLoaderRegistered;
  return Resources::Load<Template>(path, AssetKind::Template);
}

GameObject* Template::BuildNode(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                GameObject* parent, std::string_view sourceName) {
  if (!node.is_object()) {
    log::Error("template " + std::string(sourceName) + ": an object entry is not a JSON object");
    return nullptr;
  }
  bool active = node.value("active", true);
  GameObject* go = nullptr;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    auto inner = Load(it->get<std::string>());
    if (!inner) {
      log::Error("template " + std::string(sourceName) + ": nested template not found: " + it->get<std::string>());
      return nullptr;
    }
    go = BuildNode(inner->doc_, *inner->doc_, parent, inner->path);
    if (!go) return nullptr;
    go->SetActive(false);
    active = node.value("active", inner->doc_->value("active", true));
  } else {
    go = GameObject::Create("GameObject", parent);
    go->SetActive(false);  // Awake waits until the subtree is complete
    go->SetSource(doc, &node);
  }
  ApplyNode(go, node);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& entry : *it) {
      std::string type = entry.is_object() ? entry.value("type", std::string()) : std::string();
      auto c = ComponentRegistry::Create(type);
      if (!c) {
        log::Warn("template " + std::string(sourceName) + ": unknown component type '" + type + "'");
        continue;
      }
      c->Deserialize(entry);
      c->SetSource(doc, &entry);
      if (entry.contains("enabled") && entry["enabled"].is_boolean()) c->SetEnabled(entry["enabled"].get<bool>());
      go->AddComponent(std::move(c));
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& ch : *it) BuildNode(doc, ch, go, sourceName);
  if (active) go->SetActive(true);
  return go;
}

GameObject* Template::Instantiate(GameObject* parent) const {
  if (!doc_) return nullptr;
  // Build inactive under a holder so that Awake runs once the whole tree exists.
  GameObject* go = BuildNode(doc_, *doc_, parent, path);
  return go;
}

int Template::InstantiateRoots() const {
  if (!doc_) return 0;
  auto it = doc_->find("roots");
  if (it == doc_->end() || !it->is_array()) {
    return Instantiate(nullptr) ? 1 : 0;
  }
  int n = 0;
  for (const auto& node : *it)
    if (BuildNode(doc_, node, nullptr, path)) ++n;
  return n;
}

}  // namespace engine
