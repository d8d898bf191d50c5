/*
 * Shows the departing passengers of the city on display and hands out exit paths. The simulation
 * reaches it by messages: LeaveMove creates or moves the figure at a list position, RemoveLeave
 * drops it, and SceneChange empties the list. Update then places the figures once per frame. List
 * positions must match the passenger indices of the city's LeaveGroup.
 */
#include "city/LeaveCtrl.h"

#include "city/PeopleInfo.h"
#include "city/SceneMgr.h"
#include "economy/FacilityMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Path.h"
#include "engine/Visuals.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"

ZR_REGISTER_COMPONENT(LeaveCtrl)

namespace {

bool CurrentCityHas(FacType type) {
  const FacilityInfo* f = FacilityMgr::Instance().GetInfo(SceneMgr::Instance().CurSceneID(), type);
  return f && f->Grade() > 0;
}

std::shared_ptr<const engine::Material> PooledMaterial(const std::string& name) {
  if (ObjectPool* pool = ObjectPool::Instance.Get())
    return std::dynamic_pointer_cast<const engine::Material>(pool->GetMaterial(name));
  return engine::Material::Load(name);
}

}  // namespace

void LeaveCtrl::Awake() {
  SingletonMonoBehavior<LeaveCtrl>::Awake();
  // A second instance neither collects paths nor listens; OnDestroy makes the same test, so its
  // end leaves the real one registered.
  if (Instance() != this) return;
  std::vector<engine::PathCreator*> paths;
  gameObject()->GetComponentsInChildren(paths, true);
  // Of several paths with the same object name, emplace keeps the first.
  for (const engine::PathCreator* pc : paths)
    if (!pc->path().empty()) pathDic.emplace(pc->gameObject()->name, pc->sharedPath());
  InitMsg();
}

void LeaveCtrl::OnDestroy() {
  if (_Instance.Get() != this) return;
  ClearMsg();
  _Instance.Reset();
}

void LeaveCtrl::InitMsg() {
  subs.Listen<msg::SceneChange>(this, &LeaveCtrl::SceneChange);
  subs.Listen<msg::LeaveMove>(this, &LeaveCtrl::LeaveMove);
  subs.Listen<msg::RemoveLeave>(this, &LeaveCtrl::RemoveLeave);
}

void LeaveCtrl::ClearMsg() { subs.Clear(); }

void LeaveCtrl::Update() {
  for (auto& p : leaveList) p->ApplyPlace();
}

PathPtr LeaveCtrl::FindPath(const std::string& name) const {
  auto it = pathDic.find(name);
  return it == pathDic.end() ? nullptr : it->second;
}

// A roll of 2 or 3 falls back to "Leave" while its stand is not bought. The result is null when
// the chosen name has no path, and LeaveGroup::AddPeople then adds no passenger.
PathPtr LeaveCtrl::GetPath() const {
  switch (ToolMgr::RangeWithMax(1, 3)) {
    case 2: return FindPath(CurrentCityHas(FacType::FastFood) ? "FastFood" : "Leave");
    case 3: return FindPath(CurrentCityHas(FacType::Donut) ? "Donut" : "Leave");
    default: return FindPath("Leave");
  }
}

void LeaveCtrl::SceneChange(const msg::SceneChange&) {
  for (auto& p : leaveList) p->Recycle();
  leaveList.clear();
}

void LeaveCtrl::LeaveMove(const msg::LeaveMove& m) {
  const int index = m.leave;
  const int color = m.colour;
  if (index < 0) return;
  // The list grows until the index exists: with 2 figures, index 4 makes three more. Body and
  // material are chosen only here, so later messages just move the figure. Without a pooled object
  // the message is given up.
  while (static_cast<int>(leaveList.size()) < index + 1) {
    ObjectPool* pool = ObjectPool::Instance.Get();
    const std::string body = color == PeopleInfo::kGoldType
                                 ? "People/Race_04"
                                 : "People/Race_0" + std::to_string(ToolMgr::RangeWithMax(1, 3));
    engine::GameObject* go = pool ? pool->GetObj(body) : nullptr;
    if (!go) return;
    if (engine::GameObject* model = go->Find("model"))
      if (auto* r = model->GetComponent<engine::MeshRenderer>())
        r->SetSharedMaterial(PooledMaterial("Race_" + std::to_string(color)));
    leaveList.push_back(std::make_unique<LeaveProxy>(go));
  }
  leaveList[static_cast<size_t>(index)]->Move(m.pos, m.angles, m.speed, m.waiting);
}

void LeaveCtrl::RemoveLeave(const msg::RemoveLeave& m) {
  const int index = m.leave;
  if (index < 0 || index >= static_cast<int>(leaveList.size())) return;
  leaveList[static_cast<size_t>(index)]->Recycle();
  // Erasing shifts the later figures down by one, just as LeaveGroup::Remove renumbers its
  // passengers after sending this message.
  leaveList.erase(leaveList.begin() + index);
}
