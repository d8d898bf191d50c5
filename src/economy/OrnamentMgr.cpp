#include "economy/OrnamentMgr.h"

#include "framework/Send.h"

void OrnamentMgr::InitMsg() {
  for (SendType t : kRefreshOn) Send::RegisterMsg(t, BroadcastCallBack(this, &OrnamentMgr::CheckOrnamentCanUp));
}

void OrnamentMgr::Clear() {
  for (SendType t : kRefreshOn) Send::UnregisterMsg(t, BroadcastCallBack(this, &OrnamentMgr::CheckOrnamentCanUp));
}

void OrnamentMgr::CheckOrnamentCanUp(const MsgArgs& /*args*/) {
  Send::SendMsgWith(SendType::CheckOrnamentCanUp, GetCanUpgradeCount());
}
