/*
 * Turns city messages into calls on the SceneGo of the city that each message names. SceneChange
 * creates that object on the first visit and keeps it in sceneDic, while the other handlers find
 * it through GetSceneGo and do nothing for a city without one. No state is lost that way, because
 * the SceneGo constructor reads the grades and the road level itself.
 */
#include "city/SceneCtrl.h"

#include "city/SceneMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/LocalAssetMgr.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(SceneCtrl)

void SceneCtrl::Awake() {
  if (!_Instance.Get()) _Instance.Reset(this);
  InitMsg();
}

void SceneCtrl::OnDestroy() {
  ClearMsg();
  // Only the registered instance clears the pointer, so destroying a second component leaves the
  // first one reachable.
  if (_Instance.Get() == this) _Instance.Reset();
}

void SceneCtrl::InitMsg() {
  subs.Listen<msg::SceneChange>(this, &SceneCtrl::SceneChange);
  subs.Listen<msg::RoadChange>(this, &SceneCtrl::RoadChange);
  subs.Listen<msg::OrnamentUnlock>(this, &SceneCtrl::OrnamentUnlock);
  subs.Listen<msg::FacilityUnlock>(this, &SceneCtrl::FacilityUnlock);
}

void SceneCtrl::ClearMsg() { subs.Clear(); }

void SceneCtrl::SceneChange(const msg::SceneChange& m) {
  const std::string name = m.sceneName;
  const int id = m.city;
  if (!sceneDic.count(id)) {
    const std::string path = "Scene/" + name;
    ObjectPool* pool = ObjectPool::Instance.Get();
    auto tpl = pool ? pool->GetPrefab(path) : LocalAssetMgr::Instance().Load_Prefab(path);
    // A missing template was logged by the loader; the city then has no object to show.
    if (engine::GameObject* object = tpl ? tpl->Instantiate(gameObject()) : nullptr)
      sceneDic[id] = std::make_unique<SceneGo>(object, id);
  }
  // This also runs after a failed load: no key equals id then, so every city is hidden, and as
  // nothing was stored, the next change to this city tries the load again.
  for (auto& [key, go] : sceneDic) go->Show(key == id);
}

SceneGo* SceneCtrl::GetSceneGo(int id) const {
  auto it = sceneDic.find(id);
  return it == sceneDic.end() ? nullptr : it->second.get();
}

void SceneCtrl::RoadChange(const msg::RoadChange& m) {
  if (SceneGo* go = GetSceneGo(m.city)) go->ShowTrack();
}

void SceneCtrl::OrnamentUnlock(const msg::OrnamentUnlock& m) {
  if (SceneGo* go = GetSceneGo(m.city)) go->ShowOrn(m.type, true);
}

void SceneCtrl::FacilityUnlock(const msg::FacilityUnlock& m) {
  if (SceneGo* go = GetSceneGo(m.city)) go->ShowFac(m.type, true);
}

engine::GameObject* SceneCtrl::GetFac(FacType type) const {
  const SceneGo* go = GetSceneGo(SceneMgr::Instance().CurSceneID());
  return go ? go->GetFac(type) : nullptr;
}
