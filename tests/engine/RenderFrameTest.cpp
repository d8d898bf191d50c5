// Whole frames drawn headlessly: the city into an off-screen surface (and through the off-screen
// video driver), the UI over it, screenshots, sprites and texts.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "RenderFixture.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/RenderBlit.h"
#include "engine/RenderUI.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/SpriteLoader.h"
#include "engine/Visuals.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using engine::Vec3;
using rendertest::CountPixels;
using rendertest::Hex;
using rendertest::PixelAt;
using rendertest::Rgb;

namespace {

// Tests here fill the engine with objects, build a Renderer on a SurfaceTarget, draw one or more
// frames and read pixels back at points worked out from the layout. Objects live in the global
// engine rather than in a Renderer, so two renderers can draw the same scene and have their bytes
// compared. Canvas coordinates are 1080 by 1920 with y counted upwards, while window rows count
// downwards, so at 270 by 480 canvas point (x, y) lands at pixel (x / 4, 480 - y / 4). The plain
// TEST cases further down need no scene and check text layout and sprite loading on their own.
class RenderFrameTest : public rendertest::RenderTest {
 protected:
  void Draw(engine::Renderer& r, engine::SurfaceTarget& t) {
    // SDL may hold draw commands back in a batch. Without the flush that follows, the surface
    // could still show older pixels when a test reads it.
    r.DrawFrame();
    SDL_RenderFlush(t.renderer());
  }
  // A canvas covering the reference canvas, and an image on it centred at a canvas point.
  engine::GameObject* Canvas() {
    // Made on first use and shared by later widgets, which become siblings under it in the order
    // they are created. GoogleTest builds a new fixture object for each test, so the pointer
    // starts out null and does not outlive the engine reset.
    if (!canvasGo_) {
      canvasGo_ = engine::GameObject::Create("Canvas");
      canvasGo_->AddComponent<engine::Canvas>();
    }
    return canvasGo_;
  }
  // Takes the centre in canvas coordinates measured from the bottom-left corner, but the anchored
  // position is relative to the middle of the canvas, hence the subtraction: centre {540, 1400}
  // becomes {0, 440}. The rectangle is set up before the component is added.
  template <class T>
  T* Widget(const char* name, Vec2 centre, Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, Canvas());
    auto* rt = engine::RectTransform::Ensure(go);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre - Vec2{540, 960});
    return go->AddComponent<T>();
  }
  // A mask on the canvas at an offset from its centre, and an object `name` of `size` inside it.
  engine::GameObject* Masked(const char* name, Vec2 maskSize, Vec2 offset, Vec2 size) {
    // The inner object keeps its default position in the mask, so a size larger than the mask is
    // what makes the mask cut it. No drawable is added here; the caller adds an Image or a Text to
    // the returned object.
    engine::GameObject* mask = engine::GameObject::Create("Mask", Canvas());
    auto* rt = engine::RectTransform::Ensure(mask);
    rt->sizeDelta = maskSize;
    rt->SetAnchoredPosition(offset);
    mask->AddComponent<engine::RectMask2D>();
    engine::GameObject* inside = engine::GameObject::Create(name, mask);
    engine::RectTransform::Ensure(inside)->sizeDelta = size;
    return inside;
  }
  // Both targets hold the same bytes.
  static ::testing::AssertionResult SamePixels(const engine::SurfaceTarget& x, const engine::SurfaceTarget& y) {
    const SDL_Surface* a = x.surface();
    const SDL_Surface* b = y.surface();
    // Pitch and height must agree before the comparison, because the byte count is taken from the
    // first surface alone and would overrun a smaller second one.
    if (a->pitch != b->pitch || a->h != b->h) return ::testing::AssertionFailure() << "the targets differ in size";
    // Compares whole rows by pitch, so alpha bytes and any row padding count too, not just the
    // colours that PixelAt returns.
    if (std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * static_cast<size_t>(a->h)) != 0)
      return ::testing::AssertionFailure() << "the pixels differ";
    return ::testing::AssertionSuccess();
  }
  engine::GameObject* canvasGo_ = nullptr;
};

// ------------------------------------------------------------------------------------------------
// The city

