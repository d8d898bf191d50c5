// Fuzz target over the saved state: the input fills the preference store with values for the keys
// the game reads — of the right type or another, extremes, garbage text — then the game boots
// headless with the automatic player, runs a few hundred fixed steps and quits. Besides "never
// crashes" (ASan, UBSan: no overflow on a saved value) it holds what a player relies on: the game
// starts, every level it uses is inside its table's range, and the gold is a finite, non-negative
// amount.
//
// Input: records of [key index (2 bytes)] [kind (1 byte)] [payload]; a key no record names stays
// absent, as in a new game.
//
// With libFuzzer (clang, -fsanitize=fuzzer) libFuzzer's own main runs. Built as plain code, the
// weak main of ReplayMain.h runs each file named on the command line (or standard input) once.
// Define ZR_FUZZ_NO_MAIN to include this file elsewhere (the save tests replay the seeds).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/StationInfo.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"

namespace savefuzz {

constexpr int kCities = 8;
constexpr int kGradedRows = 8;
constexpr int kDays = 7;

// Every key the game reads from the store (rows and cities beyond the tables included: a damaged
// store can hold those too).
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {"Grade",
                                  "Exp",
                                  "CurSceneIDKey",
                                  "cur_step",
                                  "Tutorial",
                                  "HasRating",
                                  "StationTipKey",
                                  "OpenMusic",
                                  "OpenVibrate",
                                  "bankTip",
                                  "CashTips",
                                  "BankShowTimes",
                                  "DoubleGold",
                                  "ShowDouble",
                                  "DoubleTime",
                                  "Double15",
                                  "LastTimeKey",
                                  "OfflineTime",
                                  "FirstTimeKey",
                                  "OpenTimeKey",
                                  "NUMBER_KEYGold",
                                  "UNITS_KEYGold",
                                  "Gold",
                                  "engine.deviceId",
                                  "Simu_increaseProperty",
                                  "Simu_checkInDays",
                                  "Simu_checkInLastDay",
                                  "Simu_ppCoin",
                                  "Simu_userId",
                                  "Simu_accountId",
                                  "Simu_exchangeHistory",
                                  "SignInDay",
                                  "GradeNum",
                                  "BestScore",
                                  "GameTimes",
                                  "ReliveTimes",
                                  "Nothing"};
    for (int g = 0; g < 4; ++g) k.push_back("guide_" + std::to_string(g));
    for (int t = 1; t <= 12; ++t) k.push_back("TaskComplete" + std::to_string(t));
    for (int d = 0; d < kDays; ++d) k.push_back("ppCollect_" + std::to_string(d));
    for (const char* shop : {"newUser", "amazonShop", "googleShop", "paypalShop", "steamShop", "starbucksShop"})
      for (int s = 1; s <= 3; ++s)
        k.push_back(std::string("Simu_shopStock_vuxa-simu-") + shop + "-" + std::to_string(s));
    for (int c = 1; c <= kCities; ++c) {
      const std::string id = std::to_string(c);
      for (const char* p : {"SceneUnLockKey_", "SceneCanBuyKey_", "SceneRoadLvKey_", "SceneBankKey_"})
        k.push_back(p + id);
      for (const char* t : {"Price", "Speed", "Train"}) k.push_back(id + "_" + t);
      for (const char* t : {"BusSpeed", "BusPeople", "PeopleSpeed", "StationPeople"})
        k.push_back("Station_" + id + "_" + t);
      for (int r = 0; r <= kGradedRows; ++r) {
        k.push_back(id + "_FacilityGradeKey_" + std::to_string(r));
        k.push_back(id + "_OrnamentGradeKey_" + std::to_string(r));
      }
    }
    return k;
  }();
  return keys;
}

// The values a damaged or edited store is most likely to hold.
constexpr int32_t kInts[] = {0,
                             1,
                             -1,
                             2,
                             -5,
                             10,
                             21,
                             41,
                             1000000000,
                             2000000000,
                             std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max() - 1,
                             100,
                             1000000};
