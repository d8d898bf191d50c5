#pragma once
// The trains of every city and the step that moves them.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "city/GroupInfo.h"
#include "city/SimBoost.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class MovePointMgr : public Singleton<MovePointMgr>, public SimBoost {
 public:
  std::map<int, std::unique_ptr<GroupInfo>> pointDic;

  // Handlers: RoadChange, TrainPeopleChange, Upgrade (also OrnamentUnlock, FacilityUnlock), TrainAcc.
  void InitMsg();
  // One train per city of the city list (after the passengers, whose stations the cars look at).
  void InitList();
  void Clear();
  // One simulation step.
  void Update();

  GroupInfo* GetGroup(int sceneID) const;

  void RoadChange(const msg::RoadChange&);
  void TrainPeopleChange(const msg::TrainPeopleChange&);
  // An upgrade, ornament or facility of the city changes its trains.
  void Upgrade(const msg::Upgrade& m);
  void Upgrade(const msg::OrnamentUnlock& m);
  void Upgrade(const msg::FacilityUnlock& m);
  void TrainAcc(const msg::TrainAcc&);

 private:
  void RefreshPoints(int city);
  Subscriptions subs;
  // pointDic in its order, for the step (pointDic is filled in InitList only).
  std::vector<std::pair<int, GroupInfo*>> stepList_;
};
