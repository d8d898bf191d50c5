#include "city/CameraProxy.h"

#include <any>

#include "economy/StationMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Physics.h"
#include "engine/ui/PointerEvents.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"

ZR_REGISTER_COMPONENT(CameraProxy)

namespace {

// The screen position a press message carries, whatever form the sender chose.
bool PressPosition(const MsgArgs& args, engine::Vec2& out) {
  if (args.empty()) return false;
  const MsgValue& v = args[0];
  if (const auto* vec = std::get_if<engine::Vec3>(&v)) {
    out = {vec->x, vec->y};
    return true;
  }
  const auto* a = std::get_if<std::any>(&v);
  if (!a) return false;
  if (auto* p = std::any_cast<engine::PointerEventData*>(a); p && *p) {
    out = (*p)->position;
    return true;
  }
  if (auto* p = std::any_cast<const engine::PointerEventData*>(a); p && *p) {
    out = (*p)->position;
    return true;
  }
  if (auto* e = std::any_cast<engine::PointerEventData>(a)) {
    out = e->position;
    return true;
  }
  if (auto* p = std::any_cast<engine::Vec2>(a)) {
    out = *p;
    return true;
  }
  return false;
}

}  // namespace

void CameraProxy::Awake() {
  SingletonMonoBehavior<CameraProxy>::Awake();
  if (Instance() != this) return;
  m_camera.Reset(GetComponent<engine::Camera>());
  Send::RegisterMsg(SendType::CtrlDown, BroadcastCallBack(this, &CameraProxy::CtrlDown));
  Send::RegisterMsg(SendType::CtrlDrag, BroadcastCallBack(this, &CameraProxy::CtrlDrag));
  Send::RegisterMsg(SendType::CtrlUp, BroadcastCallBack(this, &CameraProxy::CtrlUp));
}

void CameraProxy::OnDestroy() {
  if (_Instance.Get() != this) return;
  Send::UnregisterMsg(SendType::CtrlDown, BroadcastCallBack(this, &CameraProxy::CtrlDown));
  Send::UnregisterMsg(SendType::CtrlDrag, BroadcastCallBack(this, &CameraProxy::CtrlDrag));
  Send::UnregisterMsg(SendType::CtrlUp, BroadcastCallBack(this, &CameraProxy::CtrlUp));
  _Instance.Reset();
}

void CameraProxy::CtrlDown(const MsgArgs& args) {
  engine::Vec2 p;
  if (!PressPosition(args, p)) return;
  ctrlDownPos = {p.x, p.y, 0};
  ShotRay(ctrlDownPos);
}

void CameraProxy::CtrlDrag(const MsgArgs&) {}
void CameraProxy::CtrlUp(const MsgArgs&) {}

bool CameraProxy::ShotRay(engine::Vec3 p) {
  const engine::Camera* cam = m_camera.Get();
  if (!cam) return false;
  const engine::Vec3 world = cam->ScreenPointToWorld(p.x, p.y, kPickDepth);
  const engine::Vec3 origin = cam->transform().position();
  auto hit = engine::Physics::Raycast(origin, world - origin, kMaxDistance, engine::LayerMask::GetMask("Ray"));
  if (!hit || !hit->gameObject() || !hit->gameObject()->CompareTag("Station")) return false;
  StationMgr::Instance().ShowStationTip(false);
  WindowMgr::Instance().OpenWindow("StationWindow");
  return true;
}
