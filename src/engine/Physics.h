#pragma once
// Ray casts against box colliders, and the kinematic body that moving figures are placed through.
//
// Layers are numbered 0…31 as on the scene objects (`GameObject::layer`); a layer mask has bit n set
// for layer n. The named layers are fixed here so that templates and code agree:
//   0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "Ray" (what a tap on the
//   city may hit, e.g. station colliders).
//
// Template entries:
//   { "type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1] }   // local to the object
//   { "type": "Rigidbody", "isKinematic": true }
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class LayerMask {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static constexpr int kRay = 8;
  static constexpr uint32_t kAll = 0xFFFFFFFFu;

  // -1 for a name that is not one of the named layers.
  static int NameToLayer(std::string_view name);
  // The mask of one named layer; 0 for an unknown name.
  static uint32_t GetMask(std::string_view name);
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

// An oriented box: centre and size in the object's local space, turned and scaled with it.
class BoxCollider : public Component {
  ZR_COMPONENT(BoxCollider)
 public:
  BoxCollider() { SkipFrameCallbacks(); }
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  void Deserialize(const nlohmann::json& fields) override;
  // Distance along the unit direction `dir` from `origin` to where the ray enters the box (0 when it
  // starts inside), or nothing when it misses.
  std::optional<float> Intersect(Vec3 origin, Vec3 dir) const;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vec3 point;
  float distance = 0;
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

class Physics {
 public:
  // The nearest enabled collider on an active object whose layer is in `layerMask` that the ray from
  // `origin` along `direction` meets within `maxDistance`. A zero direction or a distance that is not
  // positive hits nothing.
  static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask = LayerMask::kAll);
};

// A kinematic body: it is moved, not simulated. MovePosition and MoveRotation place its object in
// world space at once (there is no physics step that would interpolate).
class Rigidbody : public Component {
  ZR_COMPONENT(Rigidbody)
 public:
  bool isKinematic = true;

  void Deserialize(const nlohmann::json& fields) override;
  void MovePosition(Vec3 world);
  void MoveRotation(const Quat& world);
  Vec3 position() const;
  Quat rotation() const;
};

}  // namespace engine
