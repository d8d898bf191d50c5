#pragma once
// The facilities of every city: one `FacilityInfo` per city and `RefFacility` row, in table order.
#include "economy/FacilityInfo.h"
#include "economy/GradedMgr.h"
#include "framework/Send.h"

class FacilityMgr : public GradedMgr<FacilityMgr, FacilityKind> {
 public:
  void InitMsg();
  void Clear();

  // Sum of `GetAdd` over the city's infos whose row improves `upgrade`; 0 without a list.
  float GetFacTypeAdd(int sceneId, FacUpgrade upgrade) const { return GetTypeAdd(sceneId, upgrade); }
  // Sends `CheckFaclityCanUp` with the count of facilities that can be bought now.
  void CheckFacilityCanUp();

 private:
  Subscriptions subs;
};
