/*
 * Checks how the scene controller makes, shows and swaps city objects, and how grades, road levels
 * and purchase messages change what is visible in them. The fixture puts small templates straight
 * into the object pool, then creates the controller, so cities 1 and 2 need no asset files. A test
 * changes the city through SceneMgr, and the controller answers by building or reusing the object
 * whose child flags are then read back. An unlock message names only the city and the type, so the
 * grade has to be set on the info object before it is sent.
 */
#include "city/SceneCtrl.h"

#include "economy/EconomyFixture.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "support/GameFixture.h"
#include "framework/ObjectPool.h"

namespace econtest {
namespace {

using engine::GameObject;

// A city object with the children the controller expects: four tracks, three trees, two flowers,
// two bus-stop variants, one bridge variant, the two food stands and three park pieces.
constexpr const char* kCityTemplate = R"({
  "name": "City", "children": [
    { "name": "ornaments", "children": [
      { "name": "Tree", "children": [ { "name": "t0", "position": [1, 0, 2] }, { "name": "t1" }, { "name": "t2" } ] },
      { "name": "Flower", "children": [ { "name": "f0" }, { "name": "f1" } ] } ] },
    { "name": "facilities", "children": [
      { "name": "BusStop", "children": [ { "name": "v1" }, { "name": "v2" } ] },
      { "name": "Bridge", "children": [ { "name": "b1" } ] },
      { "name": "FastFood", "position": [4, 0, 4] },
      { "name": "Donut" },
      { "name": "Park", "children": [ { "name": "p0" }, { "name": "p1" }, { "name": "p2" } ] } ] },
    { "name": "Track", "children": [ { "name": "r1" }, { "name": "r2" }, { "name": "r3" }, { "name": "r4" } ] } ] })";

class SceneCtrlTest : public EconomyTest {
 protected:
  // The pool and its templates are in place before the controller exists, so the first ChangeScene
  // already finds them. Cities 1 and 2 share one template but must still get separate objects.
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    GameObject* poolObject = GameObject::Create("ObjectPool");
    pool = poolObject->AddComponent<ObjectPool>();
    auto city = engine::Template::FromText(kCityTemplate, "city");
    ASSERT_TRUE(city);
    pool->prefabDic["Scene/Scene_1"] = city;
    pool->prefabDic["Scene/Scene_2"] = city;
    pool->prefabDic["Effect/Build"] = engine::Template::FromText(R"({ "name": "Build" })", "build");
    pool->prefabDic["Effect/Buildinglevelup"] = engine::Template::FromText(R"({ "name": "Up" })", "up");
    ctrl = GameObject::Create("SceneCtrl")->AddComponent<SceneCtrl>();
  }

  // Gives null when the city was never visited, has no object, or lacks the path, so callers can
  // tell a missing part from a hidden one.
  GameObject* Part(int id, const std::string& path) {
    SceneGo* go = ctrl->GetSceneGo(id);
    return go && go->scene.Get() ? go->scene.Get()->Find(path) : nullptr;
  }
  // A missing part also reads as false, so a false result alone does not prove that the part
  // exists.
  bool Active(int id, const std::string& path) {
    GameObject* g = Part(id, path);
    return g && g->activeSelf();
  }
  // Reads each child's own flag, whatever its parents' state. A missing path gives an empty list,
  // which matches none of the expected lists, so a wrong path fails instead of passing.
  std::vector<bool> Children(int id, const std::string& path) {
    std::vector<bool> out;
    if (GameObject* g = Part(id, path))
      for (const auto& c : g->children()) out.push_back(c->activeSelf());
    return out;
  }

  ObjectPool* pool = nullptr;
  SceneCtrl* ctrl = nullptr;
};

TEST_F(SceneCtrlTest, ACityObjectIsMadeOnTheFirstVisitAndReusedAfter) {
  SceneMgr::Instance().ChangeScene(1);
  ASSERT_NE(ctrl->GetSceneGo(1), nullptr);
  GameObject* first = ctrl->GetSceneGo(1)->scene.Get();
  EXPECT_EQ(first->parent(), ctrl->gameObject());
  EXPECT_TRUE(first->activeSelf());
  SceneMgr::Instance().ChangeScene(2);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(ctrl->GetSceneGo(2)->scene.Get()->activeSelf());
  SceneMgr::Instance().ChangeScene(1);
  // Comparing the pointers proves reuse: a city rebuilt on the return would look the same but have
  // another address.
  EXPECT_EQ(ctrl->GetSceneGo(1)->scene.Get(), first);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(ctrl->GetSceneGo(2)->scene.Get()->activeSelf());
  EXPECT_EQ(ctrl->sceneDic.size(), 2u);
}

