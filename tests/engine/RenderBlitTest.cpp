// Blended copies and multiplying fills on the pixels against SDL's own copy of the same texture
// and fill of the same grey: every source colour at every alpha over every destination value,
// modulated or not, from ARGB8888 and ABGR8888 textures, with the processor's widest pixel loops
// and with SSE2 alone, cut by positions off the surface, parts of the texture and clip rectangles.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <memory>

#include "engine/RenderBlit.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kN = 256;

SurfacePtr Surface(int w = kN, int h = kN, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface};
}

uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// The ARGB8888 value in the byte order of the surface's format.
uint32_t InFormat(uint32_t argb, Uint32 format) {
  if (format == SDL_PIXELFORMAT_ARGB8888) return argb;
  return (argb & 0xFF00FF00u) | (argb >> 16 & 255) | (argb & 255) << 16;
}

// Both pixel loop widths, the widest the processor has first.
const bool kSse2Only[] = {false, true};

struct LoopWidth {
  explicit LoopWidth(bool sse2Only) { engine::LimitPixelLoopsToSse2(sse2Only); }
  ~LoopWidth() { engine::LimitPixelLoopsToSse2(false); }
};

// Colour x in red (and 255 - x in green, a spread in blue) at alpha y.
uint32_t EveryColourAtEveryAlpha(int x, int y) {
  return static_cast<uint32_t>(y) << 24 | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(255 - x) << 8 |
         static_cast<uint32_t>((x * 7 + y * 3) & 255);
}

// SDL's software renderer over one surface, and the same copy done by hand on a twin of it.
class RenderBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bySdl_ = Surface();
    byHand_ = Surface();
    renderer_ = SDL_CreateSoftwareRenderer(bySdl_.get());
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    MakeSource(SDL_PIXELFORMAT_ARGB8888, EveryColourAtEveryAlpha);
  }
  void TearDown() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }
  // The texture (and its kept pixels) in `format`, pixel (x, y) ARGB `argb(x, y)`.
  void MakeSource(Uint32 format, const std::function<uint32_t(int, int)>& argb) {
    if (texture_) SDL_DestroyTexture(texture_);
    SurfacePtr source = Surface(kN, kN, format);
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) Row(source.get(), y)[x] = InFormat(argb(x, y), format);
    kept_ = engine::KeepPixels(source.get());
    texture_ = SDL_CreateTextureFromSurface(renderer_, source.get());
    ASSERT_NE(texture_, nullptr) << SDL_GetError();
    Uint32 made = 0;
    SDL_QueryTexture(texture_, &made, nullptr, nullptr, nullptr);
    ASSERT_EQ(made, format) << SDL_GetPixelFormatName(made);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  // Both surfaces filled with `fill(x, y)`.
  template <class F>
  void Fill(F fill) {
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) Row(bySdl_.get(), y)[x] = fill(x, y);
    std::memcpy(byHand_->pixels, bySdl_->pixels, static_cast<size_t>(bySdl_->pitch) * kN);
  }
  // The first pixel where the two differ, or "" when they are the same.
  std::string Differences() const {
    for (int py = 0; py < kN; ++py)
      for (int px = 0; px < kN; ++px)
        if (Row(bySdl_.get(), py)[px] != Row(byHand_.get(), py)[px]) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "at %d,%d: SDL %08x, by hand %08x", px, py, Row(bySdl_.get(), py)[px],
                        Row(byHand_.get(), py)[px]);
          return buf;
        }
    return "";
  }
  std::string Copy(engine::Modulation mod, SDL_Rect src, int x, int y, const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_SetTextureColorMod(texture_, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture_, mod.a);
    const SDL_Rect to{x, y, src.w, src.h};
    SDL_RenderCopy(renderer_, texture_, &src, &to);
    SDL_RenderFlush(renderer_);
    engine::BlendPixels(byHand_.get(), clip ? *clip : SDL_Rect{0, 0, kN, kN}, kept_, src, x, y, mod);
    return Differences();
  }
  SurfacePtr bySdl_{nullptr, &SDL_FreeSurface}, byHand_{nullptr, &SDL_FreeSurface};
  engine::KeptPixels kept_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

