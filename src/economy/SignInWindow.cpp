/*
 * Draws the check-in calendar from the SDK's shared record and runs the daily check-in. RefreshUI
 * repaints everything from that record and re-arms itself through ScheduleRetry while there is
 * none. A tap goes from OnSignInClick through an ad to SignIn, which marks the shared record,
 * closes the window and asks the SDK to check in; OnCheckIn then takes over the answered balance
 * and repaints. The delayed callbacks hold the window weakly, because a retry, an ad or an SDK
 * answer can finish after it is gone.
 */
#include "economy/SignInWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>

#include "ads/AdEvents.h"
#include "ads/AdRewardMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CoDelegator.h"
#include "framework/EngineExt.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/VuxaMessages.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(SignInWindow)

using engine::GameObject;

namespace {

constexpr const char* kOwner = "SignInWindow";

// The calendar has all its entries; a short one is reported.
bool FullCalendar(const Vuxa::CheckInInfo& info) {
  // RefreshUI and SignIn index entries 0 to 7 with no further check, so both must pass this test
  // first.
  if (info.checkInList.size() >= SignInWindow::kCalendarSize) return true;
  engine::log::Error("CheckIn list length less than 8, it's length = " + std::to_string(info.checkInList.size()));
  return false;
}

// The bounds are inclusive: a reward of 100000 passes and 100001 does not. One field out of range
// refuses the whole answer, so a balance is never taken over in part.
bool ValidAnswer(const Vuxa::CheckInResult& r) {
  return r.rewardAmount >= 0 && r.rewardAmount <= SignInWindow::kMaxCheckInReward && r.total >= 0 &&
         r.total <= SignInWindow::kMaxCashTotal;
}

}  // namespace

void SignInWindow::InitCtrl() {
  GameObject* root = gameObject();
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnClose", kOwner, "Button"));
  btnSignIn.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnSignin", kOwner, "Button"));
  finger.Reset(EngineExt::NeedChildControl<GameObject>(root, "Finger", kOwner));
  closeDelay.Bind(btnClose.Get());

  engine::log::Info("InitSignIn 初始化签到列表");
  SignItems.clear();
  if (GameObject* grid = EngineExt::NeedChildControl<GameObject>(root, "imgBg/Grid", kOwner)) {
    const auto& children = grid->children();
    // Stops at six cells or at the children present, whichever comes first; further children of
    // the grid are ignored.
    for (size_t i = 0; i < kGridCells && i < children.size(); ++i) SignItems.emplace_back(children[i].get());
    if (children.size() < kGridCells)
      engine::log::Error("SignInWindow: imgBg/Grid has " + std::to_string(children.size()) + " day cells, not " +
                         std::to_string(kGridCells));
  }
  // A missing cell keeps its place in the list, so the cells stay in entry order.
  while (SignItems.size() < kGridCells) SignItems.emplace_back();
  // The list holds exactly six entries here, so these two land at kDay7 (6) and kBonus (7). A cell
  // added before them would shift both indexes.
  SignItems.emplace_back(EngineExt::NeedChildControl<GameObject>(root, "imgBg/btnSigninDay7", kOwner));
  SignItems.emplace_back(EngineExt::NeedChildControl<GameObject>(root, "imgBg/btnSigninDayN", kOwner));
  RefreshUI();
}

void SignInWindow::InitMsg() {
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
  WindowKit::Hook(btnSignIn.Get(), this, [this] { OnSignInClick(); });
  RefreshUI();
}

void SignInWindow::ClearMsg() {
  WindowKit::Unhook(btnClose.Get(), this);
  WindowKit::Unhook(btnSignIn.Get(), this);
}

// The close button starts out hidden; OnOpen starts the delay that brings it back, and OnClose
// stops that delay.
void SignInWindow::OnPreOpen() { closeDelay.Hide(); }

void SignInWindow::OnOpen() {
  closeDelay.Start(this);
  WindowKit::TriggerPoint("openSignInWin");
}

