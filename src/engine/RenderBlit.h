#pragma once
// Blended copies and multiplying fills done on the pixels of an ARGB8888 surface, to the very bytes
// SDL's software renderer writes for the same copy of a texture in the blending mode (unscaled, cut
// by a clip rectangle, with or without a colour and alpha modulation) and the same fill of a grey in
// the multiplying mode. SDL goes through a general blitter for every copy (several times the work
// per pixel); the kept pixels of a texture that does not change (a text, a nine-slice put together,
// a sprite) are copied here instead.
//
// The arithmetic is the one this SDL's blitters are seen to use (see BlendPixels); whether it
// really gives SDL's bytes is checked once a process by letting SDL and BlendPixels draw the same
// copies (every source value at every alpha, over a spread of destinations, modulated or not,
// clipped, from an ARGB8888 and from an ABGR8888 texture) and comparing them. Where they differ
// (another SDL), BlendMatchesSdl() is false for that texture format and the caller leaves its
// copies to SDL. DarkenPixels checks each grey against SDL's fill the first time it is asked for.
//
// The pixel loops use AVX2 where the processor has it (asked once), SSE2 (always there on x86-64)
// elsewhere, plain code on other processors: every one gives the same bytes.
#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// The colour and alpha modulation of a copy (all 255: none).
struct Modulation {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool none() const { return r == 255 && g == 255 && b == 255 && a == 255; }
  bool operator==(const Modulation&) const = default;
};

// The pixels of a texture, kept beside it: ARGB8888 with straight alpha, rows packed, whatever the
// texture's own format (ARGB8888, or ABGR8888 with `abgr`: SDL blends those with another rounding
// when it does not modulate them).
struct KeptPixels {
  int w = 0, h = 0;
  bool abgr = false;
  std::vector<uint32_t> argb;
  bool empty() const { return argb.empty(); }
  // A stretch of a row whose pixels a copy treats alike.
  struct Run {
    enum Kind : uint8_t {
      Keep,     // the destination stays as it is
      Replace,  // each pixel's part replaces the destination
      Even,     // every pixel gives the same part and keeps the same share
      Blend,    // pixel by pixel
    };
    uint32_t begin = 0, end = 0;
    Kind kind = Blend;
  };
  // What the source gives to a copy with a modulation, worked out on its first copy with it
  // (BlendPixels): per pixel its part, and how much of the destination stays (for an ABGR8888
  // texture without modulation: per channel, see Prepare), and the runs of each row.
  struct Prepared {
    Modulation mod;
    std::vector<uint32_t> part;
    std::vector<uint16_t> keep;
    std::vector<uint16_t> lanes;  // ABGR8888 without modulation: each pixel's four parts, then its four keeps
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns;  // the runs of row y are [rowRuns[y], rowRuns[y + 1])
  };
  mutable Prepared prepared[2];
  mutable int nextPrepared = 0;
};

// The pixels of a 32-bit ARGB8888 or ABGR8888 surface (nothing for any other format). The texture
// they stand for must have the surface's format.
KeptPixels KeepPixels(const SDL_Surface* surface);

// Copies `src` of `from` with its top-left at (x, y) of `into` (ARGB8888, locked if it must be),
// blending over what is there, clipped to `clip` and to the surface. `src` lies within `from` (SDL
// would stretch what is left of a rectangle reaching past the texture; this only cuts it).
void BlendPixels(SDL_Surface* into, const SDL_Rect& clip, const KeptPixels& from, const SDL_Rect& src, int x, int y,
                 Modulation mod);

// BlendPixels gives the bytes SDL's software renderer gives for textures of this kind (ABGR8888 or
// ARGB8888), here (checked once, then remembered).
bool BlendMatchesSdl(bool abgr = false);

// Multiplies the colour channels of the pixels of `area` (cut to `into`, ARGB8888, locked if it
// must be) by keep ÷ 255 rounded down, alpha kept, as SDL's software renderer fills a grey `keep`
// in the multiplying mode. False, with nothing done, where SDL gives other bytes for that grey.
bool DarkenPixels(SDL_Surface* into, const SDL_Rect& area, uint8_t keep);
// DarkenPixels gives SDL's bytes for this grey, here (checked the first time, then remembered).
bool DarkenMatchesSdl(uint8_t keep);

// For tests: the pixel loops use SSE2 at most (false: whatever the processor has).
void LimitPixelLoopsToSse2(bool limit);

}  // namespace engine
