#pragma once
// The city camera's tap handling: a press on a station (a collider on the "Ray" layer tagged
// "Station") opens the station window.
#include "engine/Camera.h"
#include "engine/Math.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class CameraProxy : public SingletonMonoBehavior<CameraProxy> {
  ZR_COMPONENT(CameraProxy)
 public:
  static constexpr float kPickDepth = 10;
  static constexpr float kMaxDistance = 500;

  engine::Weak<engine::Camera> m_camera;
  engine::Vec3 ctrlDownPos;

  void Awake() override;
  void OnDestroy() override;

  // Casts through the press position; a press without its event is ignored.
  void CtrlDown(const msg::CtrlDown&);
  void CtrlDrag(const msg::CtrlDrag&);
  void CtrlUp(const msg::CtrlUp&);
  // Casts from the camera through screen point `p`; true when it hit a station.
  bool ShotRay(engine::Vec3 p);

 private:
  Subscriptions subs;
};
