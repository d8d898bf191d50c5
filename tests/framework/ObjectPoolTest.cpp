// The object pool: free lists by name, reuse of deactivated instances, and the template,
// material and sprite caches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/ObjectPool.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

// Each test gets a pool on a live object and a small asset tree of its own. Names that are not
// written here, such as Effect/Nope or Race_7, are the missing assets of the tests, so adding them
// would change what those tests prove.
class ObjectPoolTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot_ = engine::Resources::Root();
    Write("Prefab/Effect/Coin.json", R"({"name": "Coin", "children": [ {"name": "Glow"} ]})");
    Write("Prefab/People/Race_01.json", R"({"name": "Race_01"})");
    Write("Prefab/Effect/Hidden.json", R"({"name": "Hidden", "active": false})");
    Write("Materials/LvUp.json", R"({"color": [1, 1, 1, 1]})");
    // Set before the pool is made, so whatever the pool loads comes from this tree.
    engine::Resources::SetRoot(dir_.path());
    poolObject = GameObject::Create("ObjectPool");
    pool = poolObject->AddComponent<ObjectPool>();
  }
  void TearDown() override {
    engine::Resources::SetRoot(savedRoot_);
    EngineTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir_.path() / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  zrtest::TempDir dir_;
  std::filesystem::path savedRoot_;
  // Plain pointers to things the engine owns. Once poolObject has been destroyed and a frame has
  // run, neither may be used.
  GameObject* poolObject = nullptr;
  ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, TheComponentBecomesTheInstanceAndIsKept) {
  EXPECT_EQ(ObjectPool::Instance.Get(), pool);
  EXPECT_TRUE(poolObject->dontDestroyOnLoad());
  GameObject::Destroy(poolObject);
  // Destroy leaves the object in place until the frame runs. After that the Instance reference
  // must give nullptr instead of an address that is no longer valid.
  Step();
  EXPECT_EQ(ObjectPool::Instance.Get(), nullptr);
}

TEST_F(ObjectPoolTest, GetObjMakesNewInstancesUntilOneIsReclaimed) {
  GameObject* a = pool->GetObj("Effect/Coin");
  GameObject* b = pool->GetObj("Effect/Coin");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // The instance carries the full path it was asked for, not the template's own name "Coin".
  // Reclaim files objects by this name, so it has to match what GetObj looks up.
  EXPECT_EQ(a->name, "Effect/Coin");
  EXPECT_TRUE(a->activeSelf());  // a fresh instance has the template's own active state
  EXPECT_EQ(a->parent(), poolObject);
  EXPECT_NE(a->Find("Glow"), nullptr);

  // Moved away first, so the parent check after Reclaim shows that the object was really brought
  // back under the pool.
  GameObject* elsewhere = GameObject::Create("Train");
  a->SetParent(elsewhere);
  pool->Reclaim(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), poolObject);
  ASSERT_EQ(pool->objectDic.at("Effect/Coin")->canUseList.size(), 1u);

  GameObject* again = pool->GetObj("Effect/Coin");
  EXPECT_EQ(again, a);
  EXPECT_FALSE(again->activeSelf());  // the caller activates and places it
  EXPECT_EQ(again->name, "Effect/Coin");
  // Taking an object out removes it from the free list, so the next call has to make a new one.
  EXPECT_TRUE(pool->objectDic.at("Effect/Coin")->canUseList.empty());
  EXPECT_NE(pool->GetObj("Effect/Coin"), a);
}

// b is given back before a, so b comes out first although a was made first: the order of
// reclaiming counts, not the order of making.
TEST_F(ObjectPoolTest, FreeListsAreOldestFirst) {
  GameObject* a = pool->GetObj("Effect/Coin");
  GameObject* b = pool->GetObj("Effect/Coin");
  pool->Reclaim(b);
  pool->Reclaim(a);
  EXPECT_EQ(pool->GetObj("Effect/Coin"), b);
  EXPECT_EQ(pool->GetObj("Effect/Coin"), a);
}

TEST_F(ObjectPoolTest, ReclaimingTwiceDoesNotHandTheObjectOutTwice) {
  GameObject* a = pool->GetObj("Effect/Coin");
  pool->Reclaim(a);
  pool->Reclaim(a);
  // The first call hands out a again. Had the second Reclaim added another entry, the next call
  // would return a as well and two callers would share one object.
  EXPECT_EQ(pool->GetObj("Effect/Coin"), a);
  EXPECT_NE(pool->GetObj("Effect/Coin"), a);
  // Reclaim must accept nullptr; the test passes here if the call simply returns.
  pool->Reclaim(nullptr);
}

