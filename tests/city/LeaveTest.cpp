// Departing passengers: staggered starts, walking an exit path and vanishing, the choice of exit,
// and their display.
#include "city/CityFixture.h"
#include "city/LeaveCtrl.h"
#include "economy/FacilityMgr.h"
#include "economy/StationMgr.h"
#include "engine/Visuals.h"
#include "framework/LocalSave.h"

namespace citytest {
namespace {

// Checks how departing passengers are added, walk off and vanish. A PeopleLeave message puts one
// on its city's leave list; each LeaveMgr step moves the listed ones on and, for the city on
// display, reports them as LeaveMove or RemoveLeave; LeaveCtrl picks exit paths and turns those
// reports into figures. Some tests read the list and the recorded messages, others hand LeaveCtrl
// its messages directly. SetUp empties the list so that the indices used here start at 0.
class LeaveTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    Leaves().pointList.clear();
    rec.Listen({SendType::LeaveMove, SendType::RemoveLeave});
  }
  LeaveInfo& Leaver(size_t i) { return *static_cast<LeaveInfo*>(Leaves().pointList[i].get()); }
  void StepLeaves(int steps) {
    for (int i = 0; i < steps; ++i) LeaveMgr::Instance().Update();
  }
};

TEST_F(LeaveTest, ShippedExitPathsAreThere) {
  for (const char* name : {"Leave", "FastFood", "Donut"})
    EXPECT_NE(LeaveCtrl::Instance()->FindPath(name), nullptr) << name;
}

TEST_F(LeaveTest, ThreeUnloadedPassengersLeaveOneAfterAnother) {
  // The delay is kept as a negative curTime that counts up; below 0 the passenger stands idle near
  // the start of its path.
  for (float d : {0.0f, 0.2f, 0.4f}) Send::SendMsg(msg::PeopleLeave{1, d, 1});
  ASSERT_EQ(Leaves().pointList.size(), 3u);
  EXPECT_FLOAT_EQ(Leaver(0).curTime, 0.0f);
  EXPECT_FLOAT_EQ(Leaver(1).curTime, -0.2f);
  EXPECT_FLOAT_EQ(Leaver(2).curTime, -0.4f);
  for (size_t i = 0; i < 3; ++i) {
    const engine::Vec3 start = Leaver(i).path->GetPointAtDistance(0);
    EXPECT_LE(engine::Vec3::Distance(Leaver(i).pos, start), LeaveInfo::kStartRadius + 1e-4f);
  }
  // The first step: the first one walks, the other two are still waiting their turn (idle).
  StepLeaves(1);
  const auto moves = rec.All(SendType::LeaveMove);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_FALSE(moves[0].Bool(4));
  EXPECT_TRUE(moves[1].Bool(4));
  EXPECT_TRUE(moves[2].Bool(4));
  rec.Clear();
  StepLeaves(10);  // 0.2 s: the second passes 0
  const auto later = rec.All(SendType::LeaveMove);
  // Ten steps of three messages make 30, so the last step's begin at index 27. After eleven steps
  // of 0.02 s in all, the second passenger is at -0.2 + 0.22 = 0.02 and walks, the third at -0.4 +
  // 0.22 = -0.18 and still idles.
  ASSERT_EQ(later.size(), 30u);
  EXPECT_FALSE(later[27 + 1].Bool(4));
  EXPECT_TRUE(later[27 + 2].Bool(4));
}

// Passengers leaving the list during the step do not make the step skip or repeat the others.
TEST_F(LeaveTest, PassengersReachingTheEndTogetherLeaveAndTheOthersStepOnce) {
  for (int i = 0; i < 4; ++i) Send::SendMsg(msg::PeopleLeave{1, 0.0f, 1});
  ASSERT_EQ(Leaves().pointList.size(), 4u);
  const float length = Leaver(0).path->length();
  // Both are put less than one step short of the end, so they go in the same step, from places 0
  // and 2, each with a survivor behind it.
  for (size_t i : {0u, 2u}) Leaver(i).curTime = length - 1e-3f;
  // Removal shifts places in the list, so the survivors are held by pointer, not by index.
  LeaveInfo* stay1 = &Leaver(1);
  LeaveInfo* stay3 = &Leaver(3);
  stay1->curTime = 1;
  stay3->curTime = 2;
  const float step = PointInfo::StepTime() * stay1->speed;
  StepLeaves(1);
  ASSERT_EQ(Leaves().pointList.size(), 2u);
  EXPECT_EQ(Leaves().pointList[0].get(), stay1);
  EXPECT_EQ(Leaves().pointList[1].get(), stay3);
  EXPECT_FLOAT_EQ(stay1->curTime, 1 + step);
  EXPECT_FLOAT_EQ(stay3->curTime, 2 + step);
  EXPECT_EQ(rec.Count(SendType::RemoveLeave), 2);
  // A passenger reaching its end sends RemoveLeave and no LeaveMove in that step.
  EXPECT_EQ(rec.Count(SendType::LeaveMove), 2);
}

