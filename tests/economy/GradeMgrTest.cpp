/*
 * Drives the grade manager through AddExp and LevelUp messages and checks its state, the messages
 * recorded in `msgs` and the values kept in LocalSave. Experience stops at the threshold of the
 * level and waits there until a separate LevelUp message empties it and raises the level. The
 * fixture boots the managers before it listens, so the recorded messages come from the test's own
 * steps. The last test checks the score manager on the same fixture.
 */
#include "economy/EconomyFixture.h"
#include "framework/LocalSave.h"

namespace econtest {
namespace {

class GradeMgrTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    msgs->Listen({SendType::ExpChange, SendType::CanLevelUp, SendType::GradeChange, SendType::TaskValueChange,
                  SendType::ScoreChange});
  }
  GradeMgr& grade() { return GradeMgr::Instance(); }
};

TEST_F(GradeMgrTest, FreshInstallStartsAtLevelOne) {
  EXPECT_EQ(grade().CurGrade(), 1);
  EXPECT_EQ(grade().CurExp(), 0);
  EXPECT_EQ(grade().MaxExp(), 200);
  EXPECT_FALSE(grade().canLvUp);
}

TEST_F(GradeMgrTest, ThresholdGrowsByOneHundredPerLevel) {
  struct Case {
    int level, needed;
  };
  // The threshold is 100 × (level + 1), so level 5 needs 600.
  for (Case c : {Case{1, 200}, Case{2, 300}, Case{5, 600}, Case{30, 3100}}) {
    EXPECT_EQ(GradeMgr::MaxExpCalculation(c.level), c.needed) << c.level;
    int sum = 0;
    for (int l = 1; l < c.level; ++l) sum += GradeMgr::MaxExpCalculation(l);
    // The thresholds of all levels below: for level 5, 200 + 300 + 400 + 500 = 1400 = 50 × 4 × 7.
    EXPECT_EQ(sum, 50 * (c.level - 1) * (c.level + 2)) << c.level;
  }
}

TEST_F(GradeMgrTest, ReachingTheThresholdWaitsForTheLevelUp) {
  grade().CurExp(195);
  msgs->Clear();
  Send::SendMsg(msg::AddExp{5});
  EXPECT_EQ(msgs->Types(), (std::vector<SendType>{SendType::CanLevelUp, SendType::ExpChange}));
  const MsgArgs a = msgs->Last(SendType::ExpChange);
  // The arguments are the gain, the new total and the threshold.
  EXPECT_EQ(a.Int(0), 5);
  EXPECT_EQ(a.Int(1), 200);
  EXPECT_EQ(a.Int(2), 200);
  EXPECT_TRUE(grade().canLvUp);
  msgs->Clear();
  // At the threshold a further gain is dropped whole: no message goes out and the stored 200
  // stays.
  Send::SendMsg(msg::AddExp{5});
  EXPECT_EQ(grade().CurExp(), 200);
  EXPECT_TRUE(msgs->entries().empty());
  EXPECT_EQ(LocalSave::GetInt("Exp", -1), 200);
}

TEST_F(GradeMgrTest, ExperienceBoostDoublesEachGain) {
  ads.expMultiple = 2.0f;
  Send::SendMsg(msg::AddExp{5});
  EXPECT_EQ(grade().CurExp(), 10);
  // The multiplier is cut to 1 before it is applied, giving 10 + 5 = 15; cutting the product 9.5
  // instead would give 19.
  ads.expMultiple = 1.9f;  // truncated
  Send::SendMsg(msg::AddExp{5});
  EXPECT_EQ(grade().CurExp(), 15);
}

TEST_F(GradeMgrTest, LevelUpDropsTheExperienceAndRaisesTheLevel) {
  // The setter accepts more than the threshold of 200. The level-up drops all 230; the surplus 30
  // is not carried over.
  grade().CurExp(230);
  msgs->Clear();
  Send::SendMsg(msg::LevelUp{});
  ASSERT_EQ(msgs->Types(), (std::vector<SendType>{SendType::ExpChange, SendType::TaskValueChange, SendType::GradeChange,
                                                  SendType::CanLevelUp}));
  const auto& e = msgs->entries();
  EXPECT_EQ(e[0].args.Int(0), -230);
  EXPECT_EQ(e[0].args.Int(1), 0);
  // ExpChange goes out before the grade rises, so it still carries the threshold of level 1.
  EXPECT_EQ(e[0].args.Int(2), 200);
  EXPECT_EQ(e[1].args.Enum<TaskType>(0), TaskType::GradeNum);
  EXPECT_EQ(e[2].args.Int(0), 1);
  EXPECT_EQ(e[2].args.Int(1), 2);
  EXPECT_TRUE(e[3].args.empty());
  EXPECT_EQ(grade().MaxExp(), 300);
  EXPECT_FALSE(grade().canLvUp);
  EXPECT_EQ(LocalSave::GetInt("Grade", 0), 2);
  EXPECT_EQ(LocalSave::GetInt("GradeNum", 0), 2);
  EXPECT_FLOAT_EQ(grade().GetProgress(), 0.0f);
}

TEST_F(GradeMgrTest, AWaitingLevelUpSurvivesARestart) {
  grade().CurGrade(3);
  // 450 is past level 3's threshold of 400, and progress is not capped: 450 ÷ 400 = 1.125.
  grade().CurExp(450);
  Restart();
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 3);
  EXPECT_EQ(GradeMgr::Instance().CurExp(), 450);
  EXPECT_EQ(GradeMgr::Instance().MaxExp(), 400);
  EXPECT_TRUE(GradeMgr::Instance().canLvUp);
  EXPECT_FLOAT_EQ(GradeMgr::Instance().GetProgress(), 1.125f);
}

TEST_F(GradeMgrTest, ClearStopsListening) {
  grade().Clear();
  Send::SendMsg(msg::AddExp{5});
  EXPECT_EQ(grade().CurExp(), 0);
}

TEST_F(GradeMgrTest, ScoreAndBestScore) {
  ScoreMgr& s = ScoreMgr::Instance();
  s.Score(7);
  s.Score(4);
  // The arguments are the change, 4 − 7 = −3, and the new score.
  EXPECT_EQ(msgs->Last(SendType::ScoreChange).Int(0), -3);
  EXPECT_EQ(msgs->Last(SendType::ScoreChange).Int(1), 4);
  s.BestScore(12);
  EXPECT_EQ(msgs->Last(SendType::TaskValueChange).Enum<TaskType>(0), TaskType::BestScore);
  Restart();
  EXPECT_EQ(ScoreMgr::Instance().BestScore(), 12);
  EXPECT_EQ(ScoreMgr::Instance().Score(), 0);
}

}  // namespace
}  // namespace econtest