TEST_F(RenderBlitTest, EverySourceAtEveryAlphaOverEveryDestinationIsSdlsBlend) {
  const SDL_Rect whole{0, 0, kN, kN};
  const struct {
    engine::Modulation mod;
    int step;  // destination values tried: every one, or a spread
  } cases[] = {
      {{}, 1},           {{45, 127, 249, 255}, 1},  {{255, 255, 255, 230}, 3}, {{89, 54, 0, 128}, 3},
      {{0, 0, 0, 1}, 5}, {{255, 255, 254, 255}, 5},
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    MakeSource(format, EveryColourAtEveryAlpha);
    for (const bool sse2Only : kSse2Only) {
      const LoopWidth width(sse2Only);
      for (const auto& c : cases)
        for (int v = 0; v < 256; v += c.step * (sse2Only ? 3 : 1)) {
          // Channels of the destination apart from each other, and its own alpha.
          Fill([v](int x, int) {
            return static_cast<uint32_t>((v * 7 + x) & 255) << 24 | static_cast<uint32_t>(v) << 16 |
                   static_cast<uint32_t>(255 - v) << 8 | static_cast<uint32_t>(v ^ 0xAA);
          });
          const std::string diff = Copy(c.mod, whole, 0, 0, nullptr);
          ASSERT_EQ(diff, "") << SDL_GetPixelFormatName(format) << (sse2Only ? ", SSE2 only" : "")
                              << ", modulation " << int(c.mod.r) << "," << int(c.mod.g) << "," << int(c.mod.b)
                              << "," << int(c.mod.a) << ", destination " << v;
        }
    }
  }
}

TEST_F(RenderBlitTest, CopiesCutByTheSurfaceTheSourceAndTheClipAreSdls) {
  const SDL_Rect clipInside{30, 41, 150, 97}, clipPastEdge{200, -10, 100, 300}, clipEmpty{10, 10, 0, 40};
  const struct {
    SDL_Rect src;
    int x, y;
    const SDL_Rect* clip;
  } cases[] = {
      {{0, 0, kN, kN}, -37, -5, nullptr},       // off the top-left
      {{0, 0, kN, kN}, 101, 230, nullptr},      // off the bottom-right
      {{17, 30, 120, 90}, 50, 60, nullptr},     // a part of the texture
      {{200, 200, 56, 56}, 190, 190, nullptr},  // the bottom-right corner of the texture
      {{0, 0, kN, kN}, 5, 7, &clipInside},      // clipped inside
      {{3, 9, 200, 200}, 120, -20, &clipPastEdge}, {{0, 0, kN, kN}, 0, 0, &clipEmpty},  // nothing to draw
      {{0, 0, 3, 5}, 253, 251, nullptr},                                                // a sliver at the corner
      {{0, 0, kN, kN}, 300, 10, nullptr},                                               // wholly off the surface
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    MakeSource(format, EveryColourAtEveryAlpha);
    for (const engine::Modulation mod : {engine::Modulation{}, engine::Modulation{31, 42, 68, 200}})
      for (const auto& c : cases) {
        Fill([](int x, int y) { return 0x80000000u | static_cast<uint32_t>(x * 977 + y * 131) * 2654435761u >> 8; });
        EXPECT_EQ(Copy(mod, c.src, c.x, c.y, c.clip), "")
            << SDL_GetPixelFormatName(format) << " src " << c.src.x << "," << c.src.y << " " << c.src.w << "x"
            << c.src.h << " at " << c.x << "," << c.y << (c.clip ? " clipped" : "") << ", modulated " << !mod.none();
      }
  }
}

// Textures as the UI has them: long stretches of one colour at one alpha, opaque and clear ones,
// of every length around the shortest that is copied as a stretch, cut anywhere by the source
// rectangle and the clip.
TEST_F(RenderBlitTest, LongStretchesOfOneKindAreCopiedAsSdlCopiesThem) {
  // Row y: stretches of length 1 + (k + y) % 40, turn by turn see-through (one colour a row),
  // opaque, clear, and a few of every colour at every alpha.
  const auto stretches = [](int x, int y) {
    int at = 0, k = 0;
    while (at + 1 + (k + y) % 40 <= x) at += 1 + (k++ + y) % 40;
    const uint32_t colour = static_cast<uint32_t>(y * 2654435761u) >> 8 & 0xFFFFFFu;
    switch (k % 4) {
      case 0: return colour | static_cast<uint32_t>(1 + y % 254) << 24;
      case 1: return colour | 0xFF000000u;
      case 2: return colour;
      default: return EveryColourAtEveryAlpha(x, (x * 31 + y) & 255);
    }
  };
  const SDL_Rect clip{13, 7, 221, 240};
  const struct {
    SDL_Rect src;
    int x, y;
    const SDL_Rect* clip;
  } cases[] = {
      {{0, 0, kN, kN}, 0, 0, nullptr},
      {{5, 3, 200, 250}, 17, 0, nullptr},
      {{0, 0, kN, kN}, -3, 2, &clip},
      {{37, 0, 101, kN}, 120, 0, &clip},
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    MakeSource(format, stretches);
    for (const bool sse2Only : kSse2Only) {
      const LoopWidth width(sse2Only);
      for (const engine::Modulation mod : {engine::Modulation{}, engine::Modulation{200, 90, 255, 255},
                                           engine::Modulation{255, 255, 255, 140}})
        for (const auto& c : cases) {
          Fill([](int x, int y) { return static_cast<uint32_t>(x * 1315423911u + y * 2654435761u); });
          EXPECT_EQ(Copy(mod, c.src, c.x, c.y, c.clip), "")
              << SDL_GetPixelFormatName(format) << (sse2Only ? ", SSE2 only" : "") << " src " << c.src.x << ","
              << c.src.y << " at " << c.x << "," << c.y << (c.clip ? " clipped" : "") << ", modulation "
              << int(mod.r) << "," << int(mod.g) << "," << int(mod.b) << "," << int(mod.a);
        }
    }
  }
}

