/*
 * Casts a ray by walking the scene tree from its roots, gathering the live box colliders and
 * testing those whose layer bit is in the mask. Nothing is kept between casts: the list is rebuilt
 * and each tested box reads its transform afresh, so a move made through a Rigidbody counts in the
 * next cast. Intersect relies on a unit direction, which Raycast prepares, so that its result can
 * be compared with maxDistance.
 */
#include "engine/Physics.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(BoxCollider)
ZR_REGISTER_COMPONENT(Rigidbody)

namespace {

struct NamedLayer {
  std::string_view name;
  int layer;
};
constexpr std::array<NamedLayer, 6> kNamedLayers{
    {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"Ray", LayerMask::kRay}}};

// An inactive or dying object ends the walk there, so its children are left out even when they are
// active themselves.
void Collect(const GameObject& go, std::vector<BoxCollider*>& out) {
  if (!go.activeSelf() || go.pendingDestroy()) return;
  for (const auto& c : go.components())
    if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->enabled() && !box->pendingDestroy())
      out.push_back(box);
  for (const auto& ch : go.children()) Collect(*ch, out);
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (const auto& n : kNamedLayers)
    if (n.name == name) return n.layer;
  return -1;
}

// NameToLayer's -1 lies outside the range Bit accepts, which is how an unknown name becomes an
// empty mask. "Ray" gives 1 << 8 = 256.
uint32_t LayerMask::GetMask(std::string_view name) { return Bit(NameToLayer(name)); }

void BoxCollider::Deserialize(const nlohmann::json& fields) {
  uijson::ReadVec3(fields, "center", center);
  uijson::ReadVec3(fields, "size", size);
}

std::optional<float> BoxCollider::Intersect(Vec3 origin, Vec3 dir) const {
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  // The ray in the box's own space; the ray parameter is the same in both spaces.
  const Vec3 o = t.InverseTransformPoint(origin);
  Vec3 d = t.rotation().Inverse().Rotate(dir);
  const std::array<float, 3> sc{scale.x, scale.y, scale.z};
  std::array<float, 3> ov{o.x, o.y, o.z}, dv{d.x, d.y, d.z};
  // The absolute size keeps lo <= hi when a size is negative; the parallel test below depends on
  // that order.
  const std::array<float, 3> lo{center.x - std::fabs(size.x) / 2, center.y - std::fabs(size.y) / 2,
                                center.z - std::fabs(size.z) / 2};
  const std::array<float, 3> hi{center.x + std::fabs(size.x) / 2, center.y + std::fabs(size.y) / 2,
                                center.z + std::fabs(size.z) / 2};
  // Holds the stretch of the ray inside all slabs seen so far. Starting at 0 rejects boxes behind
  // the origin and yields 0 from inside. For a unit box at the centre and a ray from z = -5 along
  // +z, x and y pass as parallel, z gives 4.5 and 5.5, and the result is 4.5.
  float tmin = 0, tmax = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < 3; ++i) {
    if (std::fabs(sc[i]) < 1e-9f) return std::nullopt;  // a flattened box has no volume to hit
    // The direction is not normalised again, so the parameter stays a world distance: at scale 2 a
    // unit step becomes 0.5 here.
    dv[i] /= sc[i];
    if (std::fabs(dv[i]) < 1e-12f) {
      if (ov[i] < lo[i] || ov[i] > hi[i]) return std::nullopt;
      continue;
    }
    float a = (lo[i] - ov[i]) / dv[i], b = (hi[i] - ov[i]) / dv[i];
    // A negative direction component meets the hi face first.
    if (a > b) std::swap(a, b);
    tmin = std::max(tmin, a);
    tmax = std::min(tmax, b);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
  const Vec3 dir = direction.Normalized();
  // The negated comparison also turns away a NaN distance.
  if (dir.SqrLength() < 0.5f || !(maxDistance > 0)) return std::nullopt;
  std::vector<BoxCollider*> boxes;
  for (const auto& root : Engine::Get().scene().roots()) Collect(*root, boxes);
  std::optional<RaycastHit> best;
  for (BoxCollider* box : boxes) {
    if ((LayerMask::Bit(box->gameObject()->layer) & layerMask) == 0) continue;
    auto t = box->Intersect(origin, dir);
    if (!t || *t > maxDistance) continue;
    // On equal distances the box collected first stays, so a parent wins over its children.
    if (!best || *t < best->distance) best = RaycastHit{box, origin + dir * *t, *t};
  }
  return best;
}

void Rigidbody::Deserialize(const nlohmann::json& fields) { uijson::ReadBool(fields, "isKinematic", isKinematic); }

void Rigidbody::MovePosition(Vec3 world) { transform().SetPosition(world); }
void Rigidbody::MoveRotation(const Quat& world) { transform().SetRotation(world); }
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

}  // namespace engine