void SignInWindow::OnClose() {
  BaseWindow::OnClose();
  closeDelay.Stop(this);
}

void SignInWindow::DestroyUI() {
  // The retry runs on the delegator and not on this window, so it has to be stopped by hand. The
  // HasInstance test keeps teardown from asking for a delegator that no longer exists.
  if (RetryPending() && CoDelegator::HasInstance()) CoDelegator::StopCoroutineEx(retry_);
  retry_ = {};
}

// ---- Showing the calendar ----

GameObject* SignInWindow::Cell(size_t index) const {
  // Gives null both for an index past the list and for a cell that was not found, which is why
  // ShowTick tests the result before it looks for the tick.
  return index < SignItems.size() ? SignItems[index].Get() : nullptr;
}

void SignInWindow::ShowTick(size_t index, bool on) const {
  if (GameObject* cell = Cell(index)) WindowKit::SetActive(cell->Find("imgDone"), on);
}

void SignInWindow::ShowLayout(bool bonusOnly) const {
  WindowKit::SetActive(gameObject()->Find("imgBg/Grid"), !bonusOnly);
  WindowKit::SetActive(Cell(kDay7), !bonusOnly);
  WindowKit::SetActive(Cell(kBonus), bonusOnly);
  if (bonusOnly) Util::SetText(EngineExt::GetChildControl<engine::Text>(Cell(kBonus), "txtDay"), kDailyBonus);
}

void SignInWindow::RefreshButton(bool checkedIn) const {
  WindowKit::SetActive(finger.Get(), !checkedIn);
  engine::Button* b = btnSignIn.Get();
  if (!b) return;
  b->SetInteractable(!checkedIn);
  GameObject* go = b->gameObject();
  Util::SetText(EngineExt::GetChildControl<engine::Text>(go, "Text"), checkedIn ? "Collected" : "Watch Ad");
  // Yellow while the ad can be watched, grey once today is collected.
  ToolMgr::SetSprite(b->GetComponent<engine::Image>(), checkedIn ? "bt_grey" : "bt_yellow");
  WindowKit::SetActive(go->Find("imgAD"), !checkedIn);
}

void SignInWindow::ScheduleRetry() {
  if (RetryPending()) return;  // one retry at a time, however often the record is asked for
  engine::Weak<SignInWindow> self(this);
  retry_ = EngineExt::DelayCall(
      CoDelegator::Instance(),
      [self] {
        if (SignInWindow* w = self.Get()) {
          // The handle may still count as pending while its own callback runs. Clearing it first
          // lets RefreshUI schedule the next retry if the record is still absent; otherwise the
          // chain could end here.
          w->retry_ = {};
          w->RefreshUI();
        }
      },
      kRetrySeconds);
}

void SignInWindow::RefreshUI() {
  std::shared_ptr<Vuxa::CheckInInfo> info = Vuxa::GameSDK::checkInInfo();
  if (!info) {
    ScheduleRetry();
    return;
  }
  // A short calendar leaves the cells as they were and schedules no retry, unlike an absent
  // record.
  if (!FullCalendar(*info)) return;
  const auto& list = info->checkInList;
  for (size_t i = 0; i < kCalendarSize; ++i) {
    // Every tick is cleared before the done days are set again, so a calendar that was reset keeps
    // no ticks from the earlier round.
    ShowTick(i, false);
    Util::SetText(EngineExt::GetChildControl<engine::Text>(Cell(i), "txtCoin"),
                  fmt::format("+{}", list[i].rewardAmount));
  }
  const int d = info->checkInDays;
  const bool t = info->todayHasCheckIn;
  // checkInDays counts the days done, with today included once it is collected. At 8 or more only
  // the bonus cell shows, and its tick stands for today alone.
  if (d > kWeek) {
    ShowLayout(true);
    ShowTick(kBonus, t);
  } else {
    // The seventh day shows until the next day begins; then only the bonus does. Before it the
    // first week's layout shows (again, for a calendar that was reset).
    ShowLayout(d == kWeek && !t);
    // With d = 3 this ticks cells 0 to 2, and with d = 7 it reaches kDay7. A zero or negative
    // count ticks nothing. When d is 7 and today is still open, the ticks go to cells the bonus
    // layout has just hidden.
    for (int i = 0; i < d; ++i) ShowTick(static_cast<size_t>(i), true);
  }
  RefreshButton(t);
}

