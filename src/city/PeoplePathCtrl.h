#pragma once
// The walking-path store of the main scene and the display of the current city's passengers.
//
// Its direct children are the cities' stores, named "Scene_" + city id; under each, "Track_" + road
// level holds one walking path per station, named after the station id ("1", "2", …; a station
// across the water is tagged "Bridge"). Passengers show as pooled "People/Race_0" + type objects.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "city/PeopleProxy.h"
#include "engine/Path.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

// One city's walking paths by track level.
struct PeoplePath {
  engine::Weak<engine::GameObject> go;
  std::map<std::string, std::vector<engine::PathCreator*>> dic;
  explicit PeoplePath(engine::GameObject* cityStore);
};

class PeoplePathCtrl : public SingletonMonoBehavior<PeoplePathCtrl> {
  ZR_COMPONENT(PeoplePathCtrl)
 public:
  std::map<std::string, std::unique_ptr<PeoplePath>> pathDic;
  std::vector<std::unique_ptr<PeopleProxy>> peopleList;
  std::vector<std::unique_ptr<PeopleProxy>> removeList;

  void Awake() override;
  void OnDestroy() override;
  // Moves the passengers who are stepping into a car.
  void Update() override;

  // The walking path named `name` of the city's current track level, or nothing (with a warning).
  const engine::PathCreator* GetPath(int sceneID, const std::string& name) const;
  // How many walking paths the city's current track level has (0 without a store).
  int GetPathCount(int sceneID) const;

  void SceneChange(const msg::SceneChange&);
  void RoadChange(const msg::RoadChange&);
  void PeopleMove(const msg::PeopleMove&);
  void RemovePeople(const msg::RemovePeople&);

 private:
  void InitMsg();
  void ClearMsg();
  const std::vector<engine::PathCreator*>* CurrentLevel(int sceneID) const;
  Subscriptions subs;
};
