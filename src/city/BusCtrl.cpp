#include "city/BusCtrl.h"

#include "engine/ComponentRegistry.h"
#include "engine/Path.h"
#include "engine/ui/Animator.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(BusCtrl)

void BusCtrl::Awake() {
  if (engine::GameObject* p = gameObject()->Find("path"))
    if (auto* pc = p->GetComponent<engine::PathCreator>(); pc && !pc->path().empty()) path = pc->sharedPath();
  if (engine::GameObject* b = gameObject()->Find("UpButton")) {
    upButton.Reset(b);
    b->SetActive(false);
  }
  if (path) {
    engine::Vec3 stop;
    const auto& flags = path->finalStation();
    const auto& points = path->bezierPoints();
    for (size_t i = 0; i < flags.size() && i < points.size(); i += 3)
      if (flags[i]) stop = points[i];
    stationTime = path->GetClosestTimeOnPath(stop);
  }
  subs.Listen<msg::BusMove>(this, &BusCtrl::BusMove);
  subs.Listen<msg::BusSpawnPeople>(this, &BusCtrl::BusSpawnPeople);
  subs.Listen<msg::CheckStationCanUp>(this, &BusCtrl::CheckStationCanUp);
}

void BusCtrl::OnDestroy() { subs.Clear(); }

float BusCtrl::PathFraction(float f, float s) {
  if (f > 1 - s) return f - (1 - s);
  if (f <= 0) return s;
  return f + s;
}

engine::GameObject* BusCtrl::Bus() {
  if (engine::GameObject* b = bus.Get()) return b;
  ObjectPool* pool = ObjectPool::Instance.Get();
  auto tpl = pool ? pool->GetPrefab("bus") : nullptr;
  engine::GameObject* b = tpl ? tpl->Instantiate(gameObject()) : nullptr;
  if (!b) return nullptr;
  b->name = "bus";
  bus.Reset(b);
  return b;
}

void BusCtrl::BusMove(const msg::BusMove& m) {
  // Only the shown city's bus drives; the others wait where they stopped.
  if (!path || !gameObject()->activeInHierarchy()) return;
  engine::GameObject* b = Bus();
  if (!b) return;
  const float d = PathFraction(m.progress, stationTime) * path->length();
  const auto at = path->SampleAtDistance(d, engine::EndOfPathInstruction::Stop, true, &pathHint_);
  b->transform().SetPosition(at.point);
  b->transform().SetRotation(engine::Quat::LookRotation(at.direction, engine::Vec3::Up()));
}

void BusCtrl::BusSpawnPeople(const msg::BusSpawnPeople&) {
  if (engine::GameObject* b = bus.Get(); b && gameObject()->activeInHierarchy())
    if (auto* a = b->GetComponent<engine::Animator>()) a->Restart();
}

void BusCtrl::CheckStationCanUp(const msg::CheckStationCanUp& m) {
  if (engine::GameObject* b = upButton.Get()) b->SetActive(m.count > 0);
}
