#pragma once
// The ornaments of every city: one `OrnamentInfo` per city and `RefOrnament` row, in table order.
#include <map>
#include <memory>
#include <vector>

#include "economy/OrnamentInfo.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class OrnamentMgr : public Singleton<OrnamentMgr> {
 public:
  using InfoList = std::vector<std::unique_ptr<OrnamentInfo>>;

  // InitList, then InitMsg.
  void Init();
  void InitList();
  void InitMsg();
  void Clear();

  const InfoList* GetInfoList(int sceneId) const;
  OrnamentInfo* GetInfo(int sceneId, OrnType type) const;
  float GetOrnTypeAdd(int sceneId, OrnUpgrade upgrade) const;
  int GetCanUpgradeCount() const;
  // Sends `CheckOrnamentCanUp` with that count.
  void CheckOrnamentCanUp();

  std::map<int, InfoList> infoDic;

 private:
  Subscriptions subs;
};
