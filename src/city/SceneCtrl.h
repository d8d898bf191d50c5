#pragma once
// The city controller of the main scene: one city object per visited city (instantiated from
// "Prefab/Scene/" + scene name on the first visit, never destroyed), only the current one shown.
#include <map>
#include <memory>

#include "city/SceneGo.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class SceneCtrl : public SingletonMonoBehavior<SceneCtrl> {
  ZR_COMPONENT(SceneCtrl)
 public:
  // Registers the handlers when the component is created (no duplicate check).
  void Awake() override;
  void OnDestroy() override;

  void InitMsg();
  void ClearMsg();

  void SceneChange(const msg::SceneChange&);
  void RoadChange(const msg::RoadChange&);
  void OrnamentUnlock(const msg::OrnamentUnlock&);
  void FacilityUnlock(const msg::FacilityUnlock&);

  // The current city's facility object named after `type`, or nothing.
  engine::GameObject* GetFac(FacType type) const;
  SceneGo* GetSceneGo(int id) const;

  std::map<int, std::unique_ptr<SceneGo>> sceneDic;

 private:
  Subscriptions subs;
};