const float kFloats[] = {0.0f,
                         -1.0f,
                         1e30f,
                         -1e30f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::denorm_min(),
                         3600.5f};
const char* const kTexts[] = {"",
                              "0",
                              "-1",
                              "1797940800",
                              "99999999999999999999",
                              "-9223372036854775808",
                              "9223372036854775807",
                              "1e308",
                              "nan",
                              "inf",
                              " 12 ",
                              "+5",
                              "12s",
                              "{}",
                              "[{\"x\":1}]",
                              "\xff\xfe\x00garbage"};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool Done() const { return p_ >= end_; }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
  }
  std::string Text() {
    const size_t n = Byte();
    std::string s;
    while (s.size() < n && !Done()) s += static_cast<char>(Byte());
    return s;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

void Fill(const uint8_t* data, size_t size) {
  engine::PrefStore& store = engine::Prefs();
  const auto& keys = Keys();
  Reader in(data, size);
  while (!in.Done()) {
    const uint16_t hi = in.Byte();
    const std::string& key = keys[((hi << 8) | in.Byte()) % keys.size()];
    switch (in.Byte() % 6) {
      case 0: store.SetInt(key, kInts[in.Byte() % std::size(kInts)]); break;
      case 1: store.SetInt(key, static_cast<int32_t>(in.Word())); break;
      case 2: store.SetFloat(key, kFloats[in.Byte() % std::size(kFloats)]); break;
      case 3: {
        const uint32_t bits = in.Word();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        store.SetFloat(key, f);
        break;
      }
      case 4: store.SetString(key, kTexts[in.Byte() % std::size(kTexts)]); break;
      default: store.SetString(key, in.Text()); break;
    }
  }
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "save_fuzz invariant broken: %s\n", what);
  std::abort();
}

void CheckRanges() {
  const int grade = GradeMgr::Instance().CurGrade();
  Check(grade >= 1 && grade <= GradeMgr::kMaxGrade, "a level out of range");
  Check(GradeMgr::Instance().CurExp() >= 0, "negative experience");
  const BigNumber& gold = CurrencyMgr::Instance().CurGold();
  Check(std::isfinite(gold.Number()) && gold.Number() >= 0, "gold is not a finite, non-negative amount");
  Check(gold.Units() >= 0, "gold with negative units");
  for (int c = 1; c <= kCities; ++c) {
    if (const UpgradeInfo* u = UpgradeMgr::Instance().GetUpgradeInfo(c))
      for (UpgradeType t : kUpgradeTypes) {
        const int lv = u->GetLv(t);
        Check(lv >= 1 && lv <= GetUpgradeRule(t).maxLevel, "a train level out of range");
      }
    const StationInfo s(c);
    for (StationType t : kStationTypes) {
      const int lv = s.GetLv(t);
      Check(lv >= 1 && lv <= s.GetMax(t), "a station level out of range");
    }
  }
}

// One whole run: a fresh process state, the filled store, start-up, play, quit.
void RunGame(const uint8_t* data, size_t size) {
  GameBoot::Shutdown();
  engine::ResetPrefs();
  engine::Clock::SetFixedMs(1797940800000);  // 2026-12-23 12:00:00 UTC: runs repeat exactly
  Fill(data, size);
  BootOptions options;
  options.autoplay = true;
  Check(GameBoot::Start(options), "the start-up scene did not load");
  engine::Engine& eng = engine::Engine::Get();
  bool started = false;
  for (int i = 0; i < 600 && !started; ++i) {
    eng.Frame(1.0 / 30.0);
    started = Launch::HasInstance() && Launch::Instance()->init;
  }
  Check(started, "start-up never finished");
  eng.RunFor(6.0);  // 300 fixed steps of 0.02 s
  CheckRanges();
  GameBoot::Quit();
  GameBoot::Shutdown();
  engine::ResetPrefs();
}

}  // namespace savefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  savefuzz::RunGame(data, size);
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  return 0;
}

#include "ReplayMain.h"