// Nothing ties an object to the template it came from: this one was built from Coin and is handed
// out as People/Race_01. Code that renames a pooled object therefore changes which requests it
// will serve.
TEST_F(ObjectPoolTest, AnObjectIsFiledUnderItsCurrentName) {
  GameObject* a = pool->GetObj("Effect/Coin");
  a->name = "People/Race_01";
  pool->Reclaim(a);
  EXPECT_EQ(pool->GetObj("People/Race_01"), a);
  EXPECT_EQ(a->name, "People/Race_01");
}

TEST_F(ObjectPoolTest, AFreeInstanceDestroyedElsewhereIsSkipped) {
  GameObject* a = pool->GetObj("Effect/Coin");
  pool->Reclaim(a);
  GameObject::Destroy(a);
  // Asked for before the frame runs, so a is still in memory but already marked for destruction.
  // The call after Step covers the other case, where a is gone altogether.
  GameObject* b = pool->GetObj("Effect/Coin");
  EXPECT_NE(b, a);
  ASSERT_NE(b, nullptr);
  Step();
  EXPECT_EQ(pool->GetObj("Effect/Coin")->name, "Effect/Coin");
}

// This way of pooling has no Reclaim: the active flag says whether an instance is in use. Even a
// fresh instance comes back inactive, so a caller must activate it before asking again, or it gets
// the same one twice. Deactivating it is what gives it back.
TEST_F(ObjectPoolTest, GetObjAutoReusesOnlyDeactivatedInstances) {
  GameObject* a = pool->GetObjAuto("People/Race_01");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), poolObject);
  EXPECT_EQ(pool->GetObjAuto("People/Race_01"), a);  // still inactive: the same again

  a->SetActive(true);
  GameObject* b = pool->GetObjAuto("People/Race_01");
  b->SetActive(true);
  GameObject* c = pool->GetObjAuto("People/Race_01");
  c->SetActive(true);
  GameObject* d = pool->GetObjAuto("People/Race_01");  // three active: a fourth is made
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  EXPECT_EQ(pool->autoDic.at("People/Race_01").size(), 4u);

  b->SetActive(false);
  EXPECT_EQ(pool->GetObjAuto("People/Race_01"), b);  // the first inactive one in making order
  // With d and b active again, c is the only inactive entry left, and it is marked for
  // destruction. The next request must therefore make a new instance.
  d->SetActive(true);
  b->SetActive(true);
  GameObject::Destroy(c);
  // Still allowed, because c exists until the next frame runs.
  c->SetActive(false);
  EXPECT_NE(pool->GetObjAuto("People/Race_01"), c);  // a doomed instance is never handed out
}

TEST_F(ObjectPoolTest, AMissingTemplateYieldsNothingAndIsLoggedOnce) {
  engine::LogCapture cap;
  EXPECT_EQ(pool->GetObj("Effect/Nope"), nullptr);
  EXPECT_EQ(pool->GetObj("Effect/Nope"), nullptr);
  EXPECT_EQ(pool->GetObjAuto("Effect/Nope"), nullptr);
  EXPECT_EQ(pool->GetPrefab("Effect/Nope"), nullptr);
  // Four requests through three methods give one line, so GetObj, GetObjAuto and GetPrefab share
  // the same cached miss.
  EXPECT_EQ(cap.Count(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Effect/Nope"), 1);
  EXPECT_EQ(cap.Lines().size(), 1u);
  EXPECT_TRUE(pool->prefabDic.contains("Effect/Nope"));  // the nothing is cached
}

TEST_F(ObjectPoolTest, TemplatesMaterialsAndSpritesAreLoadedOncePerPath) {
  engine::LogCapture cap;
  auto t1 = pool->GetPrefab("Effect/Coin");
  auto t2 = pool->GetPrefab("Effect/Coin");
  ASSERT_TRUE(t1);
  // Both pointers are held while they are compared, so equal addresses mean one shared template
  // and not memory that was freed and used again.
  EXPECT_EQ(t1.get(), t2.get());
  auto m1 = pool->GetMaterial("LvUp");
  EXPECT_TRUE(m1);
  EXPECT_EQ(pool->GetMaterial("LvUp").get(), m1.get());
  EXPECT_EQ(pool->GetMaterial("Race_7"), nullptr);
  EXPECT_EQ(pool->GetMaterial("Race_7"), nullptr);
  EXPECT_EQ(pool->GetSprite("UI", "none"), nullptr);
  EXPECT_EQ(pool->GetSprite("UI", "none"), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Failed Load_Material from Materials/Race_7"), 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/none, failed!"), 1);
  // The key joins atlas and sprite name with a slash, and a miss gets an entry too.
  EXPECT_TRUE(pool->spriteDic.contains("UI/none"));
}

// Fresh instances from GetObj follow the template, unlike those from GetObjAuto, so a caller
// cannot count on receiving an active object.
TEST_F(ObjectPoolTest, AnInactiveTemplateGivesAnInactiveFreshInstance) {
  GameObject* h = pool->GetObj("Effect/Hidden");
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->activeSelf());
}

}  // namespace