TEST_F(RenderFrameTest, AHeadlessFrameShowsTheGroundInItsColour) {
  // From 20 up and 20 back, a pitch of 45 degrees aims the view at the origin, where the house
  // stands. The ground quad is 400 units across, far wider than what the camera sees.
  MakeCamera({0, 20, -20}, {45, 0, 0});
  ShapeObject("Grass", R"({"kind": "quad", "size": [400, 0, 400], "color": "#7CC36B"})");
  ShapeObject("House", R"({"kind": "box", "size": [2, 2, 2], "center": [0, 1, 0], "color": "#E84B3C"})");
  engine::SurfaceTarget target(kW, kH);
  ASSERT_TRUE(target.ok());
  engine::Renderer r(target.renderer());
  Draw(r, target);
  EXPECT_TRUE(r.stats().hasCamera);
  const int grass = CountPixels(target.surface(), Hex("#7CC36B"));
  // More than 64800 of the 129600 pixels must have the exact ground colour, which leaves room for
  // the house and its shaded sides.
  EXPECT_GT(grass, kW * kH / 2);
  EXPECT_EQ(PixelAt(target.surface(), 2, 2), Hex("#7CC36B"));    // the ground reaches the corners
  EXPECT_GT(CountPixels(target.surface(), Hex("#E84B3C")), 50);  // the roof, straight up, unshaded
  EXPECT_EQ(engine::Screen::width, kW);                          // the game sees the size it is drawn at
  EXPECT_EQ(engine::Screen::height, kH);
}

TEST_F(RenderFrameTest, WithoutACameraTheFrameIsClearedAndOnlyTheUIIsDrawn) {
  // The house is there to prove that shapes are skipped without a camera: the triangle count must
  // stay 0 even though the scene is not empty.
  ShapeObject("House", R"({"kind": "box", "color": "#E84B3C"})");
  auto* img = Widget<engine::Image>("Panel", {540, 960}, {400, 400});
  img->color = {1, 0, 0, 1};
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);
  EXPECT_FALSE(r.stats().hasCamera);
  EXPECT_EQ(r.stats().scene.triangles, 0);
  EXPECT_EQ(PixelAt(target.surface(), kW / 2, kH / 2), (Rgb{255, 0, 0}));
  // The panel is 400 canvas units wide, 100 pixels here, so it spans x 85 to 185 and the corner
  // shows the colour the frame was cleared to.
  EXPECT_EQ(PixelAt(target.surface(), 2, 2), Hex("#7CC36B"));
}

TEST_F(RenderFrameTest, AScreenshotIsAValidPngOfTheFrame) {
  MakeCamera();
  ShapeObject("Grass", R"({"kind": "quad", "size": [400, 0, 400], "color": "#7CC36B"})");
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);
  zrtest::TempDir dir;
  const std::string file = (dir.path() / "shot.png").string();
  // Capturing starts before the save, so that the message logged by the save itself is counted.
  engine::LogCapture cap;
  ASSERT_TRUE(r.SaveScreenshot(file));
  EXPECT_EQ(cap.Count("screenshot written to " + file), 1);
  std::ifstream in(file, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // The eight bytes read have no terminating zero, so both strings are built with an explicit
  // length.
  EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, kW);
  EXPECT_EQ(back->h, kH);
  // PixelAt reads 32-bit ARGB8888 words, while the loaded PNG may come back in another layout.
  // Reading it unconverted could mix up channels or step by the wrong pixel size.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
  EXPECT_EQ(PixelAt(argb, kW / 2, kH / 2), PixelAt(target.surface(), kW / 2, kH / 2));
  SDL_FreeSurface(argb);
  SDL_FreeSurface(back);
}

TEST_F(RenderFrameTest, AScreenshotThatCannotBeWrittenIsLoggedNotFatal) {
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);
  engine::LogCapture cap;
  // The directory does not exist, so the write fails. The caller must get false and a log line
  // naming the path, and the test goes on running.
  EXPECT_FALSE(r.SaveScreenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(cap.Contains("screenshot: cannot write /nonexistent-dir/shot.png"));
}

TEST_F(RenderFrameTest, TheOffscreenVideoDriverDrawsAndShootsWithoutADisplay) {
  engine::PlatformWindow window;
  // Opening can fail where SDL was built without the driver, and that skips the test instead of
  // failing it. The window is declared before the renderer, so it is destroyed after it.
  if (!window.Open("render test", 180, 320, true)) GTEST_SKIP() << "no off-screen video driver in this SDL";
  EXPECT_EQ(engine::Screen::width, 180);
  MakeCamera();
  ShapeObject("Grass", R"({"kind": "quad", "size": [400, 0, 400], "color": "#7CC36B"})");
  engine::Renderer r(window.renderer());
  // Attaching hooks the renderer into the engine's frame, so Step draws without a direct call to
  // DrawFrame. It is detached again at the end, before the renderer goes out of scope.
  r.Attach();
  Step();  // drawn in the frame's render stage
  EXPECT_TRUE(r.stats().hasCamera);
  // The two counters are added because flat ground may be counted as span polygons or as
  // triangles; the test only asks that something of the city was drawn.
  EXPECT_GT(r.stats().scene.spanPolygons + r.stats().scene.triangles, 0);
  zrtest::TempDir dir;
  const std::string file = (dir.path() / "window.png").string();
  ASSERT_TRUE(r.SaveScreenshot(file));
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 180);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
  EXPECT_EQ(PixelAt(argb, 90, 300), Hex("#7CC36B"));
  SDL_FreeSurface(argb);
  SDL_FreeSurface(back);
  r.Detach();
}

TEST_F(RenderFrameTest, AFloatingAmountIsDrawnOverTheCity) {
  MakeCamera();
  ShapeObject("Grass", R"({"kind": "quad", "size": [400, 0, 400], "color": "#7CC36B"})");
  engine::GameObject* coin = engine::GameObject::Create("Text");
  auto* tm = coin->AddComponent<engine::TextMesh>();
  tm->text = "+300";
  // Magenta appears nowhere else in this scene, so any pixel of exactly that colour has to come
  // from the text.
  tm->color = {1, 0, 1, 1};
  tm->characterSize = 0.4f;
  tm->fontSize = 64;
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);
  // The font is probed only after drawing, so a machine without it still runs the frame with a
  // text in it and skips just the pixel count.
  engine::FontCache fonts(nullptr);
  if (!fonts.ok()) GTEST_SKIP() << "no DejaVu Sans";
  EXPECT_GT(CountPixels(target.surface(), {255, 0, 255}), 20);
}

// ------------------------------------------------------------------------------------------------
// The UI

TEST_F(RenderFrameTest, ThePhoneCanvasIsLetterboxedOnAWideWindow) {
  auto* full = Widget<engine::Image>("Full", {540, 960}, {1080, 1920});
  full->color = {1, 0, 0, 1};
  engine::SurfaceTarget target(480, 270);  // landscape: the portrait canvas sits in the middle
  engine::Renderer r(target.renderer());
  Draw(r, target);
  // The height limits the scale: 270 / 1920 is 0.140625, which makes the canvas about 152 pixels
  // wide and leaves a bar of 164 on each side. The two outer samples, at x 82 and 398, fall in the
  // middle of the bars.
  const float scale = 270.0f / 1920.0f;
  const int barW = static_cast<int>((480 - 1080 * scale) / 2);
  EXPECT_EQ(PixelAt(target.surface(), 240, 135), (Rgb{255, 0, 0}));
  EXPECT_NE(PixelAt(target.surface(), barW / 2, 135), (Rgb{255, 0, 0}));
  EXPECT_NE(PixelAt(target.surface(), 480 - barW / 2, 135), (Rgb{255, 0, 0}));
}

// Both images share a centre and the later sibling must come out on top. The fade is set through
// the alpha of the image's own colour.
TEST_F(RenderFrameTest, LayersAreDrawnBottomToTopAndGroupAlphaFades) {
  auto* under = Widget<engine::Image>("Under", {540, 960}, {800, 800});
  under->color = {0, 0, 1, 1};
  auto* over = Widget<engine::Image>("Over", {540, 960}, {400, 400});
  over->color = {1, 1, 1, 0.5f};
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);
  const Rgb mid = PixelAt(target.surface(), kW / 2, kH / 2);
  // Red is half of 255 over 0, about 128, with 2 allowed for rounding. Blue is 255 in both layers
  // and so must stay exactly 255.
  EXPECT_NEAR(mid.r, 128, 2);  // half white over blue
  EXPECT_EQ(mid.b, 255);
  // The upper image reaches 50 pixels from the centre and the lower one 100, so 70 to the right
  // only the lower one is left.
  EXPECT_EQ(PixelAt(target.surface(), kW / 2 + 70, kH / 2), (Rgb{0, 0, 255}));
}

TEST_F(RenderFrameTest, HorizontalAndRadialFillsShowPartOfTheImage) {
  auto* bar = Widget<engine::Image>("Bar", {540, 1400}, {800, 100});
  bar->color = {0, 1, 0, 1};
  bar->type = engine::Image::Type::Filled;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  bar->SetFillAmount(0.5f);
  auto* pie = Widget<engine::Image>("Pie", {540, 600}, {400, 400});
  pie->color = {1, 0, 0, 1};
  pie->type = engine::Image::Type::Filled;
  pie->fillMethod = engine::Image::FillMethod::Radial360;
  pie->fillOrigin = 2;  // from the top
  pie->fillClockwise = true;
  pie->SetFillAmount(0.25f);
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);
  // The bar: canvas x 140..540 filled, 540..940 not (window = canvas / 4; canvas y 1400 -> row 130).
  EXPECT_EQ(PixelAt(target.surface(), 60, 130), (Rgb{0, 255, 0}));
  EXPECT_NE(PixelAt(target.surface(), 200, 130), (Rgb{0, 255, 0}));
  // The pie: a quarter from twelve o'clock clockwise is the top-right quadrant.
  const int cx = 135, cy = 480 - 150;
  // The pie is 100 pixels across, so an offset of 25 on both axes stays inside its rectangle. A
  // fill that ran counter-clockwise or started at another side would colour one of the other
  // samples instead.
  EXPECT_EQ(PixelAt(target.surface(), cx + 25, cy - 25), (Rgb{255, 0, 0}));
  EXPECT_NE(PixelAt(target.surface(), cx - 25, cy - 25), (Rgb{255, 0, 0}));
  EXPECT_NE(PixelAt(target.surface(), cx + 25, cy + 25), (Rgb{255, 0, 0}));
}