TEST_F(LeaveTest, APassengerVanishesAtTheEndOfItsExit) {
  Send::SendMsg(msg::PeopleLeave{1, 0.0f, 2});
  ASSERT_EQ(Leaves().pointList.size(), 1u);
  const float length = Leaver(0).path->length();
  // At speed 1 a step covers 0.02. The 2 extra steps make up for the fraction cut off by the cast:
  // a length of 5.03 gives 251 + 2 steps, which cover 5.06.
  const int steps = static_cast<int>(length / 0.02f) + 2;
  StepLeaves(steps);
  EXPECT_TRUE(Leaves().pointList.empty());
  ASSERT_EQ(rec.Count(SendType::RemoveLeave), 1);
  EXPECT_EQ(rec.All(SendType::RemoveLeave)[0].Int(0), 0);
}

TEST_F(LeaveTest, WalkingSpeedFollowsThePassengerSpeedUpgrade) {
  LocalSave::SetInt("Station_1_PeopleSpeed", 5);
  // No StationLvUp is sent: a new departure takes its speed from the saved level, here 1.2 for
  // level 5.
  Send::SendMsg(msg::PeopleLeave{1, 0.0f, 1});
  EXPECT_NEAR(Leaver(0).speed, 1.2f, 1e-6f);
}

TEST_F(LeaveTest, AnotherCityKeepsWalkingWithoutMessages) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  Send::SendMsg(msg::PeopleLeave{2, 0.0f, 1});
  ASSERT_EQ(Leaves(2).pointList.size(), 1u);
  StepLeaves(2000);
  EXPECT_TRUE(Leaves(2).pointList.empty());
  EXPECT_EQ(rec.Count(SendType::LeaveMove), 0);
  EXPECT_EQ(rec.Count(SendType::RemoveLeave), 0);
}

// A passenger walking while its city is hidden shows, once the city is on display, exactly where
// it would stand had the city been on display all along (its place blends every step's point).
TEST_F(LeaveTest, AHiddenPassengerShowsWhereItWouldHaveStoodOnDisplay) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  const PathPtr exit = LeaveCtrl::Instance()->FindPath("Leave");
  ASSERT_NE(exit, nullptr);
  // Walks hiddenSteps out of sight, then shownSteps on display, and returns the final place. The
  // exit and the starting point are otherwise random, so both are fixed here to make two walks
  // comparable.
  auto walk = [&](int hiddenSteps, int shownSteps) {
    Leaves(2).pointList.clear();
    SceneMgr::Instance().ChangeScene(hiddenSteps > 0 ? 1 : 2);
    Send::SendMsg(msg::PeopleLeave{2, 0.3f, 1});
    auto& p = *static_cast<LeaveInfo*>(Leaves(2).pointList.at(0).get());
    p.path = exit;
    p.pos = p.curPos = {1, 0, 2};
    StepLeaves(hiddenSteps);
    SceneMgr::Instance().ChangeScene(2);
    StepLeaves(shownSteps);
    return p.pos;
  };
  const float walkSteps = exit->length() / (PointInfo::StepTime() * 2);  // at twice the walking speed, at most
  // The 0.3 s delay lasts 15 steps, so 1 comes on display while still waiting and 20 just after
  // setting off. The last count is half of what the fastest walk needs, so the passenger is still
  // listed and the reference in walk stays valid.
  for (const int hidden : {1, 20, static_cast<int>(walkSteps / 2)}) {
    const engine::Vec3 shown = walk(0, hidden + 1);
    const engine::Vec3 late = walk(hidden, 1);
    EXPECT_EQ(late.x, shown.x) << hidden;
    EXPECT_EQ(late.y, shown.y) << hidden;
    EXPECT_EQ(late.z, shown.z) << hidden;
  }
}

// Grade 0 is a stand not bought. The three shares add up to 1: what the stands don't take goes by
// the plain exit.
struct ExitCase {
  int fastFood;
  int donut;
  double leaveShare, fastFoodShare, donutShare;
};

