#pragma once
// The trains of every city and the step that moves them.
#include <map>
#include <memory>

#include "city/GroupInfo.h"
#include "city/SimBoost.h"
#include "framework/MsgArgs.h"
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

  void RoadChange(const MsgArgs& args);
  void TrainPeopleChange(const MsgArgs& args);
  void Upgrade(const MsgArgs& args);
  void TrainAcc(const MsgArgs& args);
};