TEST_F(RenderFrameTest, ASpriteIsDrawnTintedAndAMissingOneIsNamedOnce) {
  auto* dot = Widget<engine::Image>("Dot", {540, 960}, {400, 400});
  dot->SetSprite("circle");
  dot->color = {0, 0, 1, 1};
  auto* gone = Widget<engine::Image>("Gone", {540, 1700}, {100, 100});
  gone->SetSprite("no_such_sprite");
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  engine::LogCapture cap;
  Draw(r, target);
  // The second frame looks for the missing sprite again; the log must still name it only once.
  Draw(r, target);
  EXPECT_EQ(cap.Count("missing sprite Atlas/UI/no_such_sprite"), 1);
  EXPECT_EQ(r.stats().ui.missingSprites, 1);
  EXPECT_EQ(PixelAt(target.surface(), kW / 2, kH / 2), (Rgb{0, 0, 255}));            // white disc, tinted blue
  // The image's rectangle reaches 50 pixels from the centre, so this point is inside it, but it
  // lies about 68 pixels out diagonally, beyond a disc of radius 50. A plain tinted rectangle
  // would fail here.
  EXPECT_NE(PixelAt(target.surface(), kW / 2 - 48, kH / 2 - 48), (Rgb{0, 0, 255}));  // outside the disc
}

