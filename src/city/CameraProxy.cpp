/*
 * Turns a press on the screen into opening the station window. CtrlDown keeps the press position
 * and passes it to ShotRay, which casts from the camera and acts only on a hit tagged as a
 * station. Drags and releases are received but do nothing.
 */
#include "city/CameraProxy.h"

#include "economy/StationMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Physics.h"
#include "engine/ui/PointerEvents.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"

ZR_REGISTER_COMPONENT(CameraProxy)

void CameraProxy::Awake() {
  SingletonMonoBehavior<CameraProxy>::Awake();
  // A second instance takes no subscriptions, and OnDestroy likewise leaves the shared instance
  // alone unless it is this one.
  if (Instance() != this) return;
  m_camera.Reset(GetComponent<engine::Camera>());
  subs.Listen<msg::CtrlDown>(this, &CameraProxy::CtrlDown);
  subs.Listen<msg::CtrlDrag>(this, &CameraProxy::CtrlDrag);
  subs.Listen<msg::CtrlUp>(this, &CameraProxy::CtrlUp);
}

void CameraProxy::OnDestroy() {
  if (_Instance.Get() != this) return;
  subs.Clear();
  _Instance.Reset();
}

void CameraProxy::CtrlDown(const msg::CtrlDown& m) {
  if (!m.event) return;
  ctrlDownPos = {m.event->position.x, m.event->position.y, 0};
  ShotRay(ctrlDownPos);
}

void CameraProxy::CtrlDrag(const msg::CtrlDrag&) {}
void CameraProxy::CtrlUp(const msg::CtrlUp&) {}

bool CameraProxy::ShotRay(engine::Vec3 p) {
  const engine::Camera* cam = m_camera.Get();
  if (!cam) return false;
  // The point at kPickDepth only gives the ray its direction; how far it reaches is set by
  // kMaxDistance.
  const engine::Vec3 world = cam->ScreenPointToWorld(p.x, p.y, kPickDepth);
  const engine::Vec3 origin = cam->transform().position();
  auto hit = engine::Physics::Raycast(origin, world - origin, kMaxDistance, engine::LayerMask::GetMask("Ray"));
  if (!hit || !hit->gameObject() || !hit->gameObject()->CompareTag("Station")) return false;
  StationMgr::Instance().ShowStationTip(false);
  WindowMgr::Instance().OpenWindow("StationWindow");
  return true;
}
