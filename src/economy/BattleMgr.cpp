/*
 * Start times and the tutorial flag are kept in members and written to the save by their setters,
 * while the day counts are worked out from the current time on each call. The offline decision
 * runs as a callback of the SDK data refresh and ends either in the check-in message or in a
 * window that carries that message as its closing action.
 */
#include "economy/BattleMgr.h"

#include <functional>

#include "economy/InComeMgr.h"
#include "economy/IOfflineGate.h"
#include "economy/SavedTime.h"
#include "framework/GameStateMgr.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"

void BattleMgr::Init() {
  m_Tutorial = LocalSave::GetBool(TUTORIAL_KEY, false);
  // Stamped first, because m_openTime is the upper bound for the read of the first start below.
  OpenTime(SavedTime::Now());
  // A first play after now (the clock was set back) counts as now.
  m_firstTime = SavedTime::Read(FIRST_TIME_KEY, 0, m_openTime, 0);
  if (m_firstTime == 0) FirstTime(m_openTime);
}

void BattleMgr::Tutorial(bool value) {
  m_Tutorial = value;
  LocalSave::SetBool(TUTORIAL_KEY, value);
}

void BattleMgr::OpenTime(int64_t value) {
  m_openTime = value;
  SavedTime::Write(OPEN_TIME_KEY, value);
}

void BattleMgr::FirstTime(int64_t value) {
  m_firstTime = value;
  SavedTime::Write(FIRST_TIME_KEY, value);
}

// Integer division drops the unfinished day: 172799 seconds give 1, 172800 give 2.
int BattleMgr::KeepDays() const { return static_cast<int>((SavedTime::Now() - m_firstTime) / kDaySeconds); }

bool BattleMgr::IsOldUser() const { return SavedTime::Now() - m_firstTime > kDaySeconds - 1; }

bool BattleMgr::HasRating() const { return LocalSave::GetBool(HAS_RATING_KEY, false); }

MsgArgs BattleMgr::OfflineWindowArgs() {
  return MsgArgs::Of(std::function<void()>([] { Send::SendMsg(msg::UpdateCheckIn{}); }));
}

void BattleMgr::OpenOfflineWindow() {
  OfflineGate::Get().UpdateSDKData([] {
    if (!InComeMgr::Instance().CanShow() || OfflineGate::Get().IsPollra()) {
      Send::SendMsg(msg::UpdateCheckIn{});
      return;
    }
    WindowMgr::Instance().OpenWindow(OFFLINE_WINDOW, OfflineWindowArgs());
  });
}

void BattleMgr::StartBattle() { PlayerMgr::Instance().StartBattle(); }
