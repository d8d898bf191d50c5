#pragma once
// The player's history across runs: when the game was first started and last opened and whether
// the first-tap hint has been dismissed; and the decision whether to offer the offline reward once
// the SDK data have been refreshed.
#include <cstdint>

#include "framework/MsgArgs.h"
#include "framework/Singleton.h"

class BattleMgr : public Singleton<BattleMgr> {
 public:
  static constexpr const char* TUTORIAL_KEY = "Tutorial";
  static constexpr const char* OPEN_TIME_KEY = "OpenTimeKey";
  static constexpr const char* FIRST_TIME_KEY = "FirstTimeKey";
  // The rating prompt's saved answer (written by the rating window).
  static constexpr const char* HAS_RATING_KEY = "HasRating";
  static constexpr const char* OFFLINE_WINDOW = "OffLineWindow";
  static constexpr int64_t kDaySeconds = 86400;

  // Reads the tutorial flag, stamps this start and, on the first start ever, the first start.
  void Init();
  void Clear() {}

  bool Tutorial() const { return m_Tutorial; }
  void Tutorial(bool value);
  int64_t OpenTime() const { return m_openTime; }
  void OpenTime(int64_t value);
  int64_t FirstTime() const { return m_firstTime; }
  void FirstTime(int64_t value);

  // Whole days since the first start.
  int KeepDays() const;
  // At least one full day has passed since the first start.
  bool IsOldUser() const;
  bool HasRating() const;

  // Refreshes the SDK data, then opens the offline window when it is due and the survey wall is
  // closed; the main window's sign-in check (`UpdateCheckIn`) always follows, never overlaps it.
  void OpenOfflineWindow();
  // The offline window's one argument: the action it runs when it closes (sends `UpdateCheckIn`).
  static MsgArgs OfflineWindowArgs();
  // Called by the main window after a reward effect has finished; nothing follows from it yet.
  void ADShowOffline() {}
  void StartBattle();

 private:
  bool m_Tutorial = false;
  int64_t m_openTime = 0;
  int64_t m_firstTime = 0;
};