TEST_F(RenderFrameTest, ANineSliceLooksTheSameDrawnInPartsOrPutTogether) {
  auto* card = Widget<engine::Image>("Card", {540, 960}, {880, 480});  // whole window pixels
  card->SetSprite("card");
  card->type = engine::Image::Type::Sliced;
  card->color = {0.2f, 0.6f, 1, 1};
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);  // first frames: drawn in nine parts
  std::vector<Rgb> first;
  // The card covers x 25 to 245 and rows 180 to 300, so this grid also samples its edges and some
  // background around it. Both passes must use the same steps, since the samples are compared by
  // index.
  for (int y = 150; y < 330; y += 7)
    for (int x = 20; x < 250; x += 7) first.push_back(PixelAt(target.surface(), x, y));
  for (int i = 0; i < 6; ++i) Draw(r, target);  // the size stayed: one texture put together
  std::vector<Rgb> later;
  for (int y = 150; y < 330; y += 7)
    for (int x = 20; x < 250; x += 7) later.push_back(PixelAt(target.surface(), x, y));
  ASSERT_EQ(first.size(), later.size());
  size_t same = 0;
  for (size_t i = 0; i < first.size(); ++i) same += first[i] == later[i] ? 1 : 0;
  // The grid has 26 rows of 33 samples, 858 in all, so at least 833 must match exactly. The
  // comparison is done in whole numbers to avoid rounding a percentage.
  EXPECT_GE(same * 100, first.size() * 97);  // the same picture, give or take a pixel at an edge
}

TEST_F(RenderFrameTest, ACapsuleDrawnTallerThanItsSpriteStaysClosedDownTheMiddle) {
  // The capsule's borders meet, so it has no centre of its own to stretch.
  auto* pill = Widget<engine::Image>("Pill", {540, 960}, {600, 280});
  pill->SetSprite("pill");
  pill->type = engine::Image::Type::Sliced;
  pill->color = {0.2f, 0.6f, 1, 1};
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  for (int frame = 0; frame < 7; ++frame) {  // drawn in parts first, then as one texture
    Draw(r, target);
    // The pill is 150 pixels wide, x 60 to 210, so the samples at 75, 135 and 195 test both ends
    // and the middle of the centre row. A gap between the stretched parts would show the
    // background there.
    for (int x : {kW / 2 - 60, kW / 2, kW / 2 + 60})
      EXPECT_EQ(PixelAt(target.surface(), x, kH / 2), Hex("#3399FF")) << "frame " << frame << " x " << x;
  }
}

