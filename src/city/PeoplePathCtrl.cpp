/*
 * Answers path lookups for the simulation and shows the current city's passengers from its
 * messages. Awake indexes the path store by object name and subscribes. PeopleMove then creates or
 * moves the figure at the passenger's index in peopleList, and RemovePeople hands it to
 * removeList, where Update walks it into its car and recycles it. A figure's position in
 * peopleList is its only link to a passenger, so both sides have to renumber alike.
 */
#include "city/PeoplePathCtrl.h"

#include "city/MovePointInfo.h"
#include "city/MovePointMgr.h"
#include "city/SceneMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Visuals.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(PeoplePathCtrl)

namespace {

// Goes through the pool when there is one, else loads the material directly; a pooled object of
// another type comes back as null.
std::shared_ptr<const engine::Material> PooledMaterial(const std::string& name) {
  if (ObjectPool* pool = ObjectPool::Instance.Get())
    return std::dynamic_pointer_cast<const engine::Material>(pool->GetMaterial(name));
  return engine::Material::Load(name);
}

}  // namespace

PeoplePath::PeoplePath(engine::GameObject* cityStore) : go(cityStore) {
  for (const auto& child : cityStore->children()) {
    auto& list = dic[child->name];
    child->GetComponentsInChildren(list, true);
  }
}

void PeoplePathCtrl::Awake() {
  SingletonMonoBehavior<PeoplePathCtrl>::Awake();
  // Only the instance that became the singleton indexes the paths and listens; a second one would
  // handle each message twice.
  if (Instance() != this) return;
  for (const auto& child : gameObject()->children()) pathDic[child->name] = std::make_unique<PeoplePath>(child.get());
  InitMsg();
}

void PeoplePathCtrl::OnDestroy() {
  // A duplicate being destroyed must not reset the pointer to the live instance.
  if (_Instance.Get() != this) return;
  ClearMsg();
  _Instance.Reset();
}

void PeoplePathCtrl::InitMsg() {
  subs.Listen<msg::SceneChange>(this, &PeoplePathCtrl::SceneChange);
  subs.Listen<msg::RoadChange>(this, &PeoplePathCtrl::RoadChange);
  subs.Listen<msg::PeopleMove>(this, &PeoplePathCtrl::PeopleMove);
  subs.Listen<msg::RemovePeople>(this, &PeoplePathCtrl::RemovePeople);
}

void PeoplePathCtrl::ClearMsg() { subs.Clear(); }

void PeoplePathCtrl::Update() {
  for (auto& p : peopleList) p->ApplyPlace();
  const GroupInfo* train = MovePointMgr::Instance().GetGroup(SceneMgr::Instance().CurSceneID());
  for (size_t i = 0; i < removeList.size();) {
    PeopleProxy& p = *removeList[i];
    // With no train or no such car the target is the figure's own starting place, so it stands
    // still until its time is up.
    const MovePointInfo* car = train ? train->Car(p.trainID) : nullptr;
    if (p.UpdateRemove(engine::Time::deltaTime, car ? car->pos : p.lastPos)) {
      p.Recycle();
      // Erasing moves the next figure into position i, so i advances only when nothing was erased.
      removeList.erase(removeList.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

const std::vector<engine::PathCreator*>* PeoplePathCtrl::CurrentLevel(int sceneID) const {
  auto it = pathDic.find("Scene_" + std::to_string(sceneID));
  if (it == pathDic.end()) return nullptr;
  const SceneInfo* info = SceneMgr::Instance().GetInfo(sceneID);
  // A city without scene info is read at road level 1, that is "Track_1".
  auto lit = it->second->dic.find("Track_" + std::to_string(info ? info->RoadLv() : 1));
  return lit == it->second->dic.end() ? nullptr : &lit->second;
}

const engine::PathCreator* PeoplePathCtrl::GetPath(int sceneID, const std::string& name) const {
  // Checked apart from the name search so that a missing city and a missing path give different
  // warnings.
  if (!pathDic.count("Scene_" + std::to_string(sceneID))) {
    engine::log::Warn("People Not Found SceneID : " + std::to_string(sceneID) + " Path!");
    return nullptr;
  }
  if (const auto* list = CurrentLevel(sceneID))
    for (const engine::PathCreator* pc : *list)
      if (pc->gameObject() && pc->gameObject()->name == name) return pc;
  engine::log::Warn("People Not Found " + name + " Path!");
  return nullptr;
}

int PeoplePathCtrl::GetPathCount(int sceneID) const {
  const auto* list = CurrentLevel(sceneID);
  return list ? static_cast<int>(list->size()) : 0;
}

void PeoplePathCtrl::SceneChange(const msg::SceneChange&) {
  for (auto& p : peopleList) p->Recycle();
  for (auto& p : removeList) p->Recycle();
  peopleList.clear();
  removeList.clear();
}

// Only the waiting and walking figures go; those in removeList finish stepping into their cars.
// The passengers' next PeopleMove messages build the list anew.
void PeoplePathCtrl::RoadChange(const msg::RoadChange&) {
  for (auto& p : peopleList) p->Recycle();
  peopleList.clear();
}

void PeoplePathCtrl::PeopleMove(const msg::PeopleMove& m) {
  const int index = m.people;
  if (index < 0) return;
  // The list must reach the index before it is used: with one figure present, index 3 adds three,
  // all with this message's type and colour. If the pool gives no object the message is dropped,
  // and a later one tries again.
  while (static_cast<int>(peopleList.size()) < index + 1) {
    ObjectPool* pool = ObjectPool::Instance.Get();
    engine::GameObject* go = pool ? pool->GetObj("People/Race_0" + std::to_string(m.figure)) : nullptr;
    if (!go) return;
    if (engine::GameObject* model = go->Find("model"))
      if (auto* r = model->GetComponent<engine::MeshRenderer>())
        r->SetSharedMaterial(PooledMaterial("Race_" + std::to_string(m.colour)));
    peopleList.push_back(std::make_unique<PeopleProxy>(go));
  }
  peopleList[static_cast<size_t>(index)]->Move(m.pos, m.angles, m.waiting, m.speed);
}

void PeoplePathCtrl::RemovePeople(const msg::RemovePeople& m) {
  const int index = m.people;
  if (index < 0 || index >= static_cast<int>(peopleList.size())) return;
  auto proxy = std::move(peopleList[static_cast<size_t>(index)]);
  // Later figures each move down one position, the numbering that PointGroup::RefreshIndex gives
  // the points that are left.
  peopleList.erase(peopleList.begin() + index);
  proxy->SetTarget(m.train);
  removeList.push_back(std::move(proxy));
}
