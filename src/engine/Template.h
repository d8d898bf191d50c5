#pragma once
// JSON templates: trees of scene objects with their components.
//
//   { "name": "Coin", "active": true, "tag": "Untagged", "layer": 0,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "TextMesh", "text": "+1" } ],
//     "children": [ { ... } ],
//     "template": "Prefab/Other" }          // optional: this node is an instance of another template
//
// A scene template holds its root objects in "roots": [ ... ].
// Instantiating builds the tree with Awake deferred until the whole tree exists. Values of the
// wrong type are ignored; trees nested deeper than 100 levels (or a template including itself)
// are refused with an error.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Resources.h"

namespace engine {

class GameObject;

class Template : public Asset {
 public:
  // Loads (cached) the template at `path`. Nothing when missing; a file that is not valid JSON logs
  // "template <path>: <parse error>" and yields nothing.
  static std::shared_ptr<const Template> Load(std::string_view path);
  // Parses a template from text (tests, tools). Logs and yields nothing on a parse error.
  static std::shared_ptr<const Template> FromText(std::string_view text, std::string_view name = "<text>");

  // Builds the tree under `parent` (nullptr: a root object). Returns the new root.
  GameObject* Instantiate(GameObject* parent = nullptr) const;
  // For scene templates: instantiates every entry of "roots"; returns how many.
  int InstantiateRoots() const;
  const nlohmann::json& Json() const { return *doc_; }

  // Builds one node of a document (shared so that copies of the objects can find it again).
  static GameObject* BuildNode(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                               GameObject* parent, std::string_view sourceName);

 private:
  static GameObject* BuildInactive(const std::shared_ptr<const nlohmann::json>& doc, const nlohmann::json& node,
                                   GameObject* parent, std::string_view sourceName, int depth, bool& active);
  std::shared_ptr<const nlohmann::json> doc_;
};

// Reads a Vec3 from a JSON array [x, y, z] (missing entries keep `fallback`'s).
struct Vec3;
Vec3 JsonVec3(const nlohmann::json& j, const Vec3& fallback);

}  // namespace engine
