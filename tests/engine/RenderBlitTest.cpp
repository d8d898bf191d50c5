// Blended copies on the pixels against SDL's own copy of the same texture: every source colour at
// every alpha over every destination value, modulated or not, and cut by positions off the
// surface, parts of the texture and clip rectangles.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <memory>

#include "engine/RenderBlit.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kN = 256;

SurfacePtr Surface(int w = kN, int h = kN) {
  return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface};
}

uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// SDL's software renderer over one surface, and the same copy done by hand on a twin of it.
class RenderBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = Surface();
    // Colour x in red (and 255 - x in green, a spread in blue) at alpha y.
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x)
        Row(source_.get(), y)[x] = static_cast<uint32_t>(y) << 24 | static_cast<uint32_t>(x) << 16 |
                                   static_cast<uint32_t>(255 - x) << 8 | static_cast<uint32_t>((x * 7 + y * 3) & 255);
    kept_ = engine::KeepPixels(source_.get());
    bySdl_ = Surface();
    byHand_ = Surface();
    renderer_ = SDL_CreateSoftwareRenderer(bySdl_.get());
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    texture_ = SDL_CreateTextureFromSurface(renderer_, source_.get());
    ASSERT_NE(texture_, nullptr) << SDL_GetError();
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  void TearDown() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }
  // Both surfaces filled with `fill(x, y)`.
  template <class F>
  void Fill(F fill) {
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) Row(bySdl_.get(), y)[x] = fill(x, y);
    std::memcpy(byHand_->pixels, bySdl_->pixels, static_cast<size_t>(bySdl_->pitch) * kN);
  }
  // The first pixel where the two differ, or "" when they are the same.
  std::string Copy(engine::Modulation mod, SDL_Rect src, int x, int y, const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_SetTextureColorMod(texture_, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture_, mod.a);
    const SDL_Rect to{x, y, src.w, src.h};
    SDL_RenderCopy(renderer_, texture_, &src, &to);
    SDL_RenderFlush(renderer_);
    engine::BlendPixels(byHand_.get(), clip ? *clip : SDL_Rect{0, 0, kN, kN}, kept_, src, x, y, mod);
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
  SurfacePtr source_{nullptr, &SDL_FreeSurface}, bySdl_{nullptr, &SDL_FreeSurface}, byHand_{nullptr, &SDL_FreeSurface};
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
  for (const auto& c : cases)
    for (int v = 0; v < 256; v += c.step) {
      // Channels of the destination apart from each other, and its own alpha.
      Fill([v](int x, int) {
        return static_cast<uint32_t>((v * 7 + x) & 255) << 24 | static_cast<uint32_t>(v) << 16 |
               static_cast<uint32_t>(255 - v) << 8 | static_cast<uint32_t>(v ^ 0xAA);
      });
      const std::string diff = Copy(c.mod, whole, 0, 0, nullptr);
      ASSERT_EQ(diff, "") << "modulation " << int(c.mod.r) << "," << int(c.mod.g) << "," << int(c.mod.b) << ","
                          << int(c.mod.a) << ", destination " << v;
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
  for (const engine::Modulation mod : {engine::Modulation{}, engine::Modulation{31, 42, 68, 200}})
    for (const auto& c : cases) {
      Fill([](int x, int y) { return 0x80000000u | static_cast<uint32_t>(x * 977 + y * 131) * 2654435761u >> 8; });
      EXPECT_EQ(Copy(mod, c.src, c.x, c.y, c.clip), "")
          << "src " << c.src.x << "," << c.src.y << " " << c.src.w << "x" << c.src.h << " at " << c.x << "," << c.y
          << (c.clip ? " clipped" : "") << ", modulated " << !mod.none();
    }
}

TEST(RenderBlit, TheCheckAgainstThisSdlPassesAndOnlyArgbPixelsAreKept) {
  // False would leave every copy to SDL: the same pictures, but the frame several times slower.
  EXPECT_TRUE(engine::BlendMatchesSdl());
  SurfacePtr argb = Surface(3, 2);
  EXPECT_EQ(engine::KeepPixels(argb.get()).argb.size(), 6u);
  SurfacePtr abgr{SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ABGR8888), &SDL_FreeSurface};
  EXPECT_TRUE(engine::KeepPixels(abgr.get()).empty());
  EXPECT_TRUE(engine::KeepPixels(nullptr).empty());
}

}  // namespace