class ExitChoiceTest : public LeaveTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitChoiceTest, EachBoughtStandTakesAThirdOfThePassengers) {
  const ExitCase c = GetParam();
  FacilityMgr::Instance().GetInfo(1, FacType::FastFood)->Grade(c.fastFood);
  FacilityMgr::Instance().GetInfo(1, FacType::Donut)->Grade(c.donut);
  LeaveCtrl& ctrl = *LeaveCtrl::Instance();
  int leave = 0, fast = 0, donut = 0;
  const int n = 900;
  for (int i = 0; i < n; ++i) {
    PathPtr p = ctrl.GetPath();
    // Paths are compared by pointer, which works because GetPath and FindPath hand out the same
    // stored path.
    leave += p == ctrl.FindPath("Leave");
    fast += p == ctrl.FindPath("FastFood");
    donut += p == ctrl.FindPath("Donut");
  }
  // For a share of 1/3 over 900 draws the standard deviation is about 0.016, so 0.06 leaves nearly
  // four of them for chance.
  EXPECT_NEAR(leave / double(n), c.leaveShare, 0.06);
  EXPECT_NEAR(fast / double(n), c.fastFoodShare, 0.06);
  EXPECT_NEAR(donut / double(n), c.donutShare, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Stands, ExitChoiceTest,
                         ::testing::Values(ExitCase{0, 0, 1.0, 0, 0}, ExitCase{1, 0, 2 / 3.0, 1 / 3.0, 0},
                                           ExitCase{1, 1, 1 / 3.0, 1 / 3.0, 1 / 3.0}));

TEST_F(LeaveTest, AGoldPassengerLeavesWithTheGoldBody) {
  LeaveCtrl& ctrl = *LeaveCtrl::Instance();
  // The fifth field is the idle flag and the last one the colour: 4 selects the gold body, while
  // other colours get one of three bodies at random and only the material follows the colour.
  ctrl.LeaveMove(msg::LeaveMove{0, engine::Vec3{1, 0, 1}, engine::Vec3{0, 90, 0}, 1.0f, true, 4});
  ctrl.LeaveMove(msg::LeaveMove{1, engine::Vec3{2, 0, 1}, engine::Vec3{0, 90, 0}, 1.0f, false, 2});
  ASSERT_EQ(ctrl.leaveList.size(), 2u);
  engine::GameObject* gold = ctrl.leaveList[0]->go.Get();
  engine::GameObject* plain = ctrl.leaveList[1]->go.Get();
  ASSERT_TRUE(gold && plain);
  EXPECT_EQ(gold->name, "People/Race_04");
  EXPECT_TRUE(plain->name == "People/Race_01" || plain->name == "People/Race_02" || plain->name == "People/Race_03")
      << plain->name;
  EXPECT_EQ(gold->Find("model")->GetComponent<engine::MeshRenderer>()->materialName(), "Race_4");
  EXPECT_EQ(plain->Find("model")->GetComponent<engine::MeshRenderer>()->materialName(), "Race_2");
  // A figure is put where the last move of the frame sent it, once, by the frame's update.
  const float unplaced = plain->transform().position().x;
  ctrl.LeaveMove(msg::LeaveMove{1, engine::Vec3{3, 0, 1}, engine::Vec3{0, 90, 0}, 1.0f, false, 2});
  EXPECT_EQ(plain->transform().position().x, unplaced);
  ctrl.Update();
  EXPECT_NEAR(plain->transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(plain->transform().eulerAngles().y, 90.0f, 1e-3f);
  auto* anim = gold->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->GetBool("Idle"));
  EXPECT_EQ(anim->GetInteger("IdleType"), 1);
  // Switching the city removes every departure display.
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  SceneMgr::Instance().ChangeScene(2);
  EXPECT_TRUE(ctrl.leaveList.empty());
  // The figure is switched off rather than destroyed, so the pointer taken earlier can still be
  // read.
  EXPECT_FALSE(gold->activeSelf());
}

TEST_F(LeaveTest, RemoveLeaveReturnsTheDisplayToThePool) {
  LeaveCtrl& ctrl = *LeaveCtrl::Instance();
  for (int i = 0; i < 3; ++i) ctrl.LeaveMove(msg::LeaveMove{i, engine::Vec3{}, engine::Vec3{}, 1.0f, false, 1});
  engine::GameObject* middle = ctrl.leaveList[1]->go.Get();
  ctrl.RemoveLeave(msg::RemoveLeave{1});
  EXPECT_EQ(ctrl.leaveList.size(), 2u);
  EXPECT_FALSE(middle->activeSelf());
  ctrl.RemoveLeave(msg::RemoveLeave{7});  // an index without a display changes nothing
  EXPECT_EQ(ctrl.leaveList.size(), 2u);
}

}  // namespace
}  // namespace citytest