TEST_F(RenderFrameTest, TextIsDrawnInItsRectangle) {
  engine::FontCache probe(nullptr);
  if (!probe.ok()) GTEST_SKIP() << "no DejaVu Sans";
  auto* t = Widget<engine::Text>("Label", {540, 960}, {800, 200});
  t->text = "<color=#FF0000>1.5M</color> gold";
  t->fontSize = 120;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->color = {0, 0, 1, 1};
  engine::SurfaceTarget target(kW, kH);
  engine::Renderer r(target.renderer());
  Draw(r, target);
  EXPECT_EQ(r.stats().ui.texts, 1);
  int red = 0, blue = 0;
  // The scan covers exactly the label's rectangle, 200 by 50 pixels around the centre. Only pure
  // red and pure blue are counted, so blended glyph edges are ignored and the limits can stay low.
  for (int y = kH / 2 - 25; y < kH / 2 + 25; ++y)
    for (int x = 35; x < 235; ++x) {
      const Rgb c = PixelAt(target.surface(), x, y);
      if (c == Rgb{255, 0, 0}) ++red;
      if (c == Rgb{0, 0, 255}) ++blue;
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 10);
}

// ------------------------------------------------------------------------------------------------
// Text layout

TEST(RenderTextLayout, LongLinesWrapAtSpacesAndAlign) {
  engine::FontCache fonts(nullptr);
  if (!fonts.ok()) GTEST_SKIP() << "no DejaVu Sans";
  const auto lines = engine::ParseRichText("alpha beta gamma delta", {1, 1, 1, 1}, false);
  // The box is made from the measured width of the second line plus 2, so the expected break holds
  // whatever the font's real widths are: "gamma delta" just fits, and a third word on the first
  // line does not.
  const int word = fonts.Width("gamma delta", 20, false);
  const auto pieces = engine::LayoutText(fonts, lines, 20, static_cast<float>(word) + 2, 200, 1, 0);
  std::set<float> rows;
  for (const auto& p : pieces) rows.insert(p.y);
  EXPECT_EQ(rows.size(), 2u);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, "alpha beta");
  EXPECT_EQ(pieces[1].text, "gamma delta");
  EXPECT_GT(pieces[0].x, 0);  // centred in the box
  // With top alignment the first row starts at 0, so the second starts exactly one line height
  // down.
  EXPECT_EQ(pieces[1].y, static_cast<float>(fonts.LineHeight(20, false)));
}

TEST(RenderTextLayout, RunsKeepTheirColoursAndAWordTooLongStaysWhole) {
  engine::FontCache fonts(nullptr);
  const auto lines = engine::ParseRichText("<color=#FF0000>red</color> plain\nnext", {1, 1, 1, 1}, false);
  // A box 1000 wide causes no wrapping, so the three pieces come from the colour change and the
  // line break alone. The space after the closing tag belongs to the second run and must be kept.
  const auto pieces = engine::LayoutText(fonts, lines, 20, 1000, 100, 0, 2);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "red");
  EXPECT_EQ(pieces[0].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(pieces[1].text, " plain");
  EXPECT_EQ(pieces[1].color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(pieces[2].text, "next");
  EXPECT_EQ(pieces[0].x, 0);
  EXPECT_LT(pieces[0].y, pieces[2].y);
  EXPECT_LE(pieces[2].y + static_cast<float>(fonts.LineHeight(20, false)), 100.5f);  // bottom-aligned
  // The box is only 5 wide and the word holds no space to break at, so it must come back as one
  // piece that sticks out, neither split nor dropped.
  const auto narrow = engine::LayoutText(fonts, engine::ParseRichText("unbreakable", {1, 1, 1, 1}, false), 20, 5, 50, 0,
                                         0);
  ASSERT_EQ(narrow.size(), 1u);
  EXPECT_EQ(narrow[0].text, "unbreakable");
}

// ------------------------------------------------------------------------------------------------
// Sprites

TEST(RenderSpriteHeader, SizesAndBordersTable) {
  struct Case {
    const char* svg;
    bool ok;
    float w, h;
    float border[4];
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64"></svg>)", true, 128, 64, {0, 0, 0, 0}},
      {R"(<svg viewBox="0 0 40 20"/>)", true, 40, 20, {0, 0, 0, 0}},
      {R"(<svg width="80px" viewBox="0 0 40 20"/>)", true, 80, 40, {0, 0, 0, 0}},
      {R"(<svg width="128" height="128" data-border="40"/>)", true, 128, 128, {40, 40, 40, 40}},
      {R"(<svg width="128" height="128" data-border="10 20 30 40"/>)", true, 128, 128, {10, 20, 30, 40}},
      {R"(<svg width="50%" height="1em"/>)", false, 0, 0, {0, 0, 0, 0}},
      {R"(<html>not a sprite</html>)", false, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Reset for each case so that values from the previous row cannot make a later one pass. After
    // a refusal the outputs are not looked at.
    float w = 0, h = 0, b[4] = {0, 0, 0, 0};
    EXPECT_EQ(engine::ReadSvgHeader(c.svg, w, h, b), c.ok) << c.svg;
    if (!c.ok) continue;
    EXPECT_FLOAT_EQ(w, c.w) << c.svg;
    EXPECT_FLOAT_EQ(h, c.h) << c.svg;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(b[i], c.border[i]) << c.svg;
  }
}

TEST(RenderSpriteLoading, TheLoaderGivesTheSizeWithoutAWindow) {
  // The loader has to be registered before the first sprite is requested. No renderer exists in
  // this test, so size and border must come from the sprite file without making a texture.
  engine::RegisterSpriteLoader();
  auto s = engine::Resources::Load<engine::RasterSprite>("Atlas/UI/card", engine::AssetKind::Sprite);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->vector);
  EXPECT_FLOAT_EQ(s->width, 128);
  EXPECT_TRUE(s->hasBorder());
  EXPECT_EQ(engine::Resources::Load(std::string("Atlas/UI/no_such_sprite"), engine::AssetKind::Sprite), nullptr);
}

