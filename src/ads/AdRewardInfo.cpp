/*
 * Runs one offer through Ready, Show, InUse and Cooling: Show() puts it up, StartRewardTime()
 * turns it into a timed boost, and m_update() counts down the current state's timer. The
 * multipliers live in the owner, whose wait is restarted whenever an offer leaves Show.
 */
#include "ads/AdRewardInfo.h"

#include "ads/AdRewardMgr.h"
#include "economy/OnlineControl.h"
#include "framework/Messages.h"
#include "framework/Send.h"

void AdRewardInfo::ToCooling() {
  coolingTime = kCoolingTime;
  state = AdState::Cooling;
}

void AdRewardInfo::m_update(float delta) {
  // Freezes every timer, so a shown offer cannot expire while the flag is set.
  if (inWatching) return;
  switch (state) {
    case AdState::InUse:
      curTime -= delta;
      if (curTime <= 0) {
        // Leaves InUse before the message goes out, so listeners reading the state find Cooling.
        ToCooling();
        GetReward(false);
        Send::SendMsg(msg::GetADReward{type, false});
      }
      Send::SendMsg(msg::StartRewardTime{});
      break;
    case AdState::Show:
      if (showTime > 0) showTime -= delta;
      if (showTime <= 0) {
        ToCooling();
        owner_->RestartWait(type);
      }
      break;
    case AdState::Cooling:
      if (coolingTime > 0) coolingTime -= delta;
      if (coolingTime <= 0) state = AdState::Ready;
      break;
    case AdState::Ready: break;
  }
}

void AdRewardInfo::Show() {
  if (state != AdState::Ready) return;
  state = AdState::Show;
  const OnlineControl& online = OnlineControl::Instance();
  showTime = static_cast<float>(type == AdRewardType::PP ? online.GetPPToolCountDownTime()
                                                         : online.GetRandomToolCountDownTime());
  Send::SendMsg(msg::ShowADBtn{this});
}

void AdRewardInfo::StartRewardTime() {
  // Cleared before the state check, or a call outside Show would leave the timers frozen.
  inWatching = false;
  if (state != AdState::Show) return;
  curTime = kBoostTime;
  state = AdState::InUse;
  GetReward(true);
  owner_->RestartWait(type);
  Send::SendMsg(msg::GetADReward{type, true});
}

void AdRewardInfo::Reset() {
  if (state != AdState::Show) return;
  showTime = 0;
  // Skips Cooling, so Show() can succeed again at once.
  state = AdState::Ready;
  owner_->RestartWait(type);
}

void AdRewardInfo::GetReward(bool open) {
  switch (type) {
    case AdRewardType::Exp: owner_->exp_Multiple = open ? 2.0f : 1.0f; break;
    case AdRewardType::InCome: owner_->goldRewardMul = open ? 2.0f : 1.0f; break;
    case AdRewardType::Speed: owner_->speed_Multiple = open ? 2 : 1; break;
    // PP changes no multiplier here.
    default: break;
  }
}
