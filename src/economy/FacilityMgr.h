#pragma once
// The facilities of every city: one `FacilityInfo` per city and `RefFacility` row, in table order.
#include <map>
#include <memory>
#include <vector>

#include "economy/FacilityInfo.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class FacilityMgr : public Singleton<FacilityMgr> {
 public:
  using InfoList = std::vector<std::unique_ptr<FacilityInfo>>;

  // InitList, then InitMsg.
  void Init();
  void InitList();
  void InitMsg();
  void Clear();

  // The city's infos in table order; nothing for a city without a list.
  const InfoList* GetInfoList(int sceneId) const;
  // The first info of the city whose row has `type`, or nothing.
  FacilityInfo* GetInfo(int sceneId, FacType type) const;
  // Sum of `GetAdd` over the city's infos whose row improves `upgrade`; 0 without a list.
  float GetFacTypeAdd(int sceneId, FacUpgrade upgrade) const;
  // Infos of the current city that can be bought now.
  int GetCanUpgradeCount() const;
  // Sends `CheckFaclityCanUp` with that count.
  void CheckFacilityCanUp();

  std::map<int, InfoList> infoDic;

 private:
  Subscriptions subs;
};
