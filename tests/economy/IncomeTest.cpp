/*
 * Checks how absence from the game turns into gold, and what a level-up pays. Quitting stamps the
 * time, returning measures the absence from that stamp, and the gathered seconds times the offline
 * rate of the unlocked cities become a reward that waits until it is collected. Gathered time is
 * kept in the store as text, so it outlives a restart, and collecting clears both it and the
 * stamp. The tests move the clock themselves and compare amounts with a base rate of a quarter
 * gold per second.
 */
#include <gtest/gtest.h>

#include "economy/GradeMgr.h"
#include "economy/IncomeFixture.h"
#include "economy/UpgradeMgr.h"
#include "engine/Log.h"
#include "framework/StateReport.h"
#include "refdata/RefEnums.h"

namespace incometest {
namespace {

// One unlocked city at ticket price 50, 2 trains and a 20 s lap: 50 × 2 ÷ 20 × 0.05 gold per second.
constexpr double kFreshBaseRate = 50.0 * 2.0 / 20.0 * InComeMgr::kOfflineRate;

TEST_F(IncomeTest, FirstStartEverMarksTheClockAndGathersNothing) {
  StartGame();
  EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 0), 1);
  EXPECT_EQ(income().OffLineTime(), 0);
  EXPECT_EQ(income().LastTime(), Now());
  EXPECT_FALSE(income().CanShow());
  EXPECT_EQ(Saved(InComeMgr::LAST_TIME_KEY), "<none>");  // read with the current time as default, not written
}

TEST_F(IncomeTest, TheFirstStartGathersNothingEvenAfterAnEarlierStamp) {
  // A quit during the very first loading stamps a time before the clock has started.
  LocalSave::SetString(InComeMgr::LAST_TIME_KEY, std::to_string(Now()));
  // 5000 s would count as an absence on a later start; the first start ever ignores the stamp.
  Advance(5000);
  StartGame();
  EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 0), 1);
  EXPECT_EQ(income().OffLineTime(), 0);
  EXPECT_FALSE(income().CanShow());
}

TEST_F(IncomeTest, TheFreshCityEarnsAQuarterGoldPerSecondOffline) {
  StartGame();
  const BigNumber city = income().GetSceneIncome(1);
  // 50 × 2 ÷ 20 = 5 gold per second is the full income; the offline rate of 0.05 leaves 0.25 of
  // it.
  EXPECT_DOUBLE_EQ(Value(city), 5.0);
  const BigNumber base = income().GetBaseOfflineIncom();
  EXPECT_NEAR(Value(base), 0.25, 1e-6);
  EXPECT_DOUBLE_EQ(Value(base), kFreshBaseRate);
}

TEST_F(IncomeTest, OnlyUnlockedCitiesCountTowardsTheOfflineRate) {
  StartGame();
  ASSERT_FALSE(SceneMgr::Instance().GetInfo(2)->IsUnlock());
  // City 2 earns more than city 1, so the total below would visibly change if a locked city were
  // counted.
  EXPECT_GT(Value(income().GetSceneIncome(2)), Value(income().GetSceneIncome(1)));  // priced ×1000
  EXPECT_DOUBLE_EQ(Value(income().GetBaseOfflineIncom()), kFreshBaseRate);
}

// `gathered` is the number of seconds expected to count, and `due` tells whether the reward should
// be offered.
struct AbsenceCase {
  const char* name;
  int64_t seconds;
  int64_t gathered;
  bool due;
};

class AbsenceTest : public IncomeTest, public ::testing::WithParamInterface<AbsenceCase> {};

TEST_P(AbsenceTest, GathersAbsencesLongerThanTwoMinutesUpToTwoHours) {
  const AbsenceCase& c = GetParam();
  StartGame();
  Away(c.seconds);
  EXPECT_EQ(income().OffLineTime(), c.gathered);
  // An absence that does not count leaves the key unwritten instead of storing a zero.
  EXPECT_EQ(Saved(InComeMgr::OFFLINE_TIME_KEY), c.gathered ? std::to_string(c.gathered) : "<none>");
  EXPECT_EQ(income().CanShow(), c.due);
  EXPECT_DOUBLE_EQ(Value(income().OffLineReward), kFreshBaseRate * static_cast<double>(c.gathered));
}