// Every grey over every channel value, on rows of every length up to past the widest loop, as
// SDL's multiplying fill; a rectangle reaching past the surface is cut to it.
TEST_F(RenderBlitTest, DarkeningIsSdlsMultiplyingFillForEveryGrey) {
  for (const bool sse2Only : kSse2Only) {
    const LoopWidth width(sse2Only);
    for (int keep = 0; keep < 255; ++keep) {
      Fill([](int x, int y) {
        const auto v = static_cast<uint32_t>(x);
        return (v ^ static_cast<uint32_t>(y)) << 24 | v << 16 | ((v * 7 + static_cast<uint32_t>(y)) & 255) << 8 |
               (255 - v);
      });
      const SDL_Rect area{keep % 7, keep % 5, kN - (keep % 19), 20 + keep % 13};
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(keep), static_cast<Uint8>(keep), static_cast<Uint8>(keep),
                             255);
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_RenderFillRect(renderer_, &area);
      SDL_RenderFlush(renderer_);
      ASSERT_TRUE(engine::DarkenMatchesSdl(static_cast<uint8_t>(keep))) << "grey " << keep;
      ASSERT_TRUE(engine::DarkenPixels(byHand_.get(), area, static_cast<uint8_t>(keep)));
      ASSERT_EQ(Differences(), "") << "grey " << keep << (sse2Only ? ", SSE2 only" : "");
    }
  }
  const SDL_Rect past{200, 250, 100, 100};
  SDL_SetRenderDrawColor(renderer_, 90, 90, 90, 255);
  SDL_RenderFillRect(renderer_, &past);
  SDL_RenderFlush(renderer_);
  EXPECT_TRUE(engine::DarkenPixels(byHand_.get(), past, 90));
  EXPECT_EQ(Differences(), "");
  EXPECT_FALSE(engine::DarkenMatchesSdl(255));  // nothing to darken by: left to SDL
}

TEST(RenderBlit, TheCheckAgainstThisSdlPassesAndOnlyArgbAndAbgrPixelsAreKept) {
  // False would leave every copy to SDL: the same pictures, but the frame several times slower.
  EXPECT_TRUE(engine::BlendMatchesSdl());
  EXPECT_TRUE(engine::BlendMatchesSdl(true));
  SurfacePtr argb = Surface(3, 2);
  Row(argb.get(), 1)[2] = 0x80102030u;
  const engine::KeptPixels fromArgb = engine::KeepPixels(argb.get());
  ASSERT_EQ(fromArgb.argb.size(), 6u);
  EXPECT_FALSE(fromArgb.abgr);
  EXPECT_EQ(fromArgb.argb[5], 0x80102030u);
  SurfacePtr abgr = Surface(3, 2, SDL_PIXELFORMAT_ABGR8888);
  Row(abgr.get(), 1)[2] = 0x80302010u;  // the same colour in the other order
  const engine::KeptPixels fromAbgr = engine::KeepPixels(abgr.get());
  ASSERT_EQ(fromAbgr.argb.size(), 6u);
  EXPECT_TRUE(fromAbgr.abgr);
  EXPECT_EQ(fromAbgr.argb[5], 0x80102030u);
  EXPECT_TRUE(engine::KeepPixels(Surface(3, 2, SDL_PIXELFORMAT_RGBA8888).get()).empty());
  EXPECT_TRUE(engine::KeepPixels(nullptr).empty());
}

}  // namespace
