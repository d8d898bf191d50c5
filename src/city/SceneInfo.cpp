/*
 * Holds one city's progress and writes every change straight to LocalSave under a key that ends in
 * the city's index. The setters only store, whereas UnLock and RefreshRoadLv also tell the rest of
 * the game through messages and windows. Both store first, so that listeners reading this object
 * back get the new state.
 */
#include "city/SceneInfo.h"

#include <algorithm>

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "framework/BigNumber.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "refdata/RefTask.h"

namespace {
constexpr int kTipOrbitUp = 1;  // the tip window's `OrbitUp` tip type
}

SceneInfo::SceneInfo(const RefScene& row) : refScene(row) {
  if (refScene.TaskID != 0) {
    if (const RefTask* task = RefTask::GetRef(refScene.TaskID)) unlockLevel = task->Condition;
  } else {
    CanBuy(true);
    IsUnlock(true);
  }
  // The reads come after the setters above, so on a first start the city without a task already
  // reads back as bought and purchasable.
  m_isUnlock = LocalSave::GetBool(Key(UNLOCK_KEY), false);
  m_canBuy = LocalSave::GetBool(Key(CAN_BUY_KEY), false);
  m_roadLv = LocalSave::GetIntIn(Key(ROAD_LV_KEY), 1, maxRoadLv, 1);
  m_bankCount = LocalSave::GetIntIn(Key(BANK_KEY), 0, std::max(0, refScene.BankStore), 0);
}

void SceneInfo::IsUnlock(bool value) {
  if (!value) return;
  m_isUnlock = true;
  LocalSave::SetBool(Key(UNLOCK_KEY), true);
}

void SceneInfo::CanBuy(bool value) {
  if (!value) return;
  m_canBuy = true;
  LocalSave::SetBool(Key(CAN_BUY_KEY), true);
}

void SceneInfo::BankCount(int value) {
  m_bankCount = value;
  LocalSave::SetInt(Key(BANK_KEY), value);
}

void SceneInfo::RoadLv(int value) {
  m_roadLv = value;
  LocalSave::SetInt(Key(ROAD_LV_KEY), value);
}

bool SceneInfo::CanUnlock() const {
  const BigNumber cost(static_cast<double>(refScene.Cost));
  return CurrencyMgr::Instance().CurGold() >= cost;
}

void SceneInfo::UnLock() {
  // Ownership is stored before the gold is taken, so whatever the following calls set off no
  // longer counts this city as one to buy.
  IsUnlock(true);
  CurrencyMgr::Instance().MinGold(int64_t{refScene.Cost});
  Send::SendMsg(msg::SceneUnlock{});
  WindowMgr::Instance().CloseWindow("SceneWindow");
  SceneMgr::Instance().ChangeScene(refScene.Index);
}

void SceneInfo::RefreshRoadLv(int newLv, bool showTip) {
  // Each differing level from 1 to maxRoadLv is accepted, lower ones included; an unchanged level
  // sends no messages.
  if (newLv == m_roadLv || newLv > maxRoadLv || newLv < 1) return;
  RoadLv(newLv);
  if (showTip) WindowMgr::Instance().OpenWindow("TipWindow", MsgArgs::Of(kTipOrbitUp, std::string("StationPeople")));
  Send::SendMsg(msg::NewRoad{refScene.Index});
  // SceneGo::ShowTrack takes the level from RoadLv and not from this message, so RoadLv(newLv) has
  // to come first.
  Send::SendMsg(msg::RoadChange{refScene.Index, newLv});
}