// Two minutes is an exclusive bound, but once it is passed the whole absence counts: 121 s gives
// 121 s, not 1 s, and so 30.25 gold. Above 7200 s the time is capped, and a clock turned back
// gives zero instead of a negative time.
INSTANTIATE_TEST_SUITE_P(
    Absences, AbsenceTest,
    ::testing::Values(AbsenceCase{"TwoMinutes", 120, 0, false}, AbsenceCase{"JustOverTwoMinutes", 121, 121, true},
                      AbsenceCase{"OneHour", 3600, 3600, true}, AbsenceCase{"ExactlyTwoHours", 7200, 7200, true},
                      AbsenceCase{"ThreeHours", 3 * 3600, 7200, true}, AbsenceCase{"ClockTurnedBack", -3600, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IncomeTest, UncollectedAbsencesAddUpToTwoHoursAndTheRewardUsesTheCurrentRate) {
  StartGame();
  Away(3000);
  EXPECT_EQ(income().OffLineTime(), 3000);
  // 3000 + 5000 = 8000 s is capped at 7200 s, so the cap holds for the sum and not just for each
  // absence. The reward is 7200 × 0.25 = 1800.
  Away(5000);
  EXPECT_EQ(income().OffLineTime(), 7200);
  EXPECT_DOUBLE_EQ(Value(income().OffLineReward), kFreshBaseRate * 7200);
}

TEST_F(IncomeTest, GatheringDoesNotMoveTheStamp) {
  StartGame();
  InComeMgr::Instance().OnQuitGame();
  const int64_t left = Now();
  Advance(500);
  // Gathering reads the stamp without replacing it, so CountOffTime still measures the same 500 s
  // afterwards.
  income().GetOffTime();
  EXPECT_EQ(income().LastTime(), left);
  EXPECT_EQ(income().CountOffTime(), 500);
  EXPECT_EQ(Saved(InComeMgr::LAST_TIME_KEY), std::to_string(left));
}

TEST_F(IncomeTest, AThousandSecondsPayAboutTwoHundredFiftyOrSevenHundredFiftyAfterTheAd) {
  StartGame();
  Away(1000);
  EXPECT_NEAR(Value(income().OffLineReward), 250.0, 1e-3);
  EXPECT_EQ(income().OffLineReward.ToString(), "250");
  msgs->Listen({SendType::GoldChange});
  // The argument multiplies the reward, 3 × 250, and the gold arrives in one change, so listeners
  // hear of it once.
  income().GetOfflineReward(3);
  EXPECT_NEAR(Gold(), 750.0, 1e-3);
  EXPECT_EQ(msgs->Count(SendType::GoldChange), 1);
}

TEST_F(IncomeTest, CollectingClearsTheClockUntilTheNextAbsence) {
  StartGame();
  Away(1000);
  ASSERT_TRUE(income().CanShow());
  // Collecting sets the stamp and the gathered time to 0 in memory and in the store. A stamp of 0
  // means that there is none, which is why CountOffTime gives 0 and not the whole time since the
  // epoch.
  income().GetOfflineReward(1);
  EXPECT_NEAR(Gold(), 250.0, 1e-3);
  EXPECT_EQ(income().OffLineTime(), 0);
  EXPECT_EQ(income().LastTime(), 0);
  EXPECT_EQ(Value(income().OffLineReward), 0.0);
  EXPECT_EQ(Saved(InComeMgr::LAST_TIME_KEY), "0");
  EXPECT_EQ(Saved(InComeMgr::OFFLINE_TIME_KEY), "0");
  EXPECT_EQ(income().CountOffTime(), 0);
  EXPECT_FALSE(income().CanShow());

  // Returning without having left counts nothing: there is no stamp.
  Advance(1000);
  income().GetOffTime();
  EXPECT_FALSE(income().CanShow());
  EXPECT_EQ(income().OffLineTime(), 0);

  // Away quits first, which writes a new stamp, so absences count again.
  Away(121);
  EXPECT_TRUE(income().CanShow());
  EXPECT_EQ(income().OffLineTime(), 121);
}

TEST_F(IncomeTest, UncollectedTimeSurvivesRestartsAndTheNextAbsenceIsAdded) {
  StartGame();
  // Here the time has to pass through the store: the managers are started again and read back what
  // the last process left.
  QuitAndStartAgain(3000);
  EXPECT_EQ(income().OffLineTime(), 3000);
  EXPECT_TRUE(income().CanShow());
  QuitAndStartAgain(5000);
  EXPECT_EQ(income().OffLineTime(), 7200);
  EXPECT_DOUBLE_EQ(Value(income().OffLineReward), kFreshBaseRate * 7200);
}

TEST_F(IncomeTest, ASpeedLevelPastTheMaximumRunsAtTheMaximum) {
  // Speed level 41 would make a lap take no time at all; read as the maximum 20, a lap takes 10.5 s.
  LocalSave::SetInt("1_Speed", 41);
  // The capture has to be in place before the start, or a warning given while the levels are first
  // read would be missed.
  engine::LogCapture cap;
  StartGame();
  Away(1000);
  // Each level above 1 takes half a second off the 20 s lap: 20 − 19 × 0.5 = 10.5 at level 20, and
  // 20 − 40 × 0.5 = 0 at level 41.
  EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(1)->GetRoundTime(), 10.5f);
  EXPECT_EQ(income().OffLineTime(), 1000);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "saved value 1_Speed = 41 is out of range 1...20; using 20"), 1);
  // The corrected level is written back, so later reads find a valid value and the warning comes
  // only once.
  EXPECT_EQ(LocalSave::GetInt("1_Speed", 0), 20);
}

