/*
 * Tests the level bar of the main window by sending it experience, level and badge messages, or by
 * changing GradeMgr, and then reading the fill, the level text and the badge. The fixture takes
 * the GradeUI that already sits on the top container, so its bindings are compared with the main
 * window's own. Changes are animated, so a test runs simulated time before it reads a final value.
 */
#include "economy/GradeMgr.h"
#include "engine/ui/Animator.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "ui/GradeUI.h"
#include "ui/MainWindowFixture.h"

namespace uitest {
namespace {

class GradeUITest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    grade = Find("ingame/top_container")->GetComponent<GradeUI>();
    ASSERT_NE(grade, nullptr);
  }
  float Fill() const { return grade->imgFill.Get()->fillAmount(); }
  GradeUI* grade = nullptr;
};

TEST_F(GradeUITest, BindsTheBar) {
  EXPECT_EQ(grade->imgFill.Get(), win->imgExp.Get());
  EXPECT_EQ(grade->txtLv.Get(), win->txtLv.Get());
  ASSERT_NE(grade->txtDouble.Get(), nullptr);
  EXPECT_FALSE(grade->txtDouble.Get()->activeSelf());
  EXPECT_FLOAT_EQ(grade->offsetY, -1000);
}

TEST_F(GradeUITest, FillFollowsTheExperience) {
  struct Case {
    int exp, need;
    float fill;
  };
  // The expected fill is exp / need, held at 1: 50 / 200 gives 0.25, while 260 / 200 would be 1.3
  // and gives 1. The order makes the bar fall as well as rise.
  const Case cases[] = {{50, 200, 0.25f}, {150, 200, 0.75f}, {0, 200, 0.0f}, {200, 200, 1.0f}, {260, 200, 1.0f}};
  for (const Case& c : cases) {
    Send::SendMsg(msg::ExpChange{1, c.exp, c.need});
    RunFor(0.25);
    EXPECT_NEAR(Fill(), c.fill, 1e-4) << c.exp << "/" << c.need;
  }
}

TEST_F(GradeUITest, FillAnimatesOverAFifthOfASecond) {
  Send::SendMsg(msg::ExpChange{100, 100, 200});
  // One step of 0.1 s lands inside the animation; the four of 0.05 s below bring the total to 0.3
  // s, past its end.
  Step(1, 0.1);
  EXPECT_GT(Fill(), 0.0f);
  EXPECT_LT(Fill(), 0.5f);
  Step(4, 0.05);
  EXPECT_NEAR(Fill(), 0.5f, 1e-4);
}

TEST_F(GradeUITest, ExperienceFromTheGameMovesTheBar) {
  GradeMgr::Instance().CurExp(100);  // threshold 200 at level 1
  RunFor(0.3);
  EXPECT_NEAR(Fill(), 0.5f, 1e-4);
}

TEST_F(GradeUITest, LevelUpShowsTheNewLevelAndEmptiesTheBar) {
  GradeMgr& g = GradeMgr::Instance();
  g.CurExp(g.MaxExp());
  RunFor(0.3);
  Send::SendMsg(msg::LevelUp{});
  EXPECT_EQ(win->txtLv.Get()->text, "LEVEL 2");
  RunFor(0.6);
  EXPECT_NEAR(Fill(), 0.0f, 1e-4);
}

TEST_F(GradeUITest, ShowsTheSavedLevelWhenItAppears) {
  GradeMgr::Instance().CurGrade(7);
  GradeMgr::Instance().CurExp(400);  // threshold 800 at level 7
  engine::GameObject* bar = Find("ingame/top_container");
  bar->SetActive(false);
  bar->SetActive(true);
  EXPECT_EQ(win->txtLv.Get()->text, "LEVEL 7");
  // No time has run since the bar came back, so 400 / 800 must be set at once, without the
  // animation.
  EXPECT_NEAR(Fill(), 0.5f, 1e-4);
}

TEST_F(GradeUITest, DoubleBadgeFliesInAndSettles) {
  engine::GameObject* badge = grade->txtDouble.Get();
  auto* anim = badge->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  Send::SendMsg(msg::ExpFX{true});
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FLOAT_EQ(anim->speed, 0);
  EXPECT_NE(badge->transform().localPosition.y, 0);  // starts at the offer panel's height
  RunFor(1.0);
  EXPECT_NEAR(badge->transform().localScale.x, 2.0f, 0.05f);
  // 2.1 s in total: the badge is back from double size, and its animator, held at speed 0 at the
  // start, runs again.
  RunFor(1.1);
  EXPECT_NEAR(badge->transform().localScale.x, 1.0f, 1e-3);
  EXPECT_NEAR(badge->transform().localPosition.y, 0.0f, 1e-3);
  EXPECT_FLOAT_EQ(anim->speed, 1);
  Send::SendMsg(msg::ExpFX{false});
  EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
}  // namespace uitest
