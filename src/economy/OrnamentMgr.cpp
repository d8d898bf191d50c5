/*
 * Answers each change of scene, gold or grade by counting the ornaments that can be bought now and
 * sending that count on, until Clear drops the subscriptions.
 */
#include "economy/OrnamentMgr.h"

#include "framework/Messages.h"
#include "framework/Send.h"

void OrnamentMgr::InitMsg() {
  subs.Listen<msg::SceneChange>(this, &OrnamentMgr::CheckOrnamentCanUp);
  subs.Listen<msg::GoldChange>(this, &OrnamentMgr::CheckOrnamentCanUp);
  subs.Listen<msg::GradeChange>(this, &OrnamentMgr::CheckOrnamentCanUp);
}

void OrnamentMgr::Clear() { subs.Clear(); }

void OrnamentMgr::CheckOrnamentCanUp() { Send::SendMsg(msg::CheckOrnamentCanUp{GetCanUpgradeCount()}); }