TEST_F(SceneCtrlTest, AMissingCityTemplateIsLoggedAndTheGameGoesOn) {
  SceneMgr::Instance().ChangeScene(1);
  // An empty asset folder stands in for a game shipped without the third city's template.
  zrtest::TempDir empty;
  // The root is shared by later tests and is put back by hand at the end. The checks in between
  // are EXPECTs, because a failing ASSERT would return early and leave the empty folder in place.
  const auto shippedRoot = engine::Resources::Root();
  engine::Resources::SetRoot(empty.path());
  engine::LogCapture cap;
  SceneMgr::Instance().ChangeScene(3);
  EXPECT_EQ(cap.Count("Failed Load_UIPrefab from Prefab/Scene/Scene_3"), 1);
  EXPECT_EQ(ctrl->GetSceneGo(3), nullptr);
  // The old city is hidden even though the new one could not be made, so no city is left showing.
  EXPECT_FALSE(ctrl->GetSceneGo(1)->scene.Get()->activeSelf());
  SceneMgr::Instance().ChangeScene(3);  // the template is not looked up again
  EXPECT_EQ(cap.Count("Failed Load_UIPrefab from Prefab/Scene/Scene_3"), 1);
  // This form of GetFac takes no city id and asks for the current city, which has no object here,
  // so it must give null.
  EXPECT_EQ(ctrl->GetFac(FacType::BusStop), nullptr);
  engine::Resources::SetRoot(shippedRoot);
}

// Level n shows child n - 1 alone: level 3 turns on r3 and turns r1 off again.
TEST_F(SceneCtrlTest, ExactlyTheTrackOfTheRoadLevelIsShown) {
  SceneMgr::Instance().ChangeScene(1);
  EXPECT_EQ(Children(1, "Track"), (std::vector<bool>{true, false, false, false}));
  SceneMgr::Instance().GetInfo(1)->RefreshRoadLv(3, false);
  EXPECT_EQ(Children(1, "Track"), (std::vector<bool>{false, false, true, false}));
  SceneMgr::Instance().GetInfo(1)->RefreshRoadLv(5, false);  // only four tracks: none shows
  EXPECT_EQ(Children(1, "Track"), (std::vector<bool>{false, false, false, false}));
}

// The grades are set before the first visit and no message is sent, so they must be read while the
// city object is being made. Trees and park pieces add up, grade 2 showing the first two of three,
// while a food stand is switched as a whole.
TEST_F(SceneCtrlTest, GradesChooseWhatIsShown) {
  OrnamentMgr::Instance().GetInfo(1, OrnType::Tree)->Grade(2);
  FacilityMgr::Instance().GetInfo(1, FacType::Park)->Grade(2);
  FacilityMgr::Instance().GetInfo(1, FacType::Donut)->Grade(1);
  SceneMgr::Instance().ChangeScene(1);
  EXPECT_EQ(Children(1, "ornaments/Tree"), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Children(1, "ornaments/Flower"), (std::vector<bool>{false, false}));
  EXPECT_EQ(Children(1, "facilities/BusStop"), (std::vector<bool>{true, false}));  // grade 1 from the start
  EXPECT_EQ(Children(1, "facilities/Bridge"), (std::vector<bool>{false}));
  EXPECT_EQ(Children(1, "facilities/Park"), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(Active(1, "facilities/FastFood"));
  EXPECT_TRUE(Active(1, "facilities/Donut"));
  ASSERT_NE(ctrl->GetFac(FacType::BusStop), nullptr);
  EXPECT_EQ(ctrl->GetFac(FacType::BusStop)->name, "BusStop");
}

TEST_F(SceneCtrlTest, ABoughtOrnamentDropsIn) {
  SceneMgr::Instance().ChangeScene(1);
  OrnamentMgr::Instance().GetInfo(1, OrnType::Tree)->Grade(1);
  Send::SendMsg(msg::OrnamentUnlock{1, OrnType::Tree});
  GameObject* tree = Part(1, "ornaments/Tree/t0");
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->activeSelf());
  // Checked before any time runs: the drop starts 10 units above the resting height. At 0.5 s the
  // tree is still on its way, and at 1.1 s it has landed.
  EXPECT_FLOAT_EQ(tree->transform().localPosition.y, 10.0f);
  RunFor(0.5);
  EXPECT_GT(tree->transform().localPosition.y, 0.0f);
  EXPECT_LT(tree->transform().localPosition.y, 10.0f);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(tree->transform().localPosition.y, 0.0f);
  // The template puts t0 at x 1, z 2; a drop that moved more than the height would lose these.
  EXPECT_FLOAT_EQ(tree->transform().localPosition.x, 1.0f);
  EXPECT_FLOAT_EQ(tree->transform().localPosition.z, 2.0f);
}

