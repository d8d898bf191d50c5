// Where the desktop window opens: --window-size text, the default portrait window on a display, and
// the remembered window checked against the displays of this run.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/WindowPlacement.h"
#include "support/GameFixture.h"

namespace {

namespace wp = engine::window_placement;
using engine::WindowRect;

class WindowPlacementTest : public zrtest::EngineTest {};

TEST_F(WindowPlacementTest, SizeTextIsWidthByHeight) {
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> size;
  };
  const Case cases[] = {
      {"1280x720", std::pair{1280, 720}},
      {"1080X1920", std::pair{1080, 1920}},
      {"1x1", std::pair{1, 1}},
      {"16384x16384", std::pair{16384, 16384}},
      {"16385x10", std::nullopt},
      {"0x720", std::nullopt},
      {"-5x720", std::nullopt},
      {"1280x", std::nullopt},
      {"x720", std::nullopt},
      {"1280", std::nullopt},
      {"12a0x720", std::nullopt},
      {"1280x720 ", std::nullopt},
      {"", std::nullopt},
      {"99999999999999x1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = wp::ParseSize(c.text);
    ASSERT_EQ(r.has_value(), c.size.has_value());
    if (r) {
      EXPECT_EQ(std::pair(r->width, r->height), *c.size);
    }
  }
}

TEST_F(WindowPlacementTest, DefaultIsPortraitAndFitsTheDisplay) {
  const WindowRect fullHd{0, 0, 1920, 1040, true};
  const WindowRect w = wp::DefaultFor(fullHd);
  EXPECT_EQ(w.height, 936);
  EXPECT_EQ(w.width, 936 * 9 / 16);
  EXPECT_LT(w.width, w.height);
  EXPECT_GE(w.x, 0);
  EXPECT_LE(w.x + w.width, fullHd.width);
  EXPECT_LE(w.y + w.height, fullHd.height);
  // A display in portrait, narrow: the width decides.
  const WindowRect narrow = wp::DefaultFor({0, 0, 400, 2000, true});
  EXPECT_LE(narrow.width, 360);
  EXPECT_LT(narrow.width, narrow.height);
  // No display to measure: the old desktop size.
  EXPECT_EQ(wp::DefaultFor({}), (WindowRect{0, 0, 540, 960, false}));
}

TEST_F(WindowPlacementTest, RememberedWindowComesBackOnlyWhereItCanShow) {
  const std::vector<WindowRect> two{{0, 0, 1920, 1080, true}, {1920, 0, 1280, 1024, true}};
  EXPECT_FALSE(wp::Remembered(two).has_value());  // nothing kept yet

  wp::Remember({2000, 100, 800, 900, true});  // on the second display
  EXPECT_EQ(wp::Remembered(two), (WindowRect{2000, 100, 800, 900, true}));

  // The second display is gone: the window opens centred on the first, as big as it was.
  const std::vector<WindowRect> one{two.front()};
  EXPECT_EQ(wp::Remembered(one), (WindowRect{2000, 100, 800, 900, false}));
  // A smaller display than the window: it shrinks to fit.
  EXPECT_EQ(wp::Remembered({{0, 0, 640, 480, true}}), (WindowRect{2000, 100, 640, 480, false}));

  // A squeeze to one pixel is not kept; a damaged value in the store is not used.
  wp::Remember({10, 10, 1, 1, true});
  EXPECT_EQ(wp::Remembered(two)->width, 800);
  engine::Prefs().SetInt(wp::kKeyWidth, -40);
  EXPECT_FALSE(wp::Remembered(two).has_value());
  engine::Prefs().SetInt(wp::kKeyWidth, 900000);
  EXPECT_FALSE(wp::Remembered(two).has_value());
}

}  // namespace
