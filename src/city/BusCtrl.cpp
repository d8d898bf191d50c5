/*
 * Drives one city's bus from messages and draws its upgrade arrow. A bus move only records a
 * distance along the path, and the next Update places the bus there, so several moves in one frame
 * cost one placement. The move and spawn subscriptions last from OnEnable to OnDisable, while the
 * arrow's lasts until OnDestroy. Place remembers the transforms it left behind and skips sampling
 * the path when nothing has changed since.
 */
#include "city/BusCtrl.h"

#include <bit>
#include <cstdint>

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
    // Only every third point is checked, the last flagged one wins, and the stop is then turned
    // into a 0..1 fraction.
    for (size_t i = 0; i < flags.size() && i < points.size(); i += 3)
      if (flags[i]) stop = points[i];
    stationTime = path->GetClosestTimeOnPath(stop);
  }
  subs.Listen<msg::CheckStationCanUp>(this, &BusCtrl::CheckStationCanUp);
}

void BusCtrl::OnEnable() {
  // Enabling again with the subscriptions still held must not add a second set, or each move would
  // be handled twice.
  if (!shownSubs_.empty()) return;
  shownSubs_.Listen<msg::BusMove>(this, &BusCtrl::BusMove);
  shownSubs_.Listen<msg::BusSpawnPeople>(this, &BusCtrl::BusSpawnPeople);
}

void BusCtrl::OnDisable() {
  Update();  // a hidden city's bus waits where its last move sent it
  shownSubs_.Clear();
}

void BusCtrl::Update() {
  if (!movePending_) return;
  movePending_ = false;
  Place(pendingDistance_);
}

void BusCtrl::OnDestroy() {
  shownSubs_.Clear();
  subs.Clear();
}

// The timer starts at the stop, so the fraction is shifted by s and wraps at the path's end. With
// s = 0.3, f = 0.5 gives 0.8, f = 0.9 gives 0.2, and a negative f holds the bus at 0.3.
float BusCtrl::PathFraction(float f, float s) {
  if (f > 1 - s) return f - (1 - s);
  if (f <= 0) return s;
  return f + s;
}

// Made from the pool's prefab on first need; null while the pool or the prefab is missing, and the
// next move tries again.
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
  movePending_ = true;
  pendingDistance_ = PathFraction(m.progress, stationTime) * path->length();
}

void BusCtrl::Place(float d) {
  engine::GameObject* b = bus.Get();
  if (!b || !path) return;
  if (placed_.StillAt(b->transform(), d)) return;  // waiting at the stop: placed there already
  const auto at = path->SampleAtDistance(d, engine::EndOfPathInstruction::Stop, true, &pathHint_);
  b->transform().SetPosition(at.point);
  b->transform().SetRotation(engine::Quat::LookRotation(at.direction, engine::Vec3::Up()));
  placed_.Remember(b->transform(), d);
}

namespace {
// Compares bits, not values: 0 and -0 count as a change, and a NaN equals itself when its bits
// match.
bool SameBits(engine::Vec3 a, engine::Vec3 b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

// The stored pointers are only compared, never followed, so a parent that has since gone does no
// harm here.
bool BusCtrl::Placement::StillAt(const engine::Transform& t, float d) const {
  if (!known || std::bit_cast<uint32_t>(d) != std::bit_cast<uint32_t>(distance) || bus != &t) return false;
  if (!SameBits(t.localPosition, position) || !SameBits(t.localEulerAngles, angles)) return false;
  size_t k = 0;
  for (const engine::Transform* p = t.parent(); p; p = p->parent(), ++k) {
    if (k >= parents.size()) return false;
    const Parent& was = parents[k];
    if (was.t != p || !SameBits(p->localPosition, was.position) || !SameBits(p->localEulerAngles, was.angles) ||
        !SameBits(p->localScale, was.scale))
      return false;
  }
  // The walk may end early when the bus now has fewer parents than before, which also counts as a
  // change.
  return k == parents.size();
}

void BusCtrl::Placement::Remember(const engine::Transform& t, float d) {
  known = true;
  distance = d;
  bus = &t;
  position = t.localPosition;
  angles = t.localEulerAngles;
  parents.clear();
  for (const engine::Transform* p = t.parent(); p; p = p->parent())
    parents.push_back({p, p->localPosition, p->localEulerAngles, p->localScale});
}

void BusCtrl::BusSpawnPeople(const msg::BusSpawnPeople&) {
  if (engine::GameObject* b = bus.Get(); b && gameObject()->activeInHierarchy())
    if (auto* a = b->GetComponent<engine::Animator>()) a->Restart();
}

void BusCtrl::CheckStationCanUp(const msg::CheckStationCanUp& m) {
  if (engine::GameObject* b = upButton.Get()) b->SetActive(m.count > 0);
}
