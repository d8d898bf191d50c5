/*
 * Hands out instances under two separate schemes. GetObj and Reclaim work through a free list per
 * name, so an object returns to circulation only when it is reclaimed. GetObjAuto keeps every
 * instance it made for a path and treats an inactive one as free, with no reclaim call. Both
 * instantiate from the template cache under the pool's own object.
 */
#include "framework/ObjectPool.h"

#include "engine/ComponentRegistry.h"
#include "framework/LocalAssetMgr.h"

ZR_REGISTER_COMPONENT(ObjectPool)

engine::GameObject* ObjectInfo::Get() {
  engine::GameObject* go = nullptr;
  while (!canUseList.empty() && !go) {
    go = canUseList.front().Get();  // skip instances destroyed by someone else
    if (go && go->pendingDestroy()) go = nullptr;
    // The entry goes whether it was usable or not, so a live object leaves the list as it is
    // handed out.
    canUseList.erase(canUseList.begin());
  }
  if (!go) {
    auto tpl = pool_->GetPrefab(path);
    if (!tpl) return nullptr;
    go = tpl->Instantiate(pool_->gameObject());
    if (!go) return nullptr;
  }
  // Reclaim finds the free list by this name, so a renamed object would land in another list.
  go->name = path;
  return go;
}

void ObjectInfo::Reclaim(engine::GameObject* go) {
  go->SetActive(false);
  // Reclaiming twice must not hand the same object out twice.
  for (auto& w : canUseList)
    if (w.Get() == go) return;
  canUseList.emplace_back(go);
}

void ObjectPool::Awake() {
  if (Instance.Get() && Instance.Get() != this) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  Instance.Reset(this);
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void ObjectPool::OnDestroy() {
  // A duplicate destroyed by Awake also gets here and must not clear the surviving pool.
  if (Instance.Get() == this) Instance.Reset();
}

std::shared_ptr<const engine::Template> ObjectPool::GetPrefab(const std::string& path) {
  if (auto it = prefabDic.find(path); it != prefabDic.end()) return it->second;
  auto t = LocalAssetMgr::Instance().Load_Prefab(path);
  // A null result is cached too, so a failed path is not loaded again.
  prefabDic[path] = t;
  return t;
}

std::shared_ptr<engine::Asset> ObjectPool::GetMaterial(const std::string& path) {
  if (auto it = materialDic.find(path); it != materialDic.end()) return it->second;
  auto m = LocalAssetMgr::Instance().Load_Material(path);
  materialDic[path] = m;
  return m;
}

std::shared_ptr<engine::Asset> ObjectPool::GetSprite(const std::string& pack, const std::string& name) {
  std::string key = pack + "/" + name;
  if (auto it = spriteDic.find(key); it != spriteDic.end()) return it->second;
  auto s = LocalAssetMgr::Instance().Load_UISprite(pack, name);
  spriteDic[key] = s;
  return s;
}

ObjectInfo& ObjectPool::Info(const std::string& name) {
  auto& slot = objectDic[name];
  if (!slot) slot = std::make_unique<ObjectInfo>(this, name);
  return *slot;
}

engine::GameObject* ObjectPool::GetObj(const std::string& objName) { return Info(objName).Get(); }

void ObjectPool::Reclaim(engine::GameObject* go) {
  if (!go) return;
  ObjectInfo& info = Info(go->name);
  go->SetParent(gameObject(), false);
  info.Reclaim(go);
}

engine::GameObject* ObjectPool::GetObjAuto(const std::string& path) {
  auto& list = autoDic[path];
  // Must run before the search below, which dereferences each entry without a null check.
  std::erase_if(list, [](const engine::Weak<engine::GameObject>& w) {  // destroyed elsewhere
    return !w.Get() || w.Get()->pendingDestroy();
  });
  // The caller has to activate the result, or the next call for this path returns the same object.
  for (auto& w : list)
    if (engine::GameObject* go = w.Get(); !go->activeSelf()) return go;
  auto tpl = GetPrefab(path);
  if (!tpl) return nullptr;
  engine::GameObject* go = tpl->Instantiate(gameObject());
  if (!go) return nullptr;
  go->SetActive(false);
  list.emplace_back(go);
  return go;
}
