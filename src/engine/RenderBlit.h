#pragma once
// Blended copies done on the pixels of an ARGB8888 surface, to the very bytes SDL's software
// renderer writes for the same copy of a texture in the blending mode: unscaled, cut by a clip
// rectangle, with or without a colour and alpha modulation. SDL goes through a general blitter for
// every copy (several times the work per pixel); the kept pixels of a texture that does not change
// (a text, a nine-slice put together) are copied here instead.
//
// The arithmetic is the one this SDL's blitters are seen to use (see BlendPixels); whether it
// really gives SDL's bytes is checked once a process by letting SDL and BlendPixels draw the same
// copies (every source value at every alpha, over a spread of destinations, modulated or not,
// clipped) and comparing them. Where they differ (another SDL), BlendMatchesSdl() is false and the
// caller leaves the copies to SDL.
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

// The pixels of a texture, kept beside it: ARGB8888 with straight alpha, rows packed.
struct KeptPixels {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  bool empty() const { return argb.empty(); }
  // What the source gives to a copy with a modulation, worked out on its first copy with it
  // (BlendPixels): per pixel its part, and how much of the destination stays.
  struct Prepared {
    Modulation mod;
    std::vector<uint32_t> part;
    std::vector<uint16_t> keep;
  };
  mutable Prepared prepared[2];
  mutable int nextPrepared = 0;
};

// The pixels of a 32-bit ARGB8888 surface (nothing for any other format).
KeptPixels KeepPixels(const SDL_Surface* surface);

// Copies `src` of `from` with its top-left at (x, y) of `into` (ARGB8888, locked if it must be),
// blending over what is there, clipped to `clip` and to the surface. `src` lies within `from` (SDL
// would stretch what is left of a rectangle reaching past the texture; this only cuts it).
void BlendPixels(SDL_Surface* into, const SDL_Rect& clip, const KeptPixels& from, const SDL_Rect& src, int x, int y,
                 Modulation mod);

// BlendPixels gives the bytes SDL's software renderer gives, here (checked once, then remembered).
bool BlendMatchesSdl();

}  // namespace engine