TEST(RenderSpriteLoading, AVectorSpriteIsRasterisedStretchedToTheSizeAsked) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#FF0000"/></svg>)";
  const std::string sized = engine::SvgAtSize(svg, 10, 10, 60, 20);
  // The stream reads straight from the string's memory without copying it, so the string must live
  // until the image is loaded. IMG_LoadSVG_RW leaves the stream open, which is why it is closed
  // here, ahead of the check that may end the test.
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
  SDL_Surface* s = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 60);
  EXPECT_EQ(s->h, 20);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // Keeping the square's proportions in 60 by 20 would give only a 20 by 20 patch and leave this
  // corner empty.
  EXPECT_EQ(PixelAt(argb, 58, 18), (Rgb{255, 0, 0}));  // filled to the corner: stretched, not fitted
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
}

TEST(RenderSpriteLoading, APassingSizeIsServedByTheNearestTextureUntilItSettles) {
  engine::SurfaceTarget target(64, 64);
  // Declared after the target, so the textures are released while the renderer that made them
  // still exists.
  engine::SpriteTextures textures(target.renderer());
  engine::RegisterSpriteLoader();
  auto s = engine::Resources::Load<engine::RasterSprite>("Atlas/UI/circle", engine::AssetKind::Sprite);
  ASSERT_NE(s, nullptr);
  int w = 0, h = 0;
  ASSERT_NE(textures.Get(*s, 40, 40, w, h), nullptr);  // the first size is made at once
  EXPECT_EQ(w, 40);
  textures.EndFrame();
  textures.Get(*s, 48, 48, w, h);  // a tween passing through
  // The width returned is that of the texture served, not the one asked for, so 40 here shows that
  // the existing texture was reused.
  EXPECT_EQ(w, 40);
  EXPECT_EQ(textures.textureCount(), 1u);
  for (int i = 0; i < 4; ++i) {
    // EndFrame is what marks the passing of frames, and the same size has to be asked for over
    // several of them before it earns a texture. The count of 2 afterwards shows that the first
    // texture is still kept.
    textures.EndFrame();
    textures.Get(*s, 48, 48, w, h);
  }
  EXPECT_EQ(w, 48);  // it stayed: its own texture now
  EXPECT_EQ(textures.textureCount(), 2u);
}

