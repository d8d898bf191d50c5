/*
 * Shows a car on a pooled object: place, seat cubes, trails and gold material. The constructor
 * finds the child objects, and the later calls do nothing for a child that was not found. It also
 * keeps the model's own material, which ShowGold swaps out and Hide puts back before the object
 * returns to the pool, so that its next user starts from the plain look.
 */
#include "city/PointProxy.h"

#include "city/TurnMemo.h"
#include "framework/ObjectPool.h"

namespace {

std::shared_ptr<const engine::Material> PooledMaterial(const std::string& name) {
  if (ObjectPool* pool = ObjectPool::Instance.Get())
    return std::dynamic_pointer_cast<const engine::Material>(pool->GetMaterial(name));
  return engine::Material::Load(name);
}

void SetMaterial(engine::MeshRenderer* r, const std::shared_ptr<const engine::Material>& m) {
  // Setting the material is skipped when the renderer already has it, so callers may repeat a
  // state freely.
  if (r && r->sharedMaterial() != m) r->SetSharedMaterial(m);
}

}  // namespace

PointProxy::PointProxy(engine::GameObject* object, int idx, bool showGold) : index(idx), go(object) {
  if (!object) return;
  m_anim.Reset(object->GetComponent<engine::Animator>());
  if (auto* t = object->Find("Trail")) trail.Reset(t);
  if (auto* t = object->Find("Trail_Gold")) goldTrail.Reset(t);
  if (auto* c = object->Find("ColorCube")) colorCube.Reset(c);
  if (auto* m = object->Find("model")) mesh.Reset(m->GetComponent<engine::MeshRenderer>());
  object->SetActive(true);
  if (auto* t = trail.Get()) t->SetActive(false);
  ShowColor({});
  // Has to be read before ShowGold below, which may replace it with the gold one.
  if (auto* r = mesh.Get()) firstMaterial = r->sharedMaterial();
  goldMaterial = PooledMaterial("LvUp");
  ShowGold(showGold);
}

void PointProxy::Move(engine::Vec3 pos, engine::Vec3 euler) {
  engine::GameObject* g = go.Get();
  if (!g) return;
  engine::Transform& t = g->transform();
  t.SetPosition(pos);
  // The position is written on every call, while the turn goes through TurnMemo with all three
  // angles as its key.
  TurnMemo<3>::Turn(t, {euler.x, euler.y, euler.z}, [&] { t.SetEulerAngles(euler); });
}

void PointProxy::ShowTrail(bool boosted, bool isLast) {
  engine::GameObject* t = trail.Get();
  if (!t) return;
  const bool wanted = boosted && isLast;
  // Leaving when nothing changes also keeps Clear from wiping a running trail on each call.
  if (t->activeSelf() == wanted) return;
  if (auto* r = t->GetComponent<engine::TrailRenderer>()) r->Clear();
  t->SetActive(wanted);
}

void PointProxy::HideTrails() {
  if (auto* t = trail.Get()) t->SetActive(false);
  if (auto* t = goldTrail.Get()) t->SetActive(false);
}

void PointProxy::ShowColor(std::span<const int> colors) {
  engine::GameObject* cube = colorCube.Get();
  if (!cube) return;
  const auto taken = PooledMaterial("ColorCube_1");
  const auto free = PooledMaterial("ColorCube_0");
  const auto& seats = cube->children();
  // Only the number of colours counts, not their values: two colours on four seats mark seats 0
  // and 1 as taken, and an empty span frees them all.
  for (size_t k = 0; k < seats.size(); ++k)
    SetMaterial(seats[k]->GetComponent<engine::MeshRenderer>(), k < colors.size() ? taken : free);
}

void PointProxy::ShowGold(bool show) {
  SetMaterial(mesh.Get(), show ? goldMaterial : firstMaterial);
  if (auto* t = goldTrail.Get(); t && t->activeSelf() != show) t->SetActive(show);
}

void PointProxy::RestartAnimation() {
  if (auto* a = m_anim.Get()) a->Restart();
}

void PointProxy::Hide() {
  // Uses up a pending move first, so that a later ApplyMove cannot shift an object that is already
  // back in the pool.
  ApplyMove();
  engine::GameObject* g = go.Get();
  if (!g) return;
  SetMaterial(mesh.Get(), firstMaterial);
  HideTrails();
  g->SetActive(false);
  if (ObjectPool* pool = ObjectPool::Instance.Get()) pool->Reclaim(g);
}
