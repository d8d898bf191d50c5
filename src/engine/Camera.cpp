/*
 * Converts between screen pixels and world space and picks the camera in use. Both conversions
 * scale offsets from the view centre by the half extents at a depth, so they are inverses for
 * points in front of the camera. Constructors and destructors maintain a list of existing cameras,
 * which the lookup filters before it touches the scene.
 */
#include "engine/Camera.h"

#include <cmath>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Visuals.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Camera)

namespace {
// Never destroyed: the engine is a static of its own, and the cameras of the scene it tears down at
// exit unregister after every other static may be gone.
std::vector<Camera*>& Existing() {
  static auto* cameras = new std::vector<Camera*>;
  return *cameras;
}
}  // namespace

Camera::Camera() { Existing().push_back(this); }

Camera::~Camera() { std::erase(Existing(), this); }

void Camera::Deserialize(const nlohmann::json& fields) {
  uijson::ReadBool(fields, "orthographic", orthographic);
  uijson::ReadFloat(fields, "fieldOfView", fieldOfView);
  uijson::ReadFloat(fields, "orthographicSize", orthographicSize);
  uijson::ReadFloat(fields, "nearClipPlane", nearClipPlane);
  uijson::ReadFloat(fields, "farClipPlane", farClipPlane);
  uijson::ReadInt(fields, "pixelWidth", pixelWidth);
  uijson::ReadInt(fields, "pixelHeight", pixelHeight);
  uijson::ReadColor(fields, "background", background);
  // Written as negated ranges so that NaN also falls back to the default.
  if (!(fieldOfView > 1 && fieldOfView < 179)) fieldOfView = 40;
  if (!(orthographicSize > 0)) orthographicSize = 20;
}

int Camera::width() const { return pixelWidth > 0 ? pixelWidth : (Screen::width > 0 ? Screen::width : 1); }
int Camera::height() const { return pixelHeight > 0 ? pixelHeight : (Screen::height > 0 ? Screen::height : 1); }

void Camera::HalfExtents(float depth, float& halfW, float& halfH) const {
  // In perspective the half height grows with depth: at 40 degrees and depth 10 it is 10 * tan(20
  // degrees), about 3.64. Orthographic views ignore depth.
  halfH = orthographic ? orthographicSize : depth * std::tan(fieldOfView * kDeg2Rad * 0.5f);
  halfW = halfH * aspect();
}

Vec3 Camera::ScreenPointToWorld(float x, float y, float depth) const {
  const Transform& t = transform();
  const Quat r = t.rotation();
  float halfW, halfH;
  HalfExtents(depth, halfW, halfH);
  // Maps pixels to -1..1 across the view: x = 600 on a width of 800 gives 0.5, halfway from centre
  // to the right edge.
  const float nx = 2.0f * x / static_cast<float>(width()) - 1.0f;
  const float ny = 2.0f * y / static_cast<float>(height()) - 1.0f;
  return t.position() + r.Rotate({0, 0, 1}) * depth + r.Rotate({1, 0, 0}) * (nx * halfW) +
         r.Rotate({0, 1, 0}) * (ny * halfH);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 local = t.rotation().Inverse().Rotate(world - t.position());
  const float depth = local.z;
  float halfW, halfH;
  // A depth near zero is replaced to avoid dividing by zero. Negative depths pass through, so in
  // perspective a point behind the camera comes out mirrored and callers must check z.
  HalfExtents(std::fabs(depth) > 1e-6f ? depth : 1e-6f, halfW, halfH);
  const float nx = local.x / halfW, ny = local.y / halfH;
  return {(nx + 1.0f) * 0.5f * static_cast<float>(width()), (ny + 1.0f) * 0.5f * static_cast<float>(height()), depth};
}

void Camera::ScreenPointToRay(float x, float y, Vec3& origin, Vec3& direction) const {
  if (orthographic) {
    // Orthographic rays are parallel, so the screen point moves the origin; in perspective all
    // start at the camera and the point sets the direction.
    origin = ScreenPointToWorld(x, y, 0);
    direction = transform().rotation().Rotate({0, 0, 1});
  } else {
    origin = transform().position();
    direction = (ScreenPointToWorld(x, y, 1) - origin).Normalized();
  }
}

Camera* Camera::main() {
  Camera* inUse = nullptr;
  int count = 0;
  for (Camera* c : Existing())
    if (c->enabled() && !c->pendingDestroy() && c->gameObject()->activeInHierarchy()) {
      inUse = c;
      ++count;
    }
  if (count == 0) return nullptr;
  if (count == 1) {
    // Only one that could be found: it is the one when its object is in the scene.
    const GameObject* root = inUse->gameObject()->root();
    for (const auto& r : Engine::Get().scene().roots())
      if (r.get() == root) return inUse;
    return nullptr;
  }
  // With several candidates the order of the scene's roots decides, not the order in which cameras
  // were made.
  for (const auto& root : Engine::Get().scene().roots()) {
    std::vector<Camera*> found;
    root->GetComponentsInChildren(found, false);
    for (Camera* c : found)
      if (c->enabled() && !c->pendingDestroy()) return c;
  }
  return nullptr;
}

}  // namespace engine
