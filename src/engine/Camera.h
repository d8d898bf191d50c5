#pragma once
// The city camera: a perspective (or orthographic) view along the object's forward axis, used to
// turn screen points into world points for taps and, by the renderer, world points into pixels.
//
// Screen points are pixels with the origin at the bottom left, y up (as in PointerEventData). The
// viewport is the whole screen (`Screen::width` × `Screen::height`) unless pixelWidth/pixelHeight
// are set.
//
// Template entry:
//   { "type": "Camera", "orthographic": false, "fieldOfView": 40, "orthographicSize": 20,
//     "nearClipPlane": 0.3, "farClipPlane": 1000, "background": "#7CC36B" }
// The object's transform places it; a three-quarter view looks down at 35–50 degrees of pitch.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera : public Component {
  ZR_COMPONENT(Camera)
 public:
  bool orthographic = false;
  float fieldOfView = 40;       // vertical, degrees (perspective)
  float orthographicSize = 20;  // half the view height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  int pixelWidth = 0;  // 0: the screen's
  int pixelHeight = 0;
  Color background{0.486f, 0.765f, 0.42f, 1};

  Camera();
  ~Camera() override;

  void Deserialize(const nlohmann::json& fields) override;

  int width() const;
  int height() const;
  float aspect() const { return static_cast<float>(width()) / static_cast<float>(height()); }

  // The world point `depth` units in front of the camera (along its forward axis) that shows at the
  // screen point (x, y).
  Vec3 ScreenPointToWorld(float x, float y, float depth) const;
  // Screen x, y of a world point, and its depth along the forward axis as z (negative behind).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Where a ray for the screen point starts and the unit direction it goes.
  void ScreenPointToRay(float x, float y, Vec3& origin, Vec3& direction) const;

  // The first enabled camera on an active object of the scene, or nothing. Every camera in
  // existence is known, so that the usual case, one camera in use, needs no walk of the scene.
  static Camera* main();

 private:
  // Half the view's height and width at `depth`.
  void HalfExtents(float depth, float& halfW, float& halfH) const;
};

}  // namespace engine
