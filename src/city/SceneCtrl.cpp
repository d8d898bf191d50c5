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
  if (_Instance.Get() == this) _Instance.Reset();
}

void SceneCtrl::InitMsg() {
  Send::RegisterMsg(SendType::SceneChange, BroadcastCallBack(this, &SceneCtrl::SceneChange));
  Send::RegisterMsg(SendType::RoadChange, BroadcastCallBack(this, &SceneCtrl::RoadChange));
  Send::RegisterMsg(SendType::OrnamentUnlock, BroadcastCallBack(this, &SceneCtrl::OrnamentUnlock));
  Send::RegisterMsg(SendType::FacilityUnlock, BroadcastCallBack(this, &SceneCtrl::FacilityUnlock));
}

void SceneCtrl::ClearMsg() {
  Send::UnregisterMsg(SendType::SceneChange, BroadcastCallBack(this, &SceneCtrl::SceneChange));
  Send::UnregisterMsg(SendType::RoadChange, BroadcastCallBack(this, &SceneCtrl::RoadChange));
  Send::UnregisterMsg(SendType::OrnamentUnlock, BroadcastCallBack(this, &SceneCtrl::OrnamentUnlock));
  Send::UnregisterMsg(SendType::FacilityUnlock, BroadcastCallBack(this, &SceneCtrl::FacilityUnlock));
}

void SceneCtrl::SceneChange(const MsgArgs& args) {
  const std::string name = args.Str(0);
  const int id = args.Int(1);
  if (!sceneDic.count(id)) {
    const std::string path = "Scene/" + name;
    ObjectPool* pool = ObjectPool::Instance.Get();
    auto tpl = pool ? pool->GetPrefab(path) : LocalAssetMgr::Instance().Load_Prefab(path);
    // A missing template was logged by the loader; the city then has no object to show.
    if (engine::GameObject* object = tpl ? tpl->Instantiate(gameObject()) : nullptr)
      sceneDic[id] = std::make_unique<SceneGo>(object, id);
  }
  for (auto& [key, go] : sceneDic) go->Show(key == id);
}

SceneGo* SceneCtrl::GetSceneGo(int id) const {
  auto it = sceneDic.find(id);
  return it == sceneDic.end() ? nullptr : it->second.get();
}

void SceneCtrl::RoadChange(const MsgArgs& args) {
  if (SceneGo* go = GetSceneGo(args.Int(0))) go->ShowTrack();
}

void SceneCtrl::OrnamentUnlock(const MsgArgs& args) {
  if (SceneGo* go = GetSceneGo(args.Int(0))) go->ShowOrn(args.Enum<OrnType>(1), true);
}

void SceneCtrl::FacilityUnlock(const MsgArgs& args) {
  if (SceneGo* go = GetSceneGo(args.Int(0))) go->ShowFac(args.Enum<FacType>(1), true);
}

engine::GameObject* SceneCtrl::GetFac(FacType type) const {
  const SceneGo* go = GetSceneGo(SceneMgr::Instance().CurSceneID());
  return go ? go->GetFac(type) : nullptr;
}
