// ToolMgr: sprites onto images, HTML colours and the random helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/ObjectPool.h"
#include "framework/ToolMgr.h"
#include "support/GameFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::LogCapture;

class ToolMgrTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    // The resource root is global, so it is saved here and put back in TearDown, before the
    // temporary folder goes away with the fixture.
    oldRoot_ = engine::Resources::Root();
    std::filesystem::create_directories(dir_.path() / "Atlas" / "UI");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir_.path() / "Atlas" / "UI" / "coin.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
           "<circle cx='8' cy='8' r='7' fill='#FFD700'/></svg>";
    engine::Resources::SetRoot(dir_.path());
    GameObject* go = GameObject::Create("Icon");
    go->AddComponent<engine::RectTransform>();
    image = go->AddComponent<engine::Image>();
  }
  void TearDown() override {
    engine::Resources::SetRoot(oldRoot_);
    zrtest::EngineTest::TearDown();
  }
  engine::Image* image = nullptr;

 private:
  zrtest::TempDir dir_;
  std::filesystem::path oldRoot_;
};

TEST_F(ToolMgrTest, SetSpritePutsTheAtlasSpriteOnTheImage) {
  LogCapture cap;
  ToolMgr::SetSprite(image, "coin", "UI", false);
  // The sprite's path is the atlas folder plus the name, without the file extension.
  EXPECT_EQ(image->SpritePath(), "Atlas/UI/coin");
  ASSERT_TRUE(image->spriteAsset);
  EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(ToolMgrTest, AMissingSpriteLogsTwiceAndBlanksTheImage) {
  // Gives the image a sprite first, so the checks below prove that a failed load clears it. The
  // log capture starts afterwards and sees only the failing call.
  ToolMgr::SetSprite(image, "coin");
  LogCapture cap;
  ToolMgr::SetSprite(image, "nope", "UI", false);
  EXPECT_FALSE(image->hasSprite());
  EXPECT_FALSE(image->spriteAsset);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/nope, failed!"), 1);
  // The loader reports the full path, then the setter reports atlas and name. This second text has
  // no space before "UI/nope" and is matched as it stands.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "setsprite is nullUI/nope"), 1);
}

TEST_F(ToolMgrTest, NoImageDoesNothing) {
  LogCapture cap;
  ToolMgr::SetSprite(nullptr, "nope");
  EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(ToolMgrTest, SpritesComeThroughThePoolAndNativeSizeResizes) {
  auto* pool = GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
  ASSERT_EQ(ObjectPool::Instance.Get(), pool);
  auto sized = std::make_shared<engine::Sprite>();
  sized->path = "Atlas/UI/big";
  sized->width = 64;
  sized->height = 32;
  // No file for "big" exists in the temporary folder, so the sprite can only come from the pool's
  // entry, keyed "atlas/name".
  pool->spriteDic["UI/big"] = sized;

  ToolMgr::SetSprite(image, "big", "UI", true);
  EXPECT_EQ(image->spriteAsset, sized);
  // The last argument of SetSprite, true, makes the image take the sprite's own size, 64 by 32.
  EXPECT_FLOAT_EQ(image->WorldRect().width, 64);
  EXPECT_FLOAT_EQ(image->WorldRect().height, 32);

  ToolMgr::SetSprite(image, "coin", "UI", false);
  // A sprite that was not pooled is loaded from its file and then kept in the pool under the same
  // kind of key.
  EXPECT_EQ(pool->spriteDic.count("UI/coin"), 1u);
}

TEST_F(ToolMgrTest, HtmlToColorReadsSixOrEightHexDigits) {
  struct Case {
    const char* text;
    Color want;
  };
  // Hex pairs are read as red, green, blue and an optional alpha: 80 is 128, so 128/255, and six
  // digits mean alpha 1. A leading #, another length or a non-hex digit gives Clear.
  const Case cases[] = {
      {"808080FF", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
      {"ff0000", {1, 0, 0, 1}},
      {"00Ff0080", {0, 1, 0, 128 / 255.f}},
      {"", Color::Clear()},
      {"#ff0000", Color::Clear()},
      {"fff", Color::Clear()},
      {"12345", Color::Clear()},
      {"gg0000", Color::Clear()},
      {"ff0000ff00", Color::Clear()},
  };
  for (const auto& c : cases) {
    const Color got = ToolMgr::HtmlToColor(c.text);
    EXPECT_FLOAT_EQ(got.r, c.want.r) << c.text;
    EXPECT_FLOAT_EQ(got.g, c.want.g) << c.text;
    EXPECT_FLOAT_EQ(got.b, c.want.b) << c.text;
    EXPECT_FLOAT_EQ(got.a, c.want.a) << c.text;
  }
}

TEST_F(ToolMgrTest, RangesKeepToTheirBounds) {
  // A fixed seed makes the draws the same on every run, so the set comparisons below cannot fail
  // by chance on some runs only.
  engine::Random::Seed(7);
  std::set<int> excl, incl;
  for (int i = 0; i < 400; ++i) {
    // RangeWithMax includes its upper bound and Range does not, so both calls have just one
    // possible result, 3.
    EXPECT_EQ(ToolMgr::RangeWithMax(3, 3), 3);
    EXPECT_EQ(ToolMgr::Range(3, 4), 3);
    excl.insert(ToolMgr::Range(0, 3));
    incl.insert(ToolMgr::RangeWithMax(0, 3));
  }
  EXPECT_EQ(excl, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(incl, (std::set<int>{0, 1, 2, 3}));
  const int top = std::numeric_limits<int>::max();
  // An inclusive upper bound at the largest int must not be handled by adding one to it in int,
  // which would overflow.
  EXPECT_EQ(ToolMgr::RangeWithMax(top, top), top);
}

TEST_F(ToolMgrTest, RangeTrueOrFalseGivesBoth) {
  engine::Random::Seed(11);
  int trues = 0;
  for (int i = 0; i < 200; ++i) trues += ToolMgr::RangeTrueOrFalse() ? 1 : 0;
  // Only the presence of both results is checked, not how evenly they are spread.
  EXPECT_GT(trues, 0);
  EXPECT_LT(trues, 200);
}

TEST_F(ToolMgrTest, CirclePointsStayWithinTheRadius) {
  const engine::Vec2 origin = ToolMgr::GetCirclePoint(0);
  EXPECT_FLOAT_EQ(origin.x, 0);
  EXPECT_FLOAT_EQ(origin.y, 0);
  engine::Random::Seed(3);
  for (int i = 0; i < 200; ++i) {
    const engine::Vec2 p = ToolMgr::GetCirclePoint(2.5f);
    // The small margin allows for float rounding of points that lie on the rim.
    EXPECT_LE(std::hypot(p.x, p.y), 2.5f + 1e-5f);
  }
}

TEST_F(ToolMgrTest, ASeedRepeatsTheSamePoints) {
  engine::Random::Seed(99);
  const engine::Vec2 a = ToolMgr::GetCirclePoint(4);
  // Seeding again must restart the sequence completely, hence exact comparison instead of a
  // tolerance.
  engine::Random::Seed(99);
  const engine::Vec2 b = ToolMgr::GetCirclePoint(4);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}

}  // namespace
