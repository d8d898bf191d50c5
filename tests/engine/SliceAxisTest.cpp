// How a nine-sliced image cuts each axis: whole-pixel edges shared by neighbouring parts at any
// position and scale, borders shrunk in proportion when the rectangle is smaller than they are, and
// a middle that always has a texel to stretch, also when the borders meet (a capsule).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Image.h"

using engine::CutSliceAxis;
using engine::SliceAxis;

namespace {

std::string Describe(const SliceAxis& a) {
  std::string s = "edges";
  for (int e : a.edge) s += " " + std::to_string(e);
  s += ", texels";
  for (int k = 0; k < 3; ++k) s += " " + std::to_string(a.srcStart[k]) + "+" + std::to_string(a.srcSize[k]);
  return s;
}

// The sprites the main screen slices (size and border in sprite pixels), over a sweep of canvas
// scales, fractional positions and lengths: the parts tile the rounded rectangle, each border is
// within a pixel of its true width, and every part that covers pixels has texels inside the texture.
TEST(SliceAxis, PartsTileTheRoundedRectangleAtAnyPositionAndScale) {
  struct Sprite {
    float size, low, high;
  };
  const Sprite sprites[] = {{48, 24, 24}, {96, 32, 32}, {128, 40, 40}, {128, 48, 48}, {96, 24, 24}, {192, 36, 36}};
  for (const Sprite& sp : sprites)
    for (float scale = 0.3f; scale <= 1.5f; scale += 0.0173f)
      for (float from : {0.0f, 10.25f, 333.5f, 77.8f})
        for (float length : {sp.size * 0.5f, sp.size, sp.size * 1.37f, 220.0f, 70.0f, 1000.3f}) {
          const int tex = static_cast<int>(std::lround(sp.size * scale));
          const float k = static_cast<float>(tex) / sp.size;
          const float to = from + length * scale;
          const SliceAxis a = CutSliceAxis(tex, sp.low * k, sp.high * k, from, to, sp.low * scale, sp.high * scale);
          SCOPED_TRACE(Describe(a) + " for size " + std::to_string(sp.size) + " scale " + std::to_string(scale) +
                       " from " + std::to_string(from) + " to " + std::to_string(to));
          EXPECT_EQ(a.edge[0], std::lround(from));
          EXPECT_EQ(a.edge[3], std::lround(to));
          EXPECT_LE(a.edge[0], a.edge[1]);
          EXPECT_LE(a.edge[1], a.edge[2]);
          EXPECT_LE(a.edge[2], a.edge[3]);
          const float span = static_cast<float>(a.edge[3] - a.edge[0]);
          const float shrink = std::min(1.0f, span / ((sp.low + sp.high) * scale));
          EXPECT_NEAR(a.edge[1] - a.edge[0], sp.low * scale * shrink, 1.0f);
          EXPECT_NEAR(a.edge[3] - a.edge[2], sp.high * scale * shrink, 1.0f);
          for (int p = 0; p < 3; ++p) {
            if (a.edge[p + 1] == a.edge[p]) continue;
            EXPECT_GE(a.srcSize[p], 1) << "part " << p;
            EXPECT_GE(a.srcStart[p], 0) << "part " << p;
            EXPECT_LE(a.srcStart[p] + a.srcSize[p], tex) << "part " << p;
          }
          ASSERT_FALSE(HasFailure());
        }
}

TEST(SliceAxis, CutsTheTypicalShapes) {
  struct Case {
    const char* what;
    int tex;
    float texLow, texHigh, from, to, low, high;
    SliceAxis want;
  };
  const Case cases[] = {
      // A plain panel: corners copied texel for texel, the middle stretched.
      {"panel", 96, 32, 32, 10, 310, 32, 32, {{0, 32, 64}, {32, 32, 32}, {10, 42, 278, 310}}},
      // A capsule drawn taller than its sprite: the middle stretches the texel row at the seam.
      {"capsule", 38, 19, 19, 0, 55, 18.75f, 18.75f, {{0, 18, 19}, {19, 1, 19}, {0, 19, 36, 55}}},
      // Half-texel borders of an odd-sized capsule overlap by a texel; the parts still meet.
      {"odd capsule", 25, 12.5f, 12.5f, 3.4f, 40.6f, 12.5f, 12.5f, {{0, 12, 12}, {13, 1, 13}, {3, 16, 28, 41}}},
      // A rectangle narrower than its borders: they shrink in proportion and leave no middle.
      {"narrow", 96, 32, 32, 0, 40, 32, 32, {{0, 32, 64}, {32, 32, 32}, {0, 20, 20, 40}}},
      {"lopsided", 96, 60, 20, 0, 40, 60, 20, {{0, 60, 76}, {60, 16, 20}, {0, 30, 30, 40}}},
      // A border that rounds to no texel yet covers a pixel draws the outermost texel.
      {"thin border", 10, 0.4f, 0.4f, 0, 20, 0.6f, 0.6f, {{0, 0, 9}, {1, 10, 1}, {0, 1, 19, 20}}},
  };
  for (const Case& c : cases) {
    const SliceAxis a = CutSliceAxis(c.tex, c.texLow, c.texHigh, c.from, c.to, c.low, c.high);
    EXPECT_EQ(Describe(a), Describe(c.want)) << c.what;
  }
}

}  // namespace
