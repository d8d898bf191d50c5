#pragma once
// The daily check-in calendar. The calendar (eight cash entries and the player's progress) is the
// SDK's: the window shows the facade's check-in record, lets the player check in once a day by
// watching a rewarded ad, sends the check-in to the SDK and takes over the cash total it answers.
//
// Cells, in entry order: the six children of "imgBg/Grid" (days 1–6), "imgBg/btnSigninDay7" (the
// special seventh day) and "imgBg/btnSigninDayN" (the "Daily Bonus" paid every day after the
// seventh); each has a tick "imgDone" and a reward text "txtCoin", the last one a "txtDay" too. For
// the first seven days the grid and the day-7 cell show, with ticks on the days done; from the
// eighth day on only the bonus cell does.
//
// Opened by the main window (its button, and once per run when today is open). Sends `ShowCoin`
// [2] and the SDK layer's `CashChange` [total, amount] when a check-in is paid, and `UpdateCheckIn`
// once the SDK data are refreshed after it; handles no message.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindow.h"
#include "ui/DelayedCloseButton.h"

namespace Vuxa {
struct CheckInResult;
}

class SignInWindow : public BaseWindowWrapper<SignInWindow> {
  ZR_COMPONENT(SignInWindow)
 public:
  static constexpr size_t kCalendarSize = 8;
  static constexpr size_t kGridCells = 6;
  static constexpr size_t kDay7 = 6;   // index of the special seventh day
  static constexpr size_t kBonus = 7;  // index of the daily bonus
  static constexpr int kWeek = 7;      // days of the first week, the seventh included
  static constexpr float kRetrySeconds = 3.0f;
  static constexpr const char* kDailyBonus = "Daily Bonus";
  // A check-in answer beyond these is refused (nothing is paid).
  static constexpr int kMaxCheckInReward = 100000;
  static constexpr int kMaxCashTotal = 1000000000;

  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::Button> btnSignIn;
  engine::Weak<engine::GameObject> finger;
  // The close button's delayed appearance (its scale at creation and the delayed task).
  DelayedCloseButton closeDelay;
  std::vector<engine::Weak<engine::GameObject>> SignItems;

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnPreOpen() override;
  void OnOpen() override;
  void OnClose() override;
  void DestroyUI() override;

  // Shows the facade's check-in record; without one, tries again every 3 s until it exists.
  void RefreshUI();
  void OnCloseClick();
  void OnSignInClick();
  // The ad was watched: checks today in on the facade's record and asks the SDK to check in.
  void SignIn();
  // The SDK's answer to the check-in (none when it failed).
  void OnCheckIn(const std::shared_ptr<Vuxa::CheckInResult>& result);

  // A retry of RefreshUI is waiting.
  bool RetryPending() const { return retry_.Valid() && !retry_.IsDone(); }

 private:
  engine::GameObject* Cell(size_t index) const;
  void ShowTick(size_t index, bool on) const;
  // The grid and the day-7 cell (`bonusOnly` false), or the daily-bonus cell alone.
  void ShowLayout(bool bonusOnly) const;
  void RefreshButton(bool checkedIn) const;
  void ScheduleRetry();

  engine::RoutineHandle retry_;
};
