// Resource paths: resolution by kind and extension, refusal of paths that leave the asset root,
// caching.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "support/GameFixture.h"

namespace {

using engine::AssetKind;
using engine::Resources;

// Fixture that builds a small asset tree in a temporary folder and points the shared Resources
// root at it. The assets sit in a subfolder named root, so the temporary folder itself can hold
// things that lie outside the root.
class ResourcesTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The root is shared state that outlives a single test, so it has to be read before SetRoot
    // replaces it below.
    savedRoot_ = Resources::Root();
    Write("refdata/RefScene.txt", "id\tname\n1\tHarbour\n");
    Write("refdata/Only.tsv", "tsv");
    Write("Sound/click.ogg", "ogg");
    Write("Sound/click.wav", "wav");
    Write("Atlas/UI/icon.svg", "<svg/>");
    Write("Prefab/Coin.json", "{}");
    std::ofstream(dir_.path() / "secret.txt") << "outside";  // reachable only by leaving the root
    std::filesystem::create_directories(dir_.path() / "root");
    Resources::SetRoot(dir_.path() / "root");
  }
  // Puts the earlier root back for whatever runs next. The member dir_ is destroyed only after
  // TearDown, so Resources has stopped pointing into the folder by then.
  void TearDown() override {
    Resources::SetRoot(savedRoot_);
    EngineTest::TearDown();
  }
  // Creates missing parent folders and overwrites an existing file, so tests also use it to change
  // an asset on disk. It writes below dir_/root even after a test has moved the Resources root
  // elsewhere.
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir_.path() / "root" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  zrtest::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(ResourcesTest, ResolvesByKindWithItsExtensions) {
  struct Case {
    const char* path;
    AssetKind kind;
    const char* file;  // relative to the root; nullptr: nothing
  };
  // Both click files exist, so that row checks the order of extensions, and the plain refdata row
  // names a folder, which must not count as a text asset.
  const Case cases[] = {
      {"refdata/RefScene", AssetKind::Text, "refdata/RefScene.txt"},
      {"refdata/Only", AssetKind::Text, "refdata/Only.tsv"},
      {"Sound/click", AssetKind::Audio, "Sound/click.wav"},  // .wav is tried before .ogg
      {"Atlas/UI/icon", AssetKind::Sprite, "Atlas/UI/icon.svg"},
      {"Prefab/Coin", AssetKind::Template, "Prefab/Coin.json"},
      {"Prefab/Coin", AssetKind::Text, nullptr},           // a kind never finds another kind's file
      {"refdata/RefScene.txt", AssetKind::Text, nullptr},  // names carry no extension
      {"refdata/Missing", AssetKind::Text, nullptr},
      {"refdata", AssetKind::Text, nullptr},
  };
  for (const auto& k : cases) {
    auto got = Resources::Resolve(k.path, k.kind);
    if (k.file) {
      // The assertion ends the test here, so the next line never dereferences an empty result.
      ASSERT_TRUE(got) << k.path;
      EXPECT_EQ(*got, Resources::Root() / k.file) << k.path;
    } else {
      EXPECT_FALSE(got) << k.path;
    }
  }
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
  // Joined naively, refdata/../../secret climbs from root/refdata to the temporary folder, where
  // secret.txt really exists. Entries such as ./refdata/RefScene would stay inside the root, yet
  // any "." or ".." segment is refused.
  const char* bad[] = {
      "../secret", "refdata/../../secret", "/etc/passwd", "./refdata/RefScene", "refdata/./RefScene", "..", "",
      "\\secret",  "refdata\\RefScene",    "C:/secret",   "refdata/.."};
  for (const char* p : bad) {
    EXPECT_FALSE(Resources::IsSafePath(p)) << p;
    EXPECT_FALSE(Resources::Resolve(p, AssetKind::Text)) << p;
    EXPECT_EQ(Resources::LoadText(p), nullptr) << p;
  }
  // The length is given because a plain C string would end at the zero byte: 8 characters for
  // "refdata/", 3 for "Ref", 1 for the zero and 5 for "Scene" make 17.
  EXPECT_FALSE(Resources::IsSafePath(std::string_view("refdata/Ref\0Scene", 17)));
  EXPECT_TRUE(Resources::IsSafePath("refdata/RefScene"));
  EXPECT_TRUE(Resources::IsSafePath("ui/Prefab/..name"));  // dots inside a name are fine
}

TEST_F(ResourcesTest, LoadsTextAndCachesIt) {
  auto a = Resources::LoadText("refdata/RefScene");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "id\tname\n1\tHarbour\n");
  EXPECT_EQ(a->path, "refdata/RefScene");
  // Comparing addresses shows that the second load returns the same object, not an equal copy.
  EXPECT_EQ(Resources::LoadText("refdata/RefScene").get(), a.get());
  Write("refdata/RefScene.txt", "changed");
  EXPECT_EQ(Resources::LoadText("refdata/RefScene")->text, a->text);  // cached
  Resources::ClearCache();
  EXPECT_EQ(Resources::LoadText("refdata/RefScene")->text, "changed");
}

// A failed lookup must not be remembered, so a file that appears later is found without a
// ClearCache.
TEST_F(ResourcesTest, MissingAssetYieldsNothingAndIsNotCached) {
  EXPECT_EQ(Resources::LoadText("refdata/Later"), nullptr);
  Write("refdata/Later.txt", "now");
  auto later = Resources::LoadText("refdata/Later");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->text, "now");
}

TEST_F(ResourcesTest, SetRootClearsTheCache) {
  // Fills the cache first; otherwise the null result below would not show that SetRoot emptied it.
  ASSERT_TRUE(Resources::LoadText("refdata/RefScene"));
  Resources::SetRoot(dir_.path() / "elsewhere");
  EXPECT_EQ(Resources::LoadText("refdata/RefScene"), nullptr);
}

TEST_F(ResourcesTest, ReadFileOfAMissingFileIsNothing) {
  EXPECT_FALSE(engine::ReadFile(dir_.path() / "nope.txt"));
  // ReadFile takes a full path with its extension, unlike Resolve and LoadText, which take names
  // relative to the root.
  EXPECT_EQ(*engine::ReadFile(Resources::Root() / "refdata/Only.tsv"), "tsv");
}

TEST_F(ResourcesTest, TheAssetRootIsTheFirstCandidateThatHoldsTheScenes) {
  const auto prog = dir_.path() / "prefix" / "bin";
  const auto candidates = Resources::RootCandidates(prog);
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], prog / "assets");
  EXPECT_EQ(candidates[1], dir_.path() / "prefix" / "share" / "zanbury-rails" / "assets");

  std::filesystem::create_directories(candidates[1] / "scenes");
  // Only the second candidate has a scenes folder so far, so the first is skipped. Once both have
  // one, the earlier in the list wins.
  EXPECT_EQ(Resources::FindRoot({candidates[0], candidates[1]}), candidates[1]);
  std::filesystem::create_directories(candidates[0] / "scenes");
  EXPECT_EQ(Resources::FindRoot({candidates[0], candidates[1]}), candidates[0]);
  // A folder without scenes (or a file named like one) is passed over.
  std::ofstream(dir_.path() / "scenes") << "not a folder";
  // prefix has no scenes entry directly below it, although deeper folders do, and dir_ has only a
  // plain file of that name.
  EXPECT_EQ(Resources::FindRoot({dir_.path() / "prefix", dir_.path()}), std::nullopt);
}

}  // namespace