// ---- Buttons ----

void SignInWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
  WindowKit::TriggerAd(AdEvent::closeWindow);
}

void SignInWindow::OnSignInClick() {
  WindowKit::PlayClick();
  engine::Weak<SignInWindow> self(this);
  WindowKit::TriggerAd(AdEvent::signIn, [self] {
    if (SignInWindow* w = self.Get()) w->SignIn();
  });
}

void SignInWindow::SignIn() {
  std::shared_ptr<Vuxa::CheckInInfo> info = Vuxa::GameSDK::checkInInfo();
  if (!info) {
    engine::log::Warn("SignInWindow: no check-in record to check in on");
    return;
  }
  // Tested again after the ad, since the record may have changed while it played; a day already
  // collected is not sent twice.
  if (info->todayHasCheckIn || !FullCalendar(*info)) return;
  const int previous = std::max(info->checkInDays, 0);
  // The shared record is marked before the SDK answers, so a repaint or another tap in the
  // meantime already sees today as collected.
  info->todayHasCheckIn = true;
  // The count stays at the largest int instead of overflowing.
  if (previous < std::numeric_limits<int>::max()) info->checkInDays = previous + 1;
  // The number of days done before today is also the index of today's entry: 0 picks the first
  // day, 6 the seventh, and 7 or more stays on the bonus entry.
  const std::string id = info->checkInList[std::min(static_cast<size_t>(previous), kBonus)].id;
  CloseWindow();
  if (!Vuxa::PelkoSDK::HasInstance()) {
    engine::log::Warn("SignInWindow: no SDK bridge to check in with");
    return;
  }
  engine::Weak<SignInWindow> self(this);
  Vuxa::PelkoSDK::Instance()->checkIn(id, [self](std::shared_ptr<Vuxa::CheckInResult> result) {
    if (SignInWindow* w = self.Get()) w->OnCheckIn(result);
  });
}

void SignInWindow::OnCheckIn(const std::shared_ptr<Vuxa::CheckInResult>& result) {
  if (!result) return;  // the balance waits for the next refresh of the SDK data
  if (!ValidAnswer(*result)) {
    engine::log::Error("SignInWindow: check-in answer refused, rewardAmount " + std::to_string(result->rewardAmount) +
                       " total " + std::to_string(result->total));
    return;
  }
  std::shared_ptr<Vuxa::UserInfo> user = Vuxa::GameSDK::user();
  if (!user) {
    engine::log::Warn("SignInWindow: check-in answered without an account record; the balance waits");
    return;
  }
  // The SDK's total replaces the balance instead of the reward being added to it, so the same
  // answer arriving twice would not count twice. It is set before the messages below, so a
  // listener that reads the account finds the new balance.
  user->cashCoin = result->total;
  WindowKit::PlaySound("cost");
  WindowKit::Vibrate(VibrateType::GetCoin);
  Send::SendMsg(msg::ShowCoin{AdRewardMgr::kMaskCash});
  Vuxa::Send::SendMsg(Vuxa::msg::CashChange{result->total, result->rewardAmount});
  RefreshUI();
  // The callback captures nothing of the window, so the message goes out even if the window is
  // gone by then.
  Vuxa::GameSDK::UpdateSDKData([] { Send::SendMsg(msg::UpdateCheckIn{}); });
  engine::log::Info("checkIn 回调成功");
}
