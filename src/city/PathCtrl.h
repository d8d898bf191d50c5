#pragma once
// The track store of the main scene and the display of the current city's cars.
//
// Its direct children are the cities' stores, named "Scene_" + city id; under each, "Track_" + road
// level holds one or more closed loops (path components). The car displays are pooled objects
// "Train/train_<city>_0" (the engine) and "Train/train_<city>_1" (every other car).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "city/PointInfo.h"
#include "city/PointProxy.h"
#include "engine/Path.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

// One city's loops by track level.
struct PathProxy {
  engine::Weak<engine::GameObject> go;
  std::map<std::string, std::vector<engine::PathCreator*>> dic;
  explicit PathProxy(engine::GameObject* cityStore);
};

class PathCtrl : public SingletonMonoBehavior<PathCtrl> {
  ZR_COMPONENT(PathCtrl)
 public:
  std::map<std::string, std::unique_ptr<PathProxy>> pathDic;
  // Made by AddPoint and emptied by HideAll only.
  std::map<int, std::unique_ptr<PointProxy>> pointDic;
  bool showGold = false;

  void Awake() override;
  void OnDestroy() override;
  // Puts every car where its last move of the frame sent it.
  void Update() override;
  // The same from anywhere that reads a car's transform during a frame (nothing without a store).
  static void ApplyMoves();

  // A loop of track level `lv` of the city, drawn at random and different from `current` when the
  // level has more than one; nothing (and a warning) when the store lacks the city or the level.
  PathPtr GetPath(int sceneID, int lv, const PathPtr& current) const;

  void MovePoint(const msg::MovePoint&);
  void EffectCoin(const msg::EffectCoin&);
  void SceneChange(const msg::SceneChange&);
  void RoadChange(const msg::RoadChange&);
  void CompleteRound(const msg::CompleteRound&);
  void TrainColorCube(const msg::TrainColorCube&);
  void GoldFX(const msg::GoldFX&);

  // The display of car `index`, made when missing (nothing when its template is missing).
  PointProxy* AddPoint(int index);
  PointProxy* GetPoint(int index) const;
  // Every car display back to the pool.
  void HideAll();

 private:
  void InitMsg();
  void ClearMsg();
  // pointDic by index, for the move of every shown car at every step (nothing where none is).
  std::vector<PointProxy*> byIndex_;
  Subscriptions subs;
};