// The dimming behind windows, done on the pixels of an off-screen target, gives the bytes SDL's
// multiplying fill gives: over many colours, at fractional positions, for several strengths, and
// cut by a mask.
TEST_F(RenderFrameTest, DimmingOnThePixelsIsTheDimmingSDLDraws) {
  // The remainders by 5, 11 and 13 change each channel at its own pace, and every fourth tile is
  // see-through. Tile 7, for example, gets red 2/4, green 5/10 and blue 8/12 at full alpha. The
  // tiles overlap, so the dimming also meets blended colours.
  for (int i = 0; i < 24; ++i) {
    auto* tile = Widget<engine::Image>(
        "Tile", {90.0f + 45.0f * static_cast<float>(i % 20), 200.0f + 61.0f * static_cast<float>(i)}, {300, 170});
    tile->color = {static_cast<float>(i % 5) / 4.0f, static_cast<float>((i * 7) % 11) / 10.0f,
                   static_cast<float>((i * 3) % 13) / 12.0f, i % 4 == 0 ? 0.6f : 1.0f};
  }
  auto* dim = Widget<engine::Image>("Dim", {540.3f, 960.7f}, {1080.4f, 1920});
  dim->color = {0, 0, 0, 0.55f};
  auto* band = Widget<engine::Image>("Band", {333.6f, 1211.2f}, {517.3f, 300.9f});
  band->color = {0, 0, 0, 0.2f};
  engine::GameObject* inside = Masked("Inside", {400, 250}, {-120.5f, 300.25f}, {900, 900});
  inside->AddComponent<engine::Image>()->color = {0, 0, 0, 0.9f};

  engine::SurfaceTarget direct(kW, kH), bySdl(kW, kH);
  // The constructor argument picks the path: given the target itself, the renderer can work on its
  // pixels, while given only the SDL renderer it has to draw through SDL.
  engine::Renderer onPixels(direct);
  engine::Renderer throughSdl(bySdl.renderer());
  for (int frame = 0; frame < 2; ++frame) {
    Draw(onPixels, direct);
    Draw(throughSdl, bySdl);
    EXPECT_TRUE(SamePixels(direct, bySdl)) << "frame " << frame;
    // Changes the strength for the second frame, so the comparison also covers a dimming that
    // differs from the one before.
    dim->color.a = 0.3f;
  }
}

// Texts, nine-slices put together and sprites, copied on the pixels of an off-screen target, give
// the bytes SDL's copies give: tinted, see-through, at the edges of the window and cut by a mask,
// from the first frames (drawn in parts) to the ones after the size settled (one copy).
TEST_F(RenderFrameTest, CopiesOnThePixelsAreTheCopiesSDLDraws) {
  auto* back = Widget<engine::Image>("Back", {540, 960}, {1080, 1920});
  back->color = {0.3f, 0.7f, 0.4f, 1};
  auto* card = Widget<engine::Image>("Card", {500, 900}, {880, 480});
  card->SetSprite("card");
  card->type = engine::Image::Type::Sliced;
  card->color = {0.2f, 0.6f, 1, 0.8f};
  // With centre 40 and height 160 the bar spans canvas y -40 to 120, so a quarter of it lies
  // outside the window and the copy has to be clipped.
  auto* bar = Widget<engine::Image>("Bar", {540, 40}, {1080, 160});  // the top edge of the window
  bar->SetSprite("card");
  bar->type = engine::Image::Type::Sliced;
  const struct {
    const char* text;
    Vec2 at;
    engine::Color color;
  } texts[] = {
      {"<color=#FF0000>1.5M</color> gold", {540, 960}, {1, 1, 1, 1}},
      {"Faded", {300, 1400}, {0.1f, 0.2f, 0.9f, 0.45f}},
      {"At the edge", {20, 1880}, {1, 0.8f, 0, 1}},
  };
  for (const auto& t : texts) {
    auto* label = Widget<engine::Text>(t.text, t.at, {700, 160});
    label->text = t.text;
    label->fontSize = 90;
    label->color = t.color;
  }
  // The mask is about 75 by 17 pixels at a fractional position, and the text box inside is larger
  // both ways, so glyphs are cut at edges that do not fall on whole pixels.
  engine::GameObject* inside = Masked("Masked", {300, 70}, {-100.5f, -500.25f}, {900, 200});
  auto* masked = inside->AddComponent<engine::Text>();
  masked->text = "cut by the mask";
  masked->fontSize = 110;
  // Sprites drawn at their own size: as they are, tinted, see-through, half off the window.
  const struct {
    Vec2 at;
    engine::Color color;
  } icons[] = {
      {{200, 1200}, {1, 1, 1, 1}}, {{320, 1200}, {0.9f, 0.3f, 0.1f, 1}}, {{440, 1200}, {1, 1, 1, 0.55f}},
      {{1060, 1500}, {0.2f, 0.8f, 0.5f, 0.8f}}, {{540, 960}, {1, 1, 1, 1}},  // over the text and the card
  };
  for (const auto& i : icons) {
    // An icon of 96 canvas units is 24 pixels here. The one centred at x 1060 reaches 1108, past
    // the canvas edge at 1080, so its right part is cut off.
    auto* icon = Widget<engine::Image>("Icon", i.at, {96, 96});
    icon->SetSprite("circle");
    icon->color = i.color;
  }

  engine::SurfaceTarget direct(kW, kH), bySdl(kW, kH);
  engine::Renderer onPixels(direct);
  engine::Renderer throughSdl(bySdl.renderer());
  // Six frames take the sliced images past the point where their size has settled, and the targets
  // are compared after each one, so the switch from parts to a single copy is covered as well.
  for (int frame = 0; frame < 6; ++frame) {
    Draw(onPixels, direct);
    Draw(throughSdl, bySdl);
    EXPECT_TRUE(SamePixels(direct, bySdl)) << "frame " << frame;
  }
  // Three labels and the masked text make four. Together with the check for missing sprites, this
  // rules out a match that comes from both targets drawing nothing.
  EXPECT_EQ(onPixels.stats().ui.texts, 4);
  EXPECT_EQ(onPixels.stats().ui.missingSprites, 0);
  // Else the copies above were all SDL's own (sprites are rasterised as ABGR8888).
  EXPECT_TRUE(engine::BlendMatchesSdl() && engine::BlendMatchesSdl(true));
}

