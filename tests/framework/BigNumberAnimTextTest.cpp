// BigNumAnimText: the counting-up text of a BigNumber.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "framework/BigNumAnimText.h"
#include "framework/BigNumber.h"
#include "refdata/RefUnits.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class BigNumAnimTextTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    // The units table is shared static state, so it is emptied before and after each test; with no
    // rows loaded, the expected texts here carry no suffix.
    RefUnits::cacheMap.Clear();
    go = GameObject::Create("txtCoin");
    anim = go->AddComponent<BigNumAnimText>();
  }
  void TearDown() override {
    RefUnits::cacheMap.Clear();
    zrtest::EngineTest::TearDown();
  }
  GameObject* go = nullptr;
  BigNumAnimText* anim = nullptr;
};

// There is no earlier value to count from, so the text jumps to the target and the widget does not
// go on following the caller's number.
TEST_F(BigNumAnimTextTest, TheFirstTargetIsShownAtOnce) {
  anim->SetHeadStr("$");
  const BigNumber gold(100);
  anim->SetTarget(gold);
  EXPECT_EQ(anim->text, "$100");
  EXPECT_FALSE(anim->skipAnim);
  EXPECT_FALSE(anim->followsCaller());
  EXPECT_EQ(anim->lastValue.Number(), 100);
}

TEST_F(BigNumAnimTextTest, ALargerTargetIsCountedTowardsByAFractionPerFrame) {
  const BigNumber start(100);
  anim->SetTarget(start);
  const BigNumber goal(1000);
  anim->SetTarget(goal);
  EXPECT_TRUE(anim->followsCaller());
  EXPECT_EQ(anim->text, "100");
  EXPECT_EQ(anim->lastValue.Number(), 100);

  Step();
  EXPECT_EQ(anim->text, "150");  // + 5 % of the target
  // 17 frames of 50 take 150 to exactly 1,000; the three frames after that show that the count
  // then rests.
  Step(17);
  EXPECT_EQ(anim->text, "1,000");
  Step(3);
  EXPECT_EQ(anim->text, "1,000");
}

TEST_F(BigNumAnimTextTest, TheCountStopsAtTheTargetInsteadOfPassingIt) {
  const BigNumber start(100);
  anim->SetTarget(start);
  const BigNumber goal(130);
  anim->SetTarget(goal);
  Step();
  EXPECT_EQ(anim->text, "107");  // 100 + 6.5, shown rounded half away from zero
  // Five frames of 6.5 would add 32.5 and reach 132.5, so the last step has to be cut to land on
  // 130.
  Step(4);
  EXPECT_EQ(anim->text, "130");
  EXPECT_DOUBLE_EQ(anim->curValue.Number(), 130);
}

TEST_F(BigNumAnimTextTest, ALaterChangeOfTheFollowedInstanceMovesTheGoal) {
  BigNumber gold(100);
  anim->SetTarget(gold);
  // The count still starts from 100 although the same object now holds 1000, so the last shown
  // value is kept apart from the followed number.
  gold.Add(900.0);
  anim->SetTarget(gold);
  Step(2);
  EXPECT_EQ(anim->text, "200");
  gold.Add(1000.0);  // the goal is now 2000; a frame adds 5 % of it
  Step();
  EXPECT_EQ(anim->text, "300");
  // 17 frames of 100 already cover the way from 300 to 2,000; the rest check that the goal holds.
  Step(40);
  EXPECT_EQ(anim->text, "2,000");
}

TEST_F(BigNumAnimTextTest, SmallDifferencesAndDecreasesJump) {
  const BigNumber a(100), b(103), c(50);
  anim->SetTarget(a);
  anim->SetTarget(b);
  EXPECT_EQ(anim->text, "103");
  EXPECT_FALSE(anim->followsCaller());
  anim->SetTarget(c);
  EXPECT_EQ(anim->text, "50");
  EXPECT_EQ(anim->lastValue.Number(), 50);
}

TEST_F(BigNumAnimTextTest, HidingTheWidgetMakesTheNextTargetJump) {
  const BigNumber a(100), b(5000);
  anim->SetTarget(a);
  // Deactivating sets skipAnim, and the next SetTarget uses it up: 5,000 appears without a frame
  // passing, and later targets can count again.
  go->SetActive(false);
  EXPECT_TRUE(anim->skipAnim);
  go->SetActive(true);
  anim->SetTarget(b);
  EXPECT_EQ(anim->text, "5,000");
  EXPECT_FALSE(anim->skipAnim);
}

TEST_F(BigNumAnimTextTest, LargeAmountsShowTheirSuffixlessGroupsWhenNoTableIsLoaded) {
  const BigNumber a(100), b(5, 3);
  anim->SetTarget(a);
  anim->SetTarget(b);
  Step();
  // 100 + 5 % of 5 × 1000³ = 250 000 100, fixed to 250 000.1 × 1000
  EXPECT_EQ(anim->text, "250,000");
}

TEST_F(BigNumAnimTextTest, TemplatesNameItAndSetItsPrefix) {
  auto made = engine::ComponentRegistry::Create("BigNumAnimText");
  ASSERT_TRUE(made);
  // The registry hands back an owning pointer to the base type, so t only borrows and is valid as
  // long as made lives.
  auto* t = dynamic_cast<BigNumAnimText*>(made.get());
  ASSERT_NE(t, nullptr);
  t->Deserialize(nlohmann::json{{"headStr", "x"}, {"fontSize", 20}});
  EXPECT_EQ(t->headStr, "x");
  EXPECT_EQ(t->fontSize, 20);
}

}  // namespace
