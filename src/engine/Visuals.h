#pragma once
// What a 3D scene object looks like, as far as game code changes it: its material, a trail behind it
// and a line of world-space text. The renderer reads these; headless runs only keep the state.
//
// Material asset ("Materials/<name>.json"):   { "color": "#RRGGBB" }   (optionally "#RRGGBBAA")
// Template entries:
//   { "type": "MeshRenderer", "material": "Race_1" }      // the material slot the game swaps
//   { "type": "TrailRenderer", "time": 0.4, "width": 0.3, "color": "#FFFFFF", "emitting": true }
//   { "type": "TextMesh", "text": "+0", "color": "#FFD700", "characterSize": 0.2, "fontSize": 48 }
// The geometry of an object is described separately (a "Shape" entry; see assets/Prefab/README.md).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace engine {

struct Material : Asset {
  std::string name;  // the file name without folder
  Color color = Color::White();
  // Materials/<name>; nothing (no log) when missing or not a material document.
  static std::shared_ptr<const Material> Load(std::string_view name);
};

class MeshRenderer : public Component {
  ZR_COMPONENT(MeshRenderer)
 public:
  void Deserialize(const nlohmann::json& fields) override;

  const std::shared_ptr<const Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<const Material> m) {
    material_ = std::move(m);
    ++changes_;
  }
  // The name of the current material ("" without one).
  std::string materialName() const { return material_ ? material_->name : std::string(); }
  // How many times the material was assigned (tests check that unchanged assignments are skipped).
  int changeCount() const { return changes_; }

 private:
  std::shared_ptr<const Material> material_;
  int changes_ = 0;
};

class TrailRenderer : public Component {
  ZR_COMPONENT(TrailRenderer)
 public:
  float time = 0.4f;  // seconds a trail point lives
  float width = 0.3f;
  Color color = Color::White();
  bool emitting = true;

  struct TrailPoint {
    Vec3 position;
    double born;
  };

  void Deserialize(const nlohmann::json& fields) override;
  void LateUpdate() override;
  // Drops every point: the trail starts again from where the object is.
  void Clear();
  const std::vector<TrailPoint>& points() const { return points_; }
  int clearCount() const { return clears_; }

 private:
  std::vector<TrailPoint> points_;
  int clears_ = 0;
};

class TextMesh : public Component {
  ZR_COMPONENT(TextMesh)
 public:
  std::string text;
  Color color = Color::White();
  float characterSize = 0.2f;
  int fontSize = 48;

  void Deserialize(const nlohmann::json& fields) override;
};

}  // namespace engine
