#pragma once
// The graded rows of every city: one `GradedInfo<Kind>` per city and table row, in table order,
// built for every city of the city list. `Self` (FacilityMgr, OrnamentMgr) registers its count
// handler in InitMsg on what changes the count of rows that can be bought.
#include <map>
#include <memory>
#include <vector>

#include "economy/GradedInfo.h"
#include "framework/Singleton.h"

template <class Self, class Kind>
class GradedMgr : public Singleton<Self> {
 public:
  using Info = GradedInfo<Kind>;
  using InfoList = std::vector<std::unique_ptr<Info>>;

  // InitList, then InitMsg.
  void Init() {
    InitList();
    static_cast<Self*>(this)->InitMsg();
  }
  void InitList();

  // The city's infos in table order; nothing for a city without a list.
  const InfoList* GetInfoList(int sceneId) const;
  // The first info of the city whose row has `type`, or nothing.
  Info* GetInfo(int sceneId, typename Kind::Type type) const;
  // Infos of the current city that can be bought now.
  int GetCanUpgradeCount() const;

  std::map<int, InfoList> infoDic;

 protected:
  // Sum of `GetAdd` over the city's infos whose row improves `upgrade`; 0 without a list.
  float GetTypeAdd(int sceneId, typename Kind::Upgrade upgrade) const;
};
