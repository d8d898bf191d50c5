// Two minutes of play in the first city, booted headless with a fixed seed: the gold and the
// experience the player ends with must be exactly what the passengers who boarded and alighted
// paid, counted from the bus messages of the run itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <variant>

#include "ads/AdRewardMgr.h"
#include "city/GroupInfo.h"
#include "city/MovePointMgr.h"
#include "city/SceneMgr.h"
#include "economy/IAdRewards.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/UpgradeMgr.h"
#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "support/GameFixture.h"

namespace {

constexpr int kCity = 1;
constexpr uint64_t kSeed = 7031;
constexpr double kRunSeconds = 120;

double Value(const BigNumber& n) {
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}

template <class T>
bool Is(const MsgArgs& a, size_t i) {
  return i < a.size() && std::holds_alternative<T>(a[i]);
}

// Listens on the game bus the way any game component does and keeps the tallies of the run.
// Registered after start-up, so the experience handler of the level record has already run when
// it hears `AddExp`; a level-up that is due is then collected at once, the way a player who
// always taps the level-up button would, so that no experience is refused while one waits.
class Recorder {
 public:
  std::map<int, int> boardings;      // city → passengers who boarded (`TrainPeopleChange`)
  std::map<int, int> unloadings;     // city → passengers who alighted (`PeopleLeave`)
  std::map<int, int> boardedPerCar;  // car of the first city → passengers who boarded it
  int expMessages = 0;
  int expSum = 0;
  int goldChanges = 0;
  int levelUps = 0;
  int expCollected = 0;  // experience handed in with the level-ups
  int badPayloads = 0;

  void Attach() {
    subs.Tap(SendType::TrainPeopleChange, this, &Recorder::OnBoard);
    subs.Tap(SendType::PeopleLeave, this, &Recorder::OnLeave);
    subs.Tap(SendType::AddExp, this, &Recorder::OnExp);
    subs.Tap(SendType::GoldChange, this, &Recorder::OnGold);
  }
  void Detach() { subs.Clear(); }

  // city id, car index, colour
  void OnBoard(const MsgArgs& a) {
    if (a.size() != 3 || !Is<int32_t>(a, 0) || !Is<int32_t>(a, 1) || !Is<int32_t>(a, 2) || !IsColour(a.Int(2))) {
      ++badPayloads;
      return;
    }
    ++boardings[a.Int(0)];
    if (a.Int(0) == kCity) ++boardedPerCar[a.Int(1)];
  }
  // city id, start delay, colour
  void OnLeave(const MsgArgs& a) {
    if (a.size() != 3 || !Is<int32_t>(a, 0) || !Is<float>(a, 1) || !Is<int32_t>(a, 2) || !IsColour(a.Int(2)) ||
        a.Float(1) < 0) {
      ++badPayloads;
      return;
    }
    ++unloadings[a.Int(0)];
  }
  void OnExp(const MsgArgs& a) {
    if (a.size() != 1 || !Is<int32_t>(a, 0)) {
      ++badPayloads;
      return;
    }
    ++expMessages;
    expSum += a.Int(0);
    GradeMgr& grade = GradeMgr::Instance();
    if (grade.canLvUp) {
      expCollected += grade.CurExp();
      ++levelUps;
      Send::SendMsg(msg::LevelUp{});
    }
  }
  void OnGold(const MsgArgs&) { ++goldChanges; }
  Subscriptions subs;

 private:
  static bool IsColour(int c) { return c >= 1 && c <= 4; }
};

// What one run of the first city came to, checked against what its passengers owe.
struct Outcome {
  int fares = 0;
  double gold = 0;
};

class CityFlowTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = GameTest::Options();
    o.seed = kSeed;
    return o;
  }
  void TearDown() override {
    rec.Detach();
    GameTest::TearDown();
  }
  // Starts the game again from nothing (same seed) with a fresh recorder.
  void Reboot() {
    rec.Detach();
    zrtest::ResetProcessState();
    ASSERT_TRUE(GameBoot::Start(Options()));
    ASSERT_TRUE(WaitForStartUp());
    std::destroy_at(&rec);  // it holds registrations, so it is rebuilt in place rather than assigned
    std::construct_at(&rec);
  }
  // Plays kRunSeconds in the first city, the player pressing on the city view every `pressEvery`
  // seconds (0: never), and checks the pay against the recorded boardings and unloadings.
  Outcome PlayAndCheck(double pressEvery);

  Recorder rec;
};

