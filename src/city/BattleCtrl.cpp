#include "city/BattleCtrl.h"

#include "city/LeaveMgr.h"
#include "city/MovePointMgr.h"
#include "city/PeopleMgr.h"
#include "economy/IAdRewards.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "framework/Messages.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(BattleCtrl)

void BattleCtrl::Awake() {
  SingletonMonoBehavior<BattleCtrl>::Awake();
  engine::Input::Attach();
}

void BattleCtrl::FixedUpdate() {
  MovePointMgr::Instance().Update();
  PeopleMgr::Instance().Update();
  LeaveMgr::Instance().Update();
  // The driver already steps while the tables load; the ad timers join once start-up has installed
  // the ad manager (Launch::InitLogic).
  if (AdRewards::IsInstalled()) AdRewards::Get().Update();
  // A development shortcut: one press gives 5000 experience once, however many steps its frame has.
  if (engine::Input::GetKeyDown(kDevExpKey) && devKeyFrame_ != engine::Time::frameCount) {
    devKeyFrame_ = engine::Time::frameCount;
    Send::SendMsg(msg::AddExp{kDevExp});
  }
}
