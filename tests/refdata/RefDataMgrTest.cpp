// Loading the tables at start-up: order, messages, missing resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "framework/CoDelegator.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefFacility.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefMesh.h"
#include "refdata/RefOrnament.h"
#include "refdata/RefScene.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "support/GameFixture.h"

namespace {

// Runs the start-up loading routine and checks the order of the tables, the log messages and the
// effect of missing resources. RunInit starts RefDataMgr's Init as a coroutine and steps frames
// until it ends; the rows then sit in the static cacheMap of each row class. A test can point
// engine::Resources at a temporary folder with UseAssetRoot. TearDown puts the original root back
// and drops cached resources, so the next test reads the normal tables.
class RefDataMgrTest : public zrtest::EngineTest {
 protected:
  void TearDown() override {
    engine::Resources::SetRoot(originalRoot_);
    engine::Resources::ClearCache();
    zrtest::EngineTest::TearDown();
  }
  // Runs the loading routine the way the start-up does and steps frames until it ends.
  bool RunInit(int maxFrames = 10) {
    engine::RoutineHandle h = CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    // The frame limit turns a routine that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < maxFrames && !h.IsDone(); ++i) Step();
    return h.IsDone();
  }
  void UseAssetRoot(const std::filesystem::path& root) {
    engine::Resources::SetRoot(root);
    // Resources already loaded from the previous root would otherwise be found in the cache and
    // hide the new folder.
    engine::Resources::ClearCache();
  }
  // Read when the fixture is constructed, before a test can change the root, so TearDown has the
  // right value to restore.
  std::filesystem::path originalRoot_ = engine::Resources::Root();
};

TEST_F(RefDataMgrTest, LoadsEveryTableInOrderAndLogsStartAndEnd) {
  engine::LogCapture cap;
  ASSERT_TRUE(RunInit());
  std::vector<std::string> order;
  // Cutting at " end" removes the row count, so "LoadTable:<task> end !!! cnt:5" becomes
  // "LoadTable:<task>". The final "RefDataMgr Init End!!!" has a capital E and stays whole.
  for (const auto& line : cap.Lines())
    if (line.text.rfind("RefDataMgr Init", 0) == 0 || line.text.rfind("LoadTable:<", 0) == 0)
      order.push_back(line.text.substr(0, line.text.find(" end")));
  const std::vector<std::string> expected = {
      "RefDataMgr Init Start!!!", "LoadTable:<task>",     "LoadTable:<units>",
      "LoadTable:<scene>",        "LoadTable:<ornament>", "LoadTable:<facility>",
      "LoadTable:<mesh>",         "LoadTable:<language>", "RefDataMgr Init End!!!"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(cap.Count("LoadTable:<scene> end !!! cnt:" + std::to_string(RefScene::cacheMap.size())), 1);
  EXPECT_FALSE(RefTask::cacheMap.empty());
  EXPECT_FALSE(RefUnits::cacheMap.empty());
  EXPECT_FALSE(RefOrnament::cacheMap.empty());
  EXPECT_FALSE(RefFacility::cacheMap.empty());
  EXPECT_FALSE(RefMesh::cacheMap.empty());
  EXPECT_FALSE(RefLanguage::cacheMap.empty());
  // No load may still be counted as pending once the routine has finished.
  EXPECT_EQ(RefDataMgr::pendings, 0);
}

TEST_F(RefDataMgrTest, InitBasicDoesNothing) {
  engine::LogCapture cap;
  RefDataMgr::Instance().InitBasic();
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_TRUE(RefScene::cacheMap.empty());
}

TEST_F(RefDataMgrTest, MissingResourceLeavesItsTableEmptyAndLoadingGoesOn) {
  zrtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "refdata");
  // Only the scene table exists under this root, with two rows after its description line and
  // header.
  std::ofstream(dir.path() / "refdata" / "scene.txt") << "d\nIndex\tTaskID\n1\t0\n2\t3\n";
  UseAssetRoot(dir.path());
  engine::LogCapture cap;
  ASSERT_TRUE(RunInit());
  EXPECT_EQ(RefScene::cacheMap.size(), 2u);
  EXPECT_TRUE(RefMesh::cacheMap.empty());
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Failed Load_RefData from refdata/mesh"), 1);
  // A missing table still goes through the second stage and reports zero rows, so the routine
  // reaches its end message.
  EXPECT_EQ(cap.Count("LoadTable:<mesh> end !!! cnt:0"), 1);
  EXPECT_EQ(cap.Count("LoadTable:<language> end !!! cnt:0"), 1);
  EXPECT_EQ(cap.Count("RefDataMgr Init End!!!"), 1);
  EXPECT_EQ(RefMesh::GetRef("train_0"), nullptr);
}

TEST_F(RefDataMgrTest, ResetOfTheSingletonsEmptiesTheTables) {
  ASSERT_TRUE(RunInit());
  ASSERT_FALSE(RefScene::cacheMap.empty());
  // The rows are static data, so they go away only because the reset clears them.
  zrtest::ResetProcessState();
  EXPECT_TRUE(RefScene::cacheMap.empty());
  EXPECT_TRUE(RefLanguage::cacheMap.empty());
}

TEST_F(RefDataMgrTest, GetRefOfAnUnknownIdLogsTheClassAndKey) {
  ASSERT_TRUE(RunInit());
  engine::LogCapture cap;
  EXPECT_EQ(RefScene::GetRef(999), nullptr);
  EXPECT_EQ(RefTask::GetRef(-1), nullptr);
  EXPECT_EQ(RefMesh::GetRef("train_7"), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "error RefScene key:999"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "error RefTask key:-1"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "error RefMesh key:train_7"), 1);
  // A known id must still be found after the misses.
  ASSERT_NE(RefScene::GetRef(1), nullptr);
  EXPECT_EQ(RefScene::GetRef(1)->SceneName, "Scene_1");
}

}  // namespace