TEST_F(SceneCtrlTest, AFirstFacilityGradeGrowsInWithABuildEffect) {
  SceneMgr::Instance().ChangeScene(1);
  FacilityMgr::Instance().GetInfo(1, FacType::FastFood)->Grade(1);
  Send::SendMsg(msg::FacilityUnlock{1, FacType::FastFood});
  GameObject* stand = Part(1, "facilities/FastFood");
  ASSERT_NE(stand, nullptr);
  EXPECT_TRUE(stand->activeSelf());
  // The stand is already active but has no size until time runs, so this must be checked before
  // RunFor.
  EXPECT_EQ(stand->transform().localScale, engine::Vec3::Zero());
  // Indexing creates an empty entry if the effect was never spawned, so the size is asserted
  // before element 0 is read.
  ASSERT_EQ(pool->autoDic["Effect/Build"].size(), 1u);
  GameObject* effect = pool->autoDic["Effect/Build"][0].Get();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->activeSelf());
  const engine::Vec3 at = effect->transform().position();
  const engine::Vec3 want = stand->transform().position() + engine::Vec3{0, 0.5f, 0};
  EXPECT_NEAR(at.x, want.x, 1e-4);
  EXPECT_NEAR(at.y, want.y, 1e-4);
  EXPECT_NEAR(at.z, want.z, 1e-4);
  RunFor(0.3);
  EXPECT_EQ(stand->transform().localScale, (engine::Vec3{1, 1, 1}));
}

// The grade jumps from 0 straight to 2, and the level-up effect still plays. So the choice follows
// the grade reached, not whether an earlier one was shown.
TEST_F(SceneCtrlTest, AHigherGradePlaysTheLevelUpEffectOnly) {
  SceneMgr::Instance().ChangeScene(1);
  FacilityMgr::Instance().GetInfo(1, FacType::Park)->Grade(2);
  Send::SendMsg(msg::FacilityUnlock{1, FacType::Park});
  EXPECT_EQ(Children(1, "facilities/Park"), (std::vector<bool>{true, true, false}));
  // A full scale right after the message shows that the group did not restart from zero as it does
  // for a first grade.
  EXPECT_EQ(Part(1, "facilities/Park")->transform().localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(pool->autoDic["Effect/Buildinglevelup"].size(), 1u);
  EXPECT_TRUE(pool->autoDic["Effect/Build"].empty());
}

// No city has been visited, so the handlers must look the city up without adding an entry; an
// insert on lookup would show in sceneDic.
TEST_F(SceneCtrlTest, MessagesForCitiesNeverVisitedAreIgnored) {
  Send::SendMsg(msg::FacilityUnlock{2, FacType::Park});
  Send::SendMsg(msg::OrnamentUnlock{2, OrnType::Tree});
  Send::SendMsg(msg::RoadChange{2, 3});
  EXPECT_TRUE(ctrl->sceneDic.empty());
}

TEST_F(SceneCtrlTest, ACityObjectWithoutItsPartsIsReported) {
  // Replaces the fixture's template, and must come before the first visit because a city object is
  // built once and then reused.
  pool->prefabDic["Scene/Scene_2"] = engine::Template::FromText(R"({ "name": "Bare" })", "bare");
  engine::LogCapture cap;
  SceneMgr::Instance().ChangeScene(2);
  EXPECT_EQ(cap.Count("SceneGo: city object Bare has no child ornaments"), 1);
  EXPECT_EQ(cap.Count("SceneGo: city object Bare has no child Track"), 1);
  // The missing children are only logged: the city is still registered and shown, so later
  // messages do reach it.
  ASSERT_NE(ctrl->GetSceneGo(2), nullptr);
  EXPECT_TRUE(ctrl->GetSceneGo(2)->scene.Get()->activeSelf());
  Send::SendMsg(msg::FacilityUnlock{2, FacType::Park});  // nothing to show: no crash
}

// From here on `ctrl` dangles and must not be read. The real check is that ChangeScene returns;
// SUCCEED tests nothing itself.
TEST_F(SceneCtrlTest, DestroyedControllerStopsListening) {
  GameObject::DestroyImmediate(ctrl->gameObject());
  SceneMgr::Instance().ChangeScene(1);  // must not reach the destroyed controller
  SUCCEED();
}

}  // namespace
}  // namespace econtest
