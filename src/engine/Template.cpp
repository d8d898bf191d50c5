/*
 * Turns JSON documents into trees of game objects. FromText parses a document and Load fetches one
 * through the resource cache; BuildNode then has BuildInactive create the tree recursively, with
 * nested templates loaded on the way, and activates its root last. The parsed document is shared
 * with the objects and components built from it, which are given the address of their own JSON
 * entry, so it must not change after parsing.
 */
#include "engine/Template.h"

#include "engine/ComponentRegistry.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/UIJson.h"

namespace engine {

// Each component falls back by itself: [1, "x"] with a fallback of (0, 5, 9) gives (1, 5, 9).
Vec3 JsonVec3(const nlohmann::json& j, const Vec3& fallback) {
  Vec3 v = fallback;
  if (!j.is_array()) return v;
  auto at = [&](size_t i, float d) { return i < j.size() && j[i].is_number() ? j[i].get<float>() : d; };
  return {at(0, v.x), at(1, v.y), at(2, v.z)};
}

namespace {

// FromText hands out a const template while the loader's signature wants a mutable Asset, hence
// the cast.
std::shared_ptr<Asset> ParseTemplateFile(const std::filesystem::path& file, std::string_view path) {
  auto text = ReadFile(file);
  if (!text) return nullptr;
  auto t = Template::FromText(*text, path);
  return t ? std::const_pointer_cast<Template>(t) : nullptr;
}

// Registration happens as a side effect of initializing this constant, before Load asks Resources
// for a template.
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader(AssetKind::Template, ParseTemplateFile);
  return true;
}();

// Readers that never throw on a value of the wrong type: the fallback stands in.
bool ReadBool(const nlohmann::json& node, const char* key, bool fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The text stays in the template's document.
std::string_view ReadString(const nlohmann::json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
}

// For a node that instantiates another template this runs twice on the same object, first with the
// inner root and then with the outer node, so the outer node's values win.
void ApplyNode(GameObject* go, const nlohmann::json& node, std::string_view sourceName) {
  const auto name = node.find("name");
  if (name != node.end() && name->is_string()) go->name = name->get<std::string>();
  const uijson::FieldContext names(sourceName, go->name, "");  // the name stays as it is from here on
  if (name != node.end() && !name->is_string()) uijson::ReadString(node, "name", go->name);  // reports it
  uijson::ReadString(node, "tag", go->tag);
  uijson::ReadInt(node, "layer", go->layer);
  auto& t = go->transform();
  uijson::ReadVec3(node, "position", t.localPosition);
  uijson::ReadVec3(node, "rotation", t.localEulerAngles);
  uijson::ReadVec3(node, "scale", t.localScale);
}

// Records why a text is not JSON, without exceptions.
struct ErrorOnlySax : nlohmann::json_sax<nlohmann::json> {
  std::string error = "invalid JSON";
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // Returning false stops the parser at the first error, whose message replaces the default text.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error = ex.what();
    return false;
  }
};

// Deeper trees (or a template that includes itself) are refused rather than overflowing the stack.
constexpr int kMaxDepth = 100;

}  // namespace

std::shared_ptr<const Template> Template::FromText(std::string_view text, std::string_view name) {
  (void)kLoaderRegistered;
  auto parsed = ParseJson(text);
  if (parsed.is_discarded()) {
    // ParseJson only tells that it failed, so the text is parsed a second time to learn why. The
    // last two arguments require the whole text to be consumed and disallow comments.
    ErrorOnlySax sax;
    nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true, false);
    log::Error("template " + std::string(name) + ": " + sax.error);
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

// The root is switched on only after its whole subtree stands, so an Awake can find any
// descendant. A node with "active": false is returned still inactive.
GameObject* Template::BuildNode(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                GameObject* parent, std::string_view sourceName) {
  bool active = true;
  GameObject* go = BuildInactive(doc, node, parent, sourceName, 0, active);
  if (go && active) go->SetActive(true);
  return go;
}

// Builds the node and its subtree, leaving the node itself inactive so that no Awake runs before
// the caller has the whole tree; `active` receives the node's own active flag.
GameObject* Template::BuildInactive(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                    GameObject* parent, std::string_view sourceName, int depth, bool& active) {
  if (!node.is_object()) {
    log::Error("template " + std::string(sourceName) + ": an object entry is not a JSON object");
    return nullptr;
  }
  // The root has depth 0, and both children and nested templates add one, so depth 101 is the
  // first refused. That bound also ends a template that includes itself.
  if (depth > kMaxDepth) {
    log::Error("template " + std::string(sourceName) + ": objects nested deeper than " + std::to_string(kMaxDepth) +
               " levels");
    return nullptr;
  }
  GameObject* go = nullptr;
  if (std::string_view nested = ReadString(node, "template"); !nested.empty()) {
    auto inner = Load(nested);
    if (!inner) {
      log::Error("template " + std::string(sourceName) + ": nested template not found: " + std::string(nested));
      return nullptr;
    }
    bool innerActive = true;
    // The inner document and path are passed down, so sources and log messages refer to the
    // template that really holds the entry. A nested template that fails makes this node fail too.
    go = BuildInactive(inner->doc_, *inner->doc_, parent, inner->path, depth + 1, innerActive);
    if (!go) return nullptr;
    // The outer node's flag wins when present; otherwise the inner root's stands. An inner
    // "active": false with no outer flag stays inactive.
    active = ReadBool(node, "active", innerActive);
  } else {
    go = GameObject::Create("GameObject", parent);
    // Must come before components are added, or they would wake while the tree is incomplete.
    go->SetActive(false);
    go->SetSource(doc, &node);
    active = ReadBool(node, "active", true);
  }
  ApplyNode(go, node, sourceName);
  // On an instance of another template, these components and the children below are added to those
  // the inner template already built.
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& entry : *it) {
      // An entry that is not an object, or has no "type" string, is looked up under an empty type
      // name; an unknown type is skipped and the rest of the node still builds.
      const std::string_view type = entry.is_object() ? ReadString(entry, "type") : std::string_view();
      auto c = ComponentRegistry::Create(type);
      if (!c) {
        log::Warn("template " + std::string(sourceName) + ": unknown component type '" + std::string(type) + "'");
        continue;
      }
      {
        uijson::FieldContext names(sourceName, go->name, type);
        c->Deserialize(entry);
      }
      c->SetSource(doc, &entry);
      // The enabled flag is settled before the component joins its object.
      if (auto en = entry.find("enabled"); en != entry.end() && en->is_boolean()) c->SetEnabled(en->get<bool>());
      go->AddComponent(std::move(c));
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& ch : *it) {
      bool childActive = true;
      // A child that fails is left out, and its parent and siblings remain.
      GameObject* child = BuildInactive(doc, ch, go, sourceName, depth + 1, childActive);
      if (child && childActive) child->SetActive(true);  // its parent is still inactive: no Awake yet
    }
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
    // A document without a "roots" array is itself the single root, so the count is 1 or 0.
    return Instantiate(nullptr) ? 1 : 0;
  }
  int n = 0;
  for (const auto& node : *it)
    if (BuildNode(doc_, node, nullptr, path)) ++n;
  return n;
}

}  // namespace engine
