#pragma once
// The ornaments of every city: one `OrnamentInfo` per city and `RefOrnament` row, in table order.
#include "economy/GradedMgr.h"
#include "economy/OrnamentInfo.h"
#include "framework/Send.h"

class OrnamentMgr : public GradedMgr<OrnamentMgr, OrnamentKind> {
 public:
  void InitMsg();
  void Clear();

  // Sum of `GetAdd` over the city's infos whose row improves `upgrade`; 0 without a list.
  float GetOrnTypeAdd(int sceneId, OrnUpgrade upgrade) const { return GetTypeAdd(sceneId, upgrade); }
  // Sends `CheckOrnamentCanUp` with the count of ornaments that can be bought now.
  void CheckOrnamentCanUp();

 private:
  Subscriptions subs;
};
