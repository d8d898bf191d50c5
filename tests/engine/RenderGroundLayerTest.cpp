// The kept ground: once the ground of the city has stayed the same for two frames it is copied from a
// texture, and its draw list leaves it out; a frame drawn that way is the frame drawn from scratch,
// and any change to the ground (or the camera) shows on the very next frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/Visuals.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::GroundLayer;
using engine::Vec3;
using rendertest::Hex;
using rendertest::PixelAt;
using rendertest::Rgb;

namespace {

// Pixels (colour only) that differ between two surfaces of the same size.
int DifferingPixels(SDL_Surface* a, SDL_Surface* b) {
  // The loops take their bounds from a alone, so b must be at least as large; the callers pass two
  // surfaces made at kW by kH.
  int n = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      if (!(PixelAt(a, x, y) == PixelAt(b, x, y))) ++n;
  return n;
}

// Holds one renderer over many frames, so that its ground can pass from Direct through Redrawn to
// Kept, and compares the result with a renderer that has no history. ShapeObject is made public
// because the changes listed as GroundChange call it from outside the class.
class RenderGroundLayerTest : public rendertest::RenderTest {
 public:
  using rendertest::RenderTest::ShapeObject;

 protected:
  void SetUp() override {
    rendertest::RenderTest::SetUp();
    // From 20 up and 20 south, pitched 45° down, the camera looks straight at the origin. The road
    // spans x from -2 to 2 there and the house stands from 4 to 6, so the centre pixel shows road.
    cam_ = MakeCamera({0, 20, -20}, {45, 0, 0});
    grass_ = ShapeObject("Grass", R"({"kind": "quad", "size": [400, 0, 400], "color": "#7CC36B"})");
    road_ = ShapeObject("Road", R"({"kind": "quad", "size": [4, 0, 60], "center": [0, 0.05, 0], "color": "#9A9A9A"})");
    house_ = ShapeObject("House", R"({"kind": "box", "size": [2, 2, 2], "center": [0, 1, 0], "color": "#E84B3C"})",
                         {5, 0, 5});
    target_ = std::make_unique<engine::SurfaceTarget>(kW, kH);
    // A failure here leaves renderer_ null; gtest then skips the test body but still runs
    // TearDown, where resetting a null pointer does nothing.
    ASSERT_TRUE(target_->ok());
    renderer_ = std::make_unique<engine::Renderer>(target_->renderer());
  }
  void TearDown() override {
    // The renderer draws through the SDL_Renderer of target_, so it has to go first.
    renderer_.reset();
    target_.reset();
    rendertest::RenderTest::TearDown();
  }
  void Draw() {
    renderer_->DrawFrame();
    // SDL may hold draw commands back in a batch; the flush brings them into the surface before a
    // test reads its pixels.
    SDL_RenderFlush(target_->renderer());
  }
  // Draws until the ground is copied from its texture.
  void DrawUntilKept() {
    // A new renderer gets there in three draws: Direct, Redrawn, Kept. The limit of four ends the
    // loop if the ground is never kept. When the last frame was already Kept nothing is drawn, so
    // after a change a test must call Draw itself first.
    for (int i = 0; i < 4 && renderer_->stats().ground != GroundLayer::Use::Kept; ++i) Draw();
    ASSERT_EQ(renderer_->stats().ground, GroundLayer::Use::Kept);
  }
  // What a renderer that has never drawn before makes of the scene now.
  int DifferenceFromAFreshFrame() {
    engine::SurfaceTarget fresh(kW, kH);
    engine::Renderer r(fresh.renderer());
    r.DrawFrame();
    SDL_RenderFlush(fresh.renderer());
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(r.stats().ground, GroundLayer::Use::Direct);
    return DifferingPixels(target_->surface(), fresh.surface());
  }
  Rgb Centre() const { return PixelAt(target_->surface(), kW / 2, kH / 2); }

  engine::Camera* cam_ = nullptr;
  engine::GameObject* grass_ = nullptr;
  engine::GameObject* road_ = nullptr;
  engine::GameObject* house_ = nullptr;
  std::unique_ptr<engine::SurfaceTarget> target_;
  std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(RenderGroundLayerTest, AnUnchangedGroundIsKeptAndLeftOutOfTheList) {
  Draw();
  EXPECT_EQ(renderer_->stats().ground, GroundLayer::Use::Direct);
  // Big faces are counted as span polygons and the others as triangles, so the sum is what can be
  // compared between frames.
  const int triangles = renderer_->stats().scene.triangles + renderer_->stats().scene.spanPolygons;
  Draw();
  EXPECT_EQ(renderer_->stats().ground, GroundLayer::Use::Redrawn);
  Draw();
  EXPECT_EQ(renderer_->stats().ground, GroundLayer::Use::Kept);
  EXPECT_TRUE(renderer_->sceneList().ground.reused);
  EXPECT_EQ(renderer_->sceneList().ground.batches, 0u);
  // The stats still count what is shown.
  EXPECT_EQ(renderer_->stats().scene.triangles + renderer_->stats().scene.spanPolygons, triangles);
  // The road's colour at the centre shows that the kept texture reaches the frame although the
  // list holds no ground batches.
  EXPECT_EQ(Centre(), Hex("#9A9A9A"));
  EXPECT_EQ(DifferenceFromAFreshFrame(), 0);
}

TEST_F(RenderGroundLayerTest, ThingsMovingOverTheKeptGroundAreDrawnAsFromScratch) {
  engine::GameObject* car = ShapeObject(
      "Car", R"({"kind": "box", "size": [1.5, 1, 3], "center": [0, 0.5, 0], "color": "#2255DD", "shadow": true})");
  for (int frame = 0; frame < 6; ++frame) {
    // The car goes from z = -10 to z = 10 in steps of 4, so it crosses the middle of the view at z
    // = -2 and 2.
    car->transform().localPosition = {0, 0, -10.0f + 4.0f * static_cast<float>(frame)};
    Draw();
    EXPECT_EQ(DifferenceFromAFreshFrame(), 0) << "frame " << frame;
  }
  // The car and its shadow moved before each frame, so neither may count as a change of the
  // ground.
  EXPECT_EQ(renderer_->stats().ground, GroundLayer::Use::Kept);
}

struct GroundChange {
  // Ends up in the name of the test, so it must be unique in the list and hold just letters,
  // digits and underscores.
  const char* name;
  std::function<void(RenderGroundLayerTest&, engine::GameObject* road, engine::Camera* cam)> apply;
};

// gtest finds this through the argument's type; without it a failure would print the struct as raw
// bytes.
void PrintTo(const GroundChange& c, std::ostream* os) { *os << c.name; }

// WithParamInterface instead of TestWithParam: the fixture already derives from testing::Test, and
// a second Test base would make the class ambiguous.
class RenderGroundChanges : public RenderGroundLayerTest, public ::testing::WithParamInterface<GroundChange> {};

TEST_P(RenderGroundChanges, ShowOnTheNextFrame) {
  DrawUntilKept();
  // The next Draw overwrites the target's surface, so the old frame is copied first.
  SDL_Surface* before = SDL_DuplicateSurface(target_->surface());
  ASSERT_NE(before, nullptr);
  GetParam().apply(*this, road_, cam_);
  Draw();
  EXPECT_NE(renderer_->stats().ground, GroundLayer::Use::Kept);
  EXPECT_FALSE(renderer_->sceneList().ground.reused);
  // Makes sure the change can be seen at all; otherwise the comparison with a fresh frame would
  // prove nothing about it.
  EXPECT_GT(DifferingPixels(before, target_->surface()), 0);
  SDL_FreeSurface(before);
  EXPECT_EQ(DifferenceFromAFreshFrame(), 0);
  DrawUntilKept();  // and the new ground is kept in its turn
  EXPECT_EQ(DifferenceFromAFreshFrame(), 0);
}

engine::Shape* RoadShape(engine::GameObject* road) { return road->GetComponent<engine::Shape>(); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderGroundChanges,
    ::testing::Values(GroundChange{"Recoloured",
                                   [](auto&, auto* road, auto*) {
                                     RoadShape(road)->color = {1, 1, 0, 1};
                                   }},
                      GroundChange{"Moved",
                                   [](auto&, auto* road, auto*) {
                                     road->transform().localPosition = {20, 0, 0};
                                   }},
                      GroundChange{"Hidden", [](auto&, auto* road, auto*) { road->SetActive(false); }},
                      GroundChange{"Reshaped",
                                   [](auto&, auto* road, auto*) {
                                     // An edit of params is followed by Rebuild to give the shape
                                     // its new mesh; colour and position are set without it.
                                     RoadShape(road)->params.size = {0.5f, 0, 20};
                                     RoadShape(road)->Rebuild();
                                   }},
                      GroundChange{
                          "Added",
                          [](RenderGroundLayerTest& t, auto*, auto*) {
                            // At height 0.1 the pond lies above the road at 0.05, so it is painted
                            // over the road.
                            t.ShapeObject(
                                "Pond",
                                R"({"kind": "disc", "size": [8, 0, 8], "center": [0, 0.1, 0], "color": "#3C8DDB"})");
                          }},
                      GroundChange{"CameraMoved",
                                   [](auto&, auto*, auto* cam) {
                                     // No ground object changes here, but each lands on other
                                     // pixels, so the kept picture no longer fits.
                                     cam->transform().localPosition = {6, 20, -20};
                                   }},
                      GroundChange{"CameraZoomed", [](auto&, auto*, auto* cam) { cam->fieldOfView = 25; }}),
    [](const ::testing::TestParamInfo<GroundChange>& info) { return std::string(info.param.name); });

TEST_F(RenderGroundLayerTest, ANewBackgroundColourIsNotCoveredByTheKeptOne) {
  // With grass and road hidden no ground piece is left, and the kept picture is the bare
  // background.
  grass_->SetActive(false);
  road_->SetActive(false);
  DrawUntilKept();
  cam_->background = {0.2f, 0.4f, 0.6f, 1};
  Draw();
  // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153; the corner pixel is clear of the house.
  EXPECT_EQ(PixelAt(target_->surface(), 2, 2), (Rgb{51, 102, 153}));
  EXPECT_EQ(DifferenceFromAFreshFrame(), 0);
}

TEST_F(RenderGroundLayerTest, LosingTheCameraForgetsTheKeptGround) {
  DrawUntilKept();
  cam_->gameObject()->SetActive(false);
  Draw();
  EXPECT_FALSE(renderer_->stats().hasCamera);
  cam_->gameObject()->SetActive(true);
  Draw();
  // The ground is the same as before the loss, yet the renderer starts over with a direct frame
  // instead of going on from the kept one.
  EXPECT_EQ(renderer_->stats().ground, GroundLayer::Use::Direct);
  EXPECT_EQ(DifferenceFromAFreshFrame(), 0);
}

// A window's renderer keeps the ground in the window's own pixel format: the kept frame is the
// frame a renderer drawing from scratch makes.
TEST_F(RenderGroundLayerTest, AWindowsFrameFromTheKeptGroundIsTheFrameFromScratch) {
  engine::PlatformWindow window;
  if (!window.Open("ground test", 180, 320, true)) GTEST_SKIP() << "no off-screen video driver in this SDL";
  auto read = [&window](std::vector<uint32_t>& px) {
    px.assign(180 * 320, 0);
    SDL_RenderFlush(window.renderer());
    ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 180 * 4), 0);
    // Drops the top byte, the alpha, so that colour alone is compared.
    for (uint32_t& p : px) p &= 0xFFFFFFu;
  };
  std::vector<uint32_t> kept, scratch;
  {
    // The inner block destroys this renderer before the next one is set up on the same window.
    engine::Renderer r(window.renderer());
    for (int i = 0; i < 3; ++i) r.DrawFrame();
    ASSERT_EQ(r.stats().ground, GroundLayer::Use::Kept);
    read(kept);
  }
  engine::Renderer fresh(window.renderer());
  fresh.DrawFrame();
  EXPECT_EQ(fresh.stats().ground, GroundLayer::Use::Direct);
  read(scratch);
  // A plain comparison in EXPECT_TRUE keeps a failure from printing the contents of two vectors of
  // 57600 pixels each.
  EXPECT_TRUE(kept == scratch);
  EXPECT_GT(std::count(kept.begin(), kept.end(), 0x9A9A9Au), 100);  // the road is there
}

// The dimming behind a window: black at any transparency gives exactly the blended colour.
TEST_F(RenderGroundLayerTest, ASeeThroughBlackPanelDarkensAsBlending) {
  grass_->SetActive(false);
  road_->SetActive(false);
  house_->SetActive(false);
  cam_->background = {0.8f, 0.5f, 0.1f, 1};
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("Mask", canvas);
  engine::RectTransform::Ensure(go)->sizeDelta = {1080, 1920};
  auto* mask = go->AddComponent<engine::Image>();
  // The background in bytes: 0.8 × 255 = 204, 0.5 × 255 = 127.5 rounded to 128, 0.1 × 255 = 25.5
  // rounded to 26.
  const Rgb under{204, 128, 26};
  for (float alpha : {0.0f, 0.25f, 0.549f, 0.75f, 1.0f}) {
    mask->color = {0, 0, 0, alpha};
    Draw();
    const int a = static_cast<int>(std::lround(alpha * 255));
    // The division cuts off the fraction. For alpha 0.25, a is 64 and red becomes 204 × 191 / 255
    // = 152.8, so 152.
    const auto darken = [a](int c) { return c * (255 - a) / 255; };
    EXPECT_EQ(Centre(), (Rgb{darken(under.r), darken(under.g), darken(under.b)})) << "alpha " << alpha;
  }
}

}  // namespace