TEST_F(IncomeTest, AnUnknownCityEarnsNothing) {
  StartGame();
  engine::LogCapture cap;
  EXPECT_EQ(Value(income().GetSceneIncome(99)), 0.0);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "no train upgrades for city 99: its income counts as 0"), 1);
}

TEST_F(IncomeTest, DamagedSavedTimesAreLoggedAndReadAsTheirDefaults) {
  // A count of 1 is what a first start leaves behind, so this start runs as a later one.
  LocalSave::SetInt(TaskType::GameTimes, 1);
  LocalSave::SetString(InComeMgr::LAST_TIME_KEY, "yesterday");
  LocalSave::SetString(InComeMgr::OFFLINE_TIME_KEY, "12s");
  engine::LogCapture cap;
  StartGame();
  // An unreadable stamp becomes the current time, which makes the absence zero seconds long.
  EXPECT_EQ(income().LastTime(), Now());
  EXPECT_EQ(income().OffLineTime(), 0);
  EXPECT_FALSE(income().CanShow());
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn,
                      "saved value LastTimeKey = \"yesterday\" is not a whole number; using " + std::to_string(Now())),
            1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "saved value OfflineTime = \"12s\" is not a whole number; using 0"), 1);
}

TEST_F(IncomeTest, QuittingStampsTheTimeAsText) {
  StartGame();
  Advance(42);
  income().OnQuitGame();
  EXPECT_EQ(income().LastTime(), Now());
  EXPECT_EQ(Saved(InComeMgr::LAST_TIME_KEY), std::to_string(Now()));
}

struct LevelReward {
  int level;
  int64_t gold;
};

class LevelUpRewardTest : public IncomeTest, public ::testing::WithParamInterface<LevelReward> {};

TEST_P(LevelUpRewardTest, IsLevelToThePowerOfOnePointTwoTimesAThousandTruncated) {
  StartGame();
  // GetLevelUpReward takes its level from the grade manager, while LevelUpRewardFor is given one;
  // both must agree.
  GradeMgr::Instance().CurGrade(GetParam().level);
  EXPECT_EQ(InComeMgr::LevelUpRewardFor(GetParam().level), GetParam().gold);
  EXPECT_DOUBLE_EQ(Value(income().GetLevelUpReward()), static_cast<double>(GetParam().gold));
}

// For level 2, 1000 × 2^1.2 = 2297.39…, cut to 2297.
INSTANTIATE_TEST_SUITE_P(Levels, LevelUpRewardTest,
                         ::testing::Values(LevelReward{1, 1000}, LevelReward{2, 2297}, LevelReward{3, 3737},
                                           LevelReward{4, 5278}, LevelReward{10, 15848}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(IncomeTest, LevelUpAfterTheAdPaysThreeTimesTheRewardOfTheLevelBeforeItRises) {
  StartGame();
  GradeMgr::Instance().CurGrade(3);
  msgs->Listen({SendType::GoldChange, SendType::LevelUp});
  // The grade rises although no experience was gathered: LevelUp does not check the threshold. The
  // reward has to be worked out before the grade changes, since level 4 would pay 3 × 5278 =
  // 15834.
  income().LevelUp(3);
  EXPECT_DOUBLE_EQ(Gold(), 11211.0);  // 3 × 3737, the reward of level 3, not of level 4
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 4);
  EXPECT_EQ(msgs->Count(SendType::GoldChange), 1);
  ASSERT_EQ(msgs->Count(SendType::LevelUp), 1);
  EXPECT_TRUE(msgs->Last(SendType::LevelUp).empty());
}

TEST_F(IncomeTest, LevelUpWithoutTheAdPaysThePlainReward) {
  StartGame();
  income().LevelUp(1);
  EXPECT_DOUBLE_EQ(Gold(), 1000.0);
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 2);
  // The second call pays for level 2, so the gold grows by 2297 to 3297.
  income().LevelUp(1);
  EXPECT_DOUBLE_EQ(Gold(), 3297.0);
}

TEST_F(IncomeTest, TheStateSnapshotCarriesTheOfflineEarnings) {
  StartGame();
  Away(1000);
  nlohmann::json j = StateReport::Build();
  EXPECT_EQ(j["offline"], (nlohmann::json{{"seconds", 1000}, {"reward", "250"}, {"due", true}}));
  income().GetOfflineReward(1);
  // A snapshot is a copy of the state at that moment, so it is built again after collecting.
  j = StateReport::Build();
  EXPECT_EQ(j["offline"], (nlohmann::json{{"seconds", 0}, {"reward", "0"}, {"due", false}}));
}

}  // namespace
}  // namespace incometest
