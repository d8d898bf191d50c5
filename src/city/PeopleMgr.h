#pragma once
// The arriving passengers of every city and the step that moves them.
#include <map>
#include <memory>

#include "city/PeopleGroup.h"
#include "city/SimBoost.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class PeopleMgr : public Singleton<PeopleMgr>, public SimBoost {
 public:
  std::map<int, std::unique_ptr<PeopleGroup>> peopleDic;

  // Handlers (PeopleAcc, StationBoarding, StationLvUp, RoadChange), then one group per city.
  void Init();
  void Clear();
  void Update();

  PeopleGroup* GetGroup(int sceneID) const;

  void PeopleAcc(const msg::PeopleAcc&);
  void StationBoarding(const msg::StationBoarding&);
  void StationLvUp(const msg::StationLvUp&);
  void RoadChange(const msg::RoadChange&);

 private:
  Subscriptions subs;
};
