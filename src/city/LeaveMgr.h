#pragma once
// The departing passengers of every city and the step that moves them.
#include <map>
#include <memory>

#include "city/LeaveGroup.h"
#include "city/SimBoost.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class LeaveMgr : public Singleton<LeaveMgr>, public SimBoost {
 public:
  std::map<int, std::unique_ptr<LeaveGroup>> pointDic;

  // Handlers PeopleAcc and PeopleLeave.
  void InitMsg();
  void InitList();
  void Clear();
  void Update();

  LeaveGroup* GetGroup(int sceneID) const;

  void PeopleAcc(const msg::PeopleAcc&);
  void PeopleLeave(const msg::PeopleLeave&);

 private:
  Subscriptions subs;
};