// The city under an opaque window is left out, and so is the dimming under it: the picture is the
// one SDL draws with everything in it, from the first frames (the window in nine parts, nothing
// left out) to the ones after (one opaque copy) — also where shapes and shadows cross its edge,
// under a see-through window (nothing left out), a masked one, and a dimming drawn over it.
TEST_F(RenderFrameTest, WhatAnOpaqueWindowCoversIsLeftOutWithTheSamePicture) {
  MakeCamera({0, 20, -20}, {45, 0, 0});
  ShapeObject("Grass", R"({"kind": "quad", "size": [400, 0, 400], "color": "#7CC36B"})");
  // Lays out 5 by 5 houses, 2.5 apart and from -5 to 5 on both axes. The row uses integer division
  // before the cast: house 7 is column 2, row 1, which puts it at x 0, z -2.5.
  for (int i = 0; i < 25; ++i)
    ShapeObject(
        "House",
        R"({"kind": "box", "size": [1.2, 1.5, 1.2], "center": [0, 0.75, 0], "color": "#E84B3C", "shadow": true})",
        {static_cast<float>(i % 5) * 2.5f - 5.0f, 0, static_cast<float>(i / 5) * 2.5f - 5.0f});
  auto* dim = Widget<engine::Image>("Dim", {540, 960}, {1080, 1920});
  dim->color = {0, 0, 0, 0.5f};
  // Full alpha is what allows this window to hide things. It covers x 190 to 890 and y 550 to 1450
  // on the canvas, leaving city visible on all sides.
  auto* card = Widget<engine::Image>("Card", {540, 1000}, {700, 900});
  card->SetSprite("card");
  card->type = engine::Image::Type::Sliced;
  card->color = {1, 0.95f, 0.9f, 1};
  // Wider than the card, x 40 to 1040, so it darkens both the card and the dimmed city beside it.
  // Created after the card, it is drawn on top and must not be left out with what the card hides.
  auto* shade = Widget<engine::Image>("Shade", {540, 1000}, {1000, 200});  // dims the window too
  shade->color = {0, 0, 0, 0.3f};
  auto* glass = Widget<engine::Image>("Glass", {540, 300}, {900, 300});
  glass->SetSprite("card");
  glass->type = engine::Image::Type::Sliced;
  glass->color = {1, 1, 1, 0.6f};
  engine::GameObject* inside = Masked("Masked", {500, 300}, {-200, -700}, {800, 500});
  auto* masked = inside->AddComponent<engine::Image>();
  masked->SetSprite("card");
  masked->type = engine::Image::Type::Sliced;

  engine::SurfaceTarget direct(kW, kH), bySdl(kW, kH);
  engine::Renderer leavingOut(direct);
  engine::Renderer throughSdl(bySdl.renderer());
  for (int frame = 0; frame < 6; ++frame) {
    Draw(leavingOut, direct);
    Draw(throughSdl, bySdl);
    EXPECT_TRUE(SamePixels(direct, bySdl)) << "frame " << frame;
    // The renderer that goes through SDL is the reference and must draw the whole city, otherwise
    // both pictures could lack the same shapes and still match.
    EXPECT_EQ(throughSdl.stats().hiddenTriangles, 0);
  }
  // Checked after the last frame, because the first frames leave nothing out. Some triangles must
  // be hidden, but fewer than the scene holds, since part of the city stays in view around the
  // window.
  EXPECT_GT(leavingOut.stats().hiddenTriangles, 0);
  EXPECT_LT(leavingOut.stats().hiddenTriangles, leavingOut.stats().scene.triangles);
}

}  // namespace
