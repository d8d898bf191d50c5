#include "economy/FacilityMgr.h"

#include "framework/Send.h"

void FacilityMgr::InitMsg() {
  for (SendType t : kRefreshOn) Send::RegisterMsg(t, BroadcastCallBack(this, &FacilityMgr::CheckFacilityCanUp));
}

void FacilityMgr::Clear() {
  for (SendType t : kRefreshOn) Send::UnregisterMsg(t, BroadcastCallBack(this, &FacilityMgr::CheckFacilityCanUp));
}

void FacilityMgr::CheckFacilityCanUp(const MsgArgs& /*args*/) {
  Send::SendMsgWith(SendType::CheckFaclityCanUp, GetCanUpgradeCount());
}
