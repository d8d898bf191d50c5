// A store that holds hostile values — out of range, of another type, at the limits of an int —
// still starts, plays with the automatic player and quits; the log names the key, the stored
// value and the value used; the rest of the player's progress is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "city/TestProxy.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/StationInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Prefs.h"
#include "framework/BigNumber.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "support/GameFixture.h"

namespace {

// Puts damaged values into the preference store, starts the game on them and checks both the log
// and what the game then holds. Most of it runs inside the test process: a good record is saved,
// one entry is overwritten with a bad value, and only then does the game boot, since the values
// have to be in the store before they are read. The last test writes a database file instead and
// runs the program itself on it twice, judging by its log and state file.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
// Seconds of the test clock, the upper limit that the LastTimeKey warning quotes. It must stay
// above kCases, whose rows are built from it in order of definition.
const std::string kNow = std::to_string(zrtest::kTestNowMs / 1000);

struct Case {
  const char* key;
  // The type counts as much as the value: the rows spell out int32_t, float or string because a
  // value of the wrong type is itself one of the faults tried.
  engine::PrefValue stored;
  std::string line;  // the one warning the read writes
};

// A number out of range is replaced by the nearest limit: 1000000000 in 1...10 gives 10, and -7 in
// 1...20 gives 1. A value of the wrong type gives the default instead, so 3.0f is not taken as
// level 3. A text that holds a whole number is judged by range, while one too long for 64 bits
// counts as no number and is logged in quotes.
const Case kCases[] = {
    {"1_Train", int32_t{1000000000}, "saved value 1_Train = 1000000000 is out of range 1...10; using 10"},
    {"Station_1_StationPeople", int32_t{1000000000},
     "saved value Station_1_StationPeople = 1000000000 is out of range 1...10; using 10"},
    {"Station_1_BusPeople", int32_t{1000000000},
     "saved value Station_1_BusPeople = 1000000000 is out of range 1...10; using 10"},
    {"Grade", kIntMax, "saved value Grade = 2147483647 is out of range 1...1000000; using 1000000"},
    {"1_Speed", kIntMax, "saved value 1_Speed = 2147483647 is out of range 1...20; using 20"},
    {"Station_1_PeopleSpeed", int32_t{-7}, "saved value Station_1_PeopleSpeed = -7 is out of range 1...20; using 1"},
    {"UNITS_KEYGold", int32_t{-5}, "saved value UNITS_KEYGold = -5 is out of range 0...100; using 0"},
    {"UNITS_KEYGold", int32_t{2000000000}, "saved value UNITS_KEYGold = 2000000000 is out of range 0...100; using 100"},
    {"1_Train", 3.0f, "saved value 1_Train = 3f is not a whole number; using 1"},
    {"Grade", std::string("7"), "saved value Grade = \"7\" is not a whole number; using 1"},
    {"NUMBER_KEYGold", int32_t{5}, "saved value NUMBER_KEYGold = 5 is not a text; using \"0\""},
    {"LastTimeKey", std::string("-9223372036854775808"),
     "saved value LastTimeKey = -9223372036854775808 is out of range 0..." + kNow + "; using 0"},
    {"OfflineTime", std::string("99999999999999999999"),
     "saved value OfflineTime = \"99999999999999999999\" is not a whole number; using 0"},
    {"DoubleTime", std::numeric_limits<float>::quiet_NaN(),
     "saved value DoubleTime = nanf is not a finite number; using 0f"},
    {"GameTimes", int32_t{-1}, "saved value GameTimes = -1 is out of range 0...2147483647; using 0"},
    {"Exp", int32_t{-40}, "saved value Exp = -40 is out of range 0...2147483647; using 0"},
    {"SceneBankKey_1", kIntMax, "saved value SceneBankKey_1 = 2147483647 is out of range 0...20; using 20"},
    {"Tutorial", int32_t{7}, "saved value Tutorial = 7 is not 0 or 1; using 0"},
};

// A record in the middle of play that each case damages in one place.
void SaveProgress() {
  engine::PrefStore& s = engine::Prefs();
  s.SetInt("GameTimes", 3);
  s.SetInt("Tutorial", 1);
  s.SetInt("Grade", 5);
  // Gold is stored under two keys, the number as text and its unit as an int, so a case can damage
  // one and leave the other whole.
  s.SetString("NUMBER_KEYGold", "123456");
  s.SetInt("UNITS_KEYGold", 0);
  s.SetInt("1_Price", 4);
  s.SetInt("Station_1_BusSpeed", 3);
  s.SetString("LastTimeKey", kNow);
}

// Writes the value with the setter of its own type, without converting it. get_if gives null for
// the types the variant does not hold, so just one setter runs.
void Store(const std::string& key, const engine::PrefValue& v) {
  engine::PrefStore& s = engine::Prefs();
  if (const int32_t* i = std::get_if<int32_t>(&v)) s.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
  if (const std::string* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

class HostileSaveTest : public zrtest::EngineTest {
 protected:
  // Starts without the automatic player, so that the record can be compared before play.
  bool Boot() {
    if (!GameBoot::Start(BootOptions{})) return false;
    // Start returning true does not mean that start-up is over; Launch finishes it over later
    // steps. After 600 steps without it the boot counts as failed, so a stuck start cannot hang
    // the test.
    for (int i = 0; i < 600; ++i) {
      if (Launch::HasInstance() && Launch::Instance()->init) return true;
      Step();
    }
    return false;
  }
};

TEST_F(HostileSaveTest, EachHostileValueIsLoggedAndTheRestOfTheProgressKept) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    // Each case needs a game started from nothing, or managers and stored values of the case
    // before would still be there.
    zrtest::ResetProcessState();
    SaveProgress();
    Store(c.key, c.stored);
    const std::string key = c.key;
    // The capture opens before the boot, because the saved values are read while the game starts.
    engine::LogCapture cap;
    ASSERT_TRUE(Boot());

    if (key != "Grade") {
      EXPECT_EQ(GradeMgr::Instance().CurGrade(), 5);
    }
    const BigNumber& gold = CurrencyMgr::Instance().CurGold();
    // This matches both gold keys, so the full comparison is made only where neither half of the
    // gold was damaged.
    if (key.find("Gold") == std::string::npos) {
      EXPECT_EQ(gold.Number(), 123456.0);
      EXPECT_EQ(gold.Units(), 0);
    }
    if (key == "UNITS_KEYGold") {
      EXPECT_EQ(gold.Number(), 123456.0);  // the amount itself is kept
    }
    UpgradeInfo* city = UpgradeMgr::Instance().GetUpgradeInfo(1);
    ASSERT_NE(city, nullptr);
    // No case touches these two levels, though several damage other values of the same city and
    // station; a repair must not spread to its neighbours.
    EXPECT_EQ(city->GetLv(UpgradeType::Price), 4);
    EXPECT_EQ(StationInfo(1).GetLv(StationType::BusSpeed), 3);

    // The automatic player joins only after the comparisons, since its play may change gold and
    // levels.
    engine::GameObject::Create("TestProxy")->AddComponent<TestProxy>();
    RunFor(10);  // 500 fixed steps of play
    GameBoot::Quit();
    // Counted after quitting, so the exact 1 also covers play and shutdown: the repaired value may
    // not be warned about again.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warn, c.line), 1);
    EXPECT_GE(GradeMgr::Instance().CurGrade(), 1);
    EXPECT_LE(GradeMgr::Instance().CurGrade(), GradeMgr::kMaxGrade);
    EXPECT_GE(CurrencyMgr::Instance().CurGold().Number(), 0.0);
    // One unit above the saved limit is allowed, as the same amount can be written either way:
    // 123456 at unit 100 equals 123.456 at unit 101.
    EXPECT_LE(CurrencyMgr::Instance().CurGold().Units(), BigNumber::kMaxSavedUnits + 1);
  }
}

TEST_F(HostileSaveTest, ANegativeStationLevelMakesAPurchaseCostGold) {
  SaveProgress();
  engine::Prefs().SetString("NUMBER_KEYGold", "1000000");
  engine::Prefs().SetInt("Station_1_BusSpeed", -7);
  ASSERT_TRUE(Boot());
  StationInfo station(1);
  ASSERT_EQ(station.GetLv(StationType::BusSpeed), 1);
  // Held as a value and not as a reference, so it keeps the amount from before the purchase.
  const BigNumber before = CurrencyMgr::Instance().CurGold();
  ASSERT_TRUE(station.CanLvUp(StationType::BusSpeed));
  station.LvUp(StationType::BusSpeed);
  EXPECT_EQ(station.GetLv(StationType::BusSpeed), 2);
  // Together the two checks say that gold went strictly down, using only >=; equal amounts would
  // pass the first and fail the second.
  EXPECT_TRUE(before >= CurrencyMgr::Instance().CurGold());
  EXPECT_FALSE(CurrencyMgr::Instance().CurGold() >= before);
}

std::string Slurp(const std::string& path) {
  // A file that cannot be opened gives an empty string rather than an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // Each search goes on behind the last match, so overlaps are not counted: "aa" is found once in
  // "aaa". `part` must not be empty, or the search would never move on.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The faults that locked a player out for good: the file passes its integrity check, so each later
// start met the same values and aborted. Now the first start repairs them and every start is clean.
TEST(HostileSaveFileTest, ATrainLevelAndStationCapacityOfAThousandMillionStartAndPlay) {
  zrtest::TempDir dir;
  const std::string data = dir.str() + "/data";
  std::filesystem::create_directories(data);
  {
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(data + "/prefs.db"));
    store.SetInt("1_Train", 1000000000);
    store.SetInt("Station_1_StationPeople", 1000000000);
    store.SetInt("Grade", 9);
    // The values are flushed and the store leaves scope before the program opens the same file.
    store.Flush();
  }
  // Both runs use this one command and data folder, so the second starts from what the first left
  // there.
  const std::string cmd = std::string("'") + ZR_BINARY + "' --headless --autoplay --run-seconds 8 --data-dir '" + data +
                          "' --state-json '" + dir.str() + "/state.json' > '" + dir.str() + "/out.txt' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(dir.str() + "/out.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(dir.str() + "/out.txt");
  const std::string log = Slurp(data + "/zanbury-rails.log");
  EXPECT_EQ(Count(log, "saved value 1_Train = 1000000000 is out of range 1...10; using 10"), 1) << log;
  EXPECT_EQ(Count(log, "saved value Station_1_StationPeople = 1000000000 is out of range 1...10; using 10"), 1);
  // With exceptions turned off, a missing or broken state file gives a discarded value, which the
  // next check reports as a plain failure.
  const nlohmann::json state = nlohmann::json::parse(Slurp(dir.str() + "/state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  // At least 9 and not exactly 9, because the automatic player may gain levels during the runs.
  EXPECT_GE(state["level"].get<int>(), 9);  // the valid progress is kept
}

}  // namespace
