#pragma once
// The arriving passengers of every city and the step that moves them.
#include <map>
#include <memory>
#include <utility>
#include <vector>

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

  // Every car asks for its city's group at every step: a flat index by city id answers.
  PeopleGroup* GetGroup(int sceneID) const {
    const auto i = static_cast<size_t>(sceneID);
    return i < byId_.size() ? byId_[i] : nullptr;
  }

  void PeopleAcc(const msg::PeopleAcc&);
  void StationBoarding(const msg::StationBoarding&);
  void StationLvUp(const msg::StationLvUp&);
  void RoadChange(const msg::RoadChange&);

 private:
  std::vector<PeopleGroup*> byId_;  // peopleDic by city id (nothing where there is no group)
  // peopleDic in its order, for the step (peopleDic is filled in Init only).
  std::vector<std::pair<int, PeopleGroup*>> stepList_;
  Subscriptions subs;
};
