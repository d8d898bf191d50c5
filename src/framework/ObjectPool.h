#pragma once
// Reuses frequently spawned objects (passengers, cars, coins, effects) instead of creating and
// destroying them, and caches templates, materials and sprites by path.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Template.h"

class ObjectPool;

// One free list: instances named `path`, deactivated, oldest first.
class ObjectInfo {
 public:
  ObjectInfo(ObjectPool* pool, std::string p) : path(std::move(p)), pool_(pool) {}
  std::string path;
  std::vector<engine::Weak<engine::GameObject>> canUseList;

  engine::GameObject* Get();
  void Reclaim(engine::GameObject* go);

 private:
  ObjectPool* pool_;
};

class ObjectPool : public engine::Component {
  ZR_COMPONENT(ObjectPool)
 public:
  static inline engine::Weak<ObjectPool> Instance;

  std::map<std::string, std::vector<engine::Weak<engine::GameObject>>> autoDic;
  std::map<std::string, std::unique_ptr<ObjectInfo>> objectDic;
  std::map<std::string, std::shared_ptr<const engine::Template>> prefabDic;
  std::map<std::string, std::shared_ptr<engine::Asset>> materialDic;
  std::map<std::string, std::shared_ptr<engine::Asset>> spriteDic;

  void Awake() override;
  void OnDestroy() override;

  std::shared_ptr<const engine::Template> GetPrefab(const std::string& path);
  std::shared_ptr<engine::Asset> GetMaterial(const std::string& path);
  std::shared_ptr<engine::Asset> GetSprite(const std::string& pack, const std::string& name);
  // An instance of "Prefab/" + objName from its free list (deactivated) or a fresh one; nothing
  // when the template is missing.
  engine::GameObject* GetObj(const std::string& objName);
  void Reclaim(engine::GameObject* go);
  // The first deactivated instance made for `path`, or a new deactivated one.
  engine::GameObject* GetObjAuto(const std::string& path);

 private:
  ObjectInfo& Info(const std::string& name);
};
