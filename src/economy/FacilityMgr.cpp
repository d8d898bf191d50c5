/*
 * Scene, gold and level changes each trigger a fresh count of buyable facilities, which is sent on
 * as a message until Clear drops the subscriptions.
 */
#include "economy/FacilityMgr.h"

#include "framework/Messages.h"
#include "framework/Send.h"

void FacilityMgr::InitMsg() {
  subs.Listen<msg::SceneChange>(this, &FacilityMgr::CheckFacilityCanUp);
  subs.Listen<msg::GoldChange>(this, &FacilityMgr::CheckFacilityCanUp);
  subs.Listen<msg::GradeChange>(this, &FacilityMgr::CheckFacilityCanUp);
}

void FacilityMgr::Clear() { subs.Clear(); }

void FacilityMgr::CheckFacilityCanUp() { Send::SendMsg(msg::CheckFaclityCanUp{GetCanUpgradeCount()}); }
