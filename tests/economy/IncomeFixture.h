#pragma once
// The economy world with the player-record managers started in the game's order and a clock that
// the test moves: `Away(s)` is a trip to the background of `s` seconds and back.
#include <cstdint>
#include <string>

#include "economy/BattleMgr.h"
#include "economy/EconomyFixture.h"
#include "economy/InComeMgr.h"
#include "economy/TaskMgr.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "framework/TimeMgr.h"

namespace incometest {

class IncomeTest : public econtest::EconomyTest {
 protected:
  // A start of the game: history first, the city managers, the income clock last.
  void StartGame() {
    BattleMgr::Instance().Init();
    Boot();
    TaskMgr::Instance().Init();
    InComeMgr::Instance().Init();
  }
  // The app quits and a new process starts over the same store `seconds` later.
  void QuitAndStartAgain(int64_t seconds) {
    InComeMgr::Instance().OnQuitGame();
    Advance(seconds);
    Restart();
    BattleMgr::Instance().Init();
    TaskMgr::Instance().Init();
    InComeMgr::Instance().Init();
  }
  void Away(int64_t seconds) {
    InComeMgr::Instance().OnQuitGame();
    Advance(seconds);
    InComeMgr::Instance().GetOffTime();
  }
  static void Advance(int64_t seconds) { engine::Clock::AdvanceMs(seconds * 1000); }
  static int64_t Now() { return TimeMgr::GetTimeStamp(true); }
  static std::string Saved(const char* key) { return LocalSave::GetString(key, "<none>"); }
  static InComeMgr& income() { return InComeMgr::Instance(); }
  // A big number as a plain amount.
  static double Value(const BigNumber& n) {
    double v = n.Number();
    for (int i = 0; i < n.Units(); ++i) v *= 1000;
    return v;
  }
};

}  // namespace incometest