Outcome CityFlowTest::PlayAndCheck(double pressEvery) {
  Outcome out;
  EXPECT_EQ(SceneMgr::Instance().CurSceneID(), kCity);
  EXPECT_EQ(SceneMgr::Instance().GetUnlockNum(), 1);
  const UpgradeInfo* city = UpgradeMgr::Instance().GetUpgradeInfo(kCity);
  if (!city) {
    ADD_FAILURE() << "no train upgrades for city " << kCity;
    return out;
  }
  const double price = Value(city->GetPriceValue());
  EXPECT_GT(price, 0);
  EXPECT_FLOAT_EQ(AdRewards::Get().GoldMultiple(), 1.0f);  // no ad reward is running
  const double goldBefore = Value(CurrencyMgr::Instance().CurGold());
  const int expBefore = GradeMgr::Instance().CurExp();
  const int levelBefore = GradeMgr::Instance().CurGrade();
  EXPECT_FALSE(GradeMgr::Instance().canLvUp);
  // The ad manager's own offers ask for advertisements, and one shown would pause the city half-way
  // through the run.
  AdRewardMgr& ads = AdRewardMgr::Instance();
  ads.showTime = ads.showTimePP = ads.flyMaxTime = std::numeric_limits<float>::max();

  rec.Attach();
  if (pressEvery > 0) {
    for (double t = 0; t < kRunSeconds; t += pressEvery) {
      Send::SendMsg(msg::TrainAcc{});
      Send::SendMsg(msg::PeopleAcc{});
      RunFor(pressEvery);
    }
  } else {
    RunFor(kRunSeconds);
  }
  rec.Detach();

  EXPECT_EQ(rec.badPayloads, 0);
  const int boarded = rec.boardings[kCity];
  const int unloaded = rec.unloadings[kCity];
  const int fares = boarded + unloaded;
  // Several rounds of a two-car train with passengers waiting from the start: both kinds happen.
  EXPECT_GT(boarded, 0);
  EXPECT_GT(unloaded, 0);
  EXPECT_LE(unloaded, boarded);
  // Only the first city is unlocked; the others' trains stand still.
  EXPECT_EQ(rec.boardings.size(), 1u);
  EXPECT_LE(rec.unloadings.size(), 1u);
  // Nobody rides in a car the train does not have.
  const GroupInfo* train = MovePointMgr::Instance().GetGroup(kCity);
  if (!train) {
    ADD_FAILURE() << "no train for city " << kCity;
    return out;
  }
  for (const auto& [car, n] : rec.boardedPerCar) {
    EXPECT_GE(car, 0);
    EXPECT_LT(car, train->CarCount());
  }
  // Whoever boarded and did not alight is still aboard or was carried to the end of a loop.
  EXPECT_GE(boarded - unloaded, train->RidingCount());

  // Gold: one ticket for every boarding and one for every unloading, and nothing else.
  EXPECT_EQ(rec.goldChanges, fares);
  const double gained = Value(CurrencyMgr::Instance().CurGold()) - goldBefore;
  EXPECT_NEAR(gained, fares * price, 1e-6 * std::max(1.0, fares * price));

  // Experience: 5 for each of them, all of it counted since level-ups were collected at once.
  EXPECT_EQ(rec.expMessages, fares);
  EXPECT_EQ(rec.expSum, 5 * fares);
  const GradeMgr& grade = GradeMgr::Instance();
  EXPECT_EQ(grade.CurExp() + rec.expCollected - expBefore, 5 * fares);
  EXPECT_EQ(grade.CurGrade(), levelBefore + rec.levelUps);
  // From level 1 with no experience, reaching level n takes 50·(n−1)·(n+2) experience.
  if (levelBefore == 1 && expBefore == 0) {
    int level = 1;
    while (50 * level * (level + 3) <= 5 * fares) ++level;
    EXPECT_EQ(grade.CurGrade(), level);
  }
  std::printf("city %d, %g s, press every %g s: %d boarded, %d alighted, price %g, gold +%g, level %d, exp %d\n", kCity,
              kRunSeconds, pressEvery, boarded, unloaded, price, gained, grade.CurGrade(), grade.CurExp());
  out.fares = fares;
  out.gold = gained;
  return out;
}

TEST_F(CityFlowTest, TwoMinutesInTheFirstCityPayExactlyWhatTheRecordedPassengersOwe) { PlayAndCheck(0); }

TEST_F(CityFlowTest, TheSameSeedPlaysTheSameTwoMinutes) {
  const Outcome first = PlayAndCheck(0);
  Reboot();
  const Outcome second = PlayAndCheck(0);
  EXPECT_EQ(second.fares, first.fares);
  EXPECT_DOUBLE_EQ(second.gold, first.gold);
}

// Presses 0.3 s apart keep the current city stepping twice per fixed step for the whole run.
TEST_F(CityFlowTest, HoldingTheBoostCarriesMorePassengersAndStillPaysEachOnce) {
  const Outcome plain = PlayAndCheck(0);
  Reboot();
  const Outcome boosted = PlayAndCheck(0.3);
  EXPECT_GT(boosted.fares, plain.fares);
}

}  // namespace
