/*
 * Checks the saved game on disk: when its backup copy is refreshed, and that clearing it really
 * yields a new game. Both tests run the whole game over a temporary directory; one reads the
 * backup database directly through SQLite, the other restarts the game and compares the gold and
 * the run count with a first start.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "economy/CurrencyMgr.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "framework/BigNumber.h"
#include "framework/GameBoot.h"
#include "framework/LocalSave.h"
#include "refdata/RefEnums.h"
#include "support/GameFixture.h"
#include "ui/AdminWindow.h"

namespace {

double Gold() {
  const BigNumber& n = CurrencyMgr::Instance().CurGold();
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}

// The integer saved under `key` in the database file at `path`, or -1.
int64_t SavedInt(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  int64_t out = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT ival FROM prefs WHERE key = '" + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      out = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
  }
  // Closed even after a failed open, since SQLite can hand back a handle along with the error.
  sqlite3_close(db);
  return out;
}

// The whole game over a data directory on disk.
class SaveRecoveryTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = GameTest::Options();
    o.dataDir = dir.str();
    o.gm = true;
    return o;
  }
  void QuitAndRunAgain() {
    GameBoot::Quit();
    zrtest::ResetProcessState();
    ASSERT_TRUE(GameBoot::Start(Options()));
    ASSERT_TRUE(WaitForStartUp());
  }
  std::string Bak() const { return dir.str() + "/prefs.db.bak"; }
  zrtest::TempDir dir;
};

TEST_F(SaveRecoveryTest, GoingToTheBackgroundRefreshesTheLastGoodCopy) {
  engine::Prefs().SetInt("probe", 42);
  RunFor(2.0);
  // Two seconds of play have not put the probe in the copy, so its arrival below is due to the
  // Background event.
  EXPECT_EQ(SavedInt(Bak(), "probe"), -1);
  engine::Engine::Get().RaiseAppEvent(engine::AppEvent::Background);
  EXPECT_EQ(SavedInt(Bak(), "probe"), 42);
}

TEST_F(SaveRecoveryTest, ClearingSavedDataGivesAFreshGameAtTheNextStart) {
  // Taken before any time is played, as the baseline for a new game.
  const double freshGold = Gold();
  RunFor(30.0);
  CurrencyMgr::Instance().AddGold(int64_t{50000});
  RunFor(3.0);
  QuitAndRunAgain();
  // A lower bound, because the trains earn as well. It proves the gold survived a restart, so the
  // clearing has something to erase.
  ASSERT_GT(Gold(), freshGold + 50000 - 1);

  AdminWindow* admin = AdminWindow::Instance();
  ASSERT_NE(admin, nullptr);
  admin->ClearAll();
  // The game goes on earning and saving, as the managers do, until the player closes the tip.
  CurrencyMgr::Instance().AddGold(int64_t{1000});
  RunFor(10.0);
  QuitAndRunAgain();
  EXPECT_DOUBLE_EQ(Gold(), freshGold);
  // A count of 1 is what a first start leaves, so the earlier runs are forgotten too.
  EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 0), 1);
}

}  // namespace
