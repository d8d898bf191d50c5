#include "engine/RenderBlit.h"

#include <SDL2/SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// What a copy does to a destination pixel d, for each source pixel: out = part + d × keep ÷ 256
// (without modulation) or ÷ 255 (with), channel by channel, each rounded down. `part` is what the
// source gives; keep is one value for the four channels of a pixel.
//
// Without modulation SDL leaves the destination under a clear source pixel (keep 256), puts an
// opaque one in its place (keep 0), and in between gives s × a ÷ 256 for each channel (255 for
// alpha's source) with keep 255 − a. With modulation the source channels and alpha are first
// multiplied by the modulation ÷ 255, the colour then by that alpha ÷ 255, keep is 255 − alpha.
void Prepare(const KeptPixels& from, Modulation mod, KeptPixels::Prepared& p) {
  const size_t n = from.argb.size();
  p.mod = mod;
  p.part.resize(n);
  p.keep.resize(n);
  uint8_t times[4][256];
  const uint8_t m[4] = {mod.r, mod.g, mod.b, mod.a};
  for (int c = 0; c < 4; ++c)
    for (int v = 0; v < 256; ++v) times[c][v] = static_cast<uint8_t>(v * m[c] / 255);
  const bool plain = mod.none();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t s = from.argb[i];
    uint32_t part = 0, keep = 0;
    if (plain) {
      const uint32_t a = s >> 24;
      if (a == 0) {
        keep = 256;
      } else if (a == 255) {
        part = s;
      } else {
        part = Argb((255 * a) >> 8, (((s >> 16) & 255) * a) >> 8, (((s >> 8) & 255) * a) >> 8, ((s & 255) * a) >> 8);
        keep = 255 - a;
      }
    } else {
      const uint32_t a = times[3][s >> 24];
      part = Argb(a, times[0][(s >> 16) & 255] * a / 255, times[1][(s >> 8) & 255] * a / 255,
                  times[2][s & 255] * a / 255);
      keep = 255 - a;
    }
    p.part[i] = part;
    p.keep[i] = static_cast<uint16_t>(keep);
  }
}

// One row: out = part + d × keep ÷ 256 (or ÷ 255 when `by255`). Four source pixels that give
// nothing and keep all (clear ones) leave the destination as it is; four that keep nothing
// (opaque ones) are their parts.
void BlendRow(uint32_t* d, const uint32_t* part, const uint16_t* keep, int n, bool by255) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes; v ÷ 255 rounded down is the high half of v × 0x8081
  // shifted by 7, exactly, for every v up to 255 × 255.
  const __m128i zero = _mm_setzero_si128(), magic = _mm_set1_epi16(-32639);  // 0x8081
  const __m128i all = _mm_set1_epi16(by255 ? 255 : 256);
  auto scale = [&](__m128i d16, __m128i k16) {
    const __m128i v = _mm_mullo_epi16(d16, k16);
    return by255 ? _mm_srli_epi16(_mm_mulhi_epu16(v, magic), 7) : _mm_srli_epi16(v, 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i pp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part + i));
    const __m128i k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(keep + i));
    const int nothing = _mm_movemask_epi8(_mm_cmpeq_epi32(pp, zero));
    if (nothing == 0xFFFF && (_mm_movemask_epi8(_mm_cmpeq_epi16(k, all)) & 0xFF) == 0xFF) continue;
    if ((_mm_movemask_epi8(_mm_cmpeq_epi16(k, zero)) & 0xFF) == 0xFF) {  // four opaque ones replace it
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), pp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i pairs = _mm_unpacklo_epi16(k, k);  // each pixel's keep in the four lanes of its channels
    const __m128i k0 = _mm_unpacklo_epi32(pairs, pairs), k1 = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i kept = _mm_packus_epi16(scale(_mm_unpacklo_epi8(dp, zero), k0),
                                          scale(_mm_unpackhi_epi8(dp, zero), k1));
    // No channel overflows: part + kept is at most 255 (a + (255 − a)).
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(pp, kept));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t dp = d[i], k = keep[i];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t v = ((dp >> shift) & 255) * k;
      out |= (((part[i] >> shift) & 255) + (by255 ? v / 255 : v >> 8)) << shift;
    }
    d[i] = out;
  }
}

// A spread of values: every source colour at every alpha over destinations of a fixed hash.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

bool Check() {
  constexpr int kN = 256;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kN, kN, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kN, kN, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* byHand = SDL_CreateRGBSurfaceWithFormat(0, kN, kN, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = bySdl ? SDL_CreateSoftwareRenderer(bySdl) : nullptr;
  bool same = source && byHand && r;
  SDL_Texture* t = nullptr;
  if (same) {
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x)
        static_cast<uint32_t*>(source->pixels)[y * (source->pitch / 4) + x] = Argb(
            static_cast<uint32_t>(y), static_cast<uint32_t>(x), static_cast<uint32_t>(255 - x),
            Hash(static_cast<uint32_t>(y * kN + x)) & 255);
    t = SDL_CreateTextureFromSurface(r, source);
    Uint32 format = 0;
    same = t && SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_ARGB8888 &&
           SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) == 0;
  }
  const KeptPixels kept = same ? KeepPixels(source) : KeptPixels{};
  struct Case {
    Modulation mod;
    SDL_Rect src;
    int x, y;
    bool clipped;
    SDL_Rect clip;
  };
  const SDL_Rect whole{0, 0, kN, kN};
  const Case cases[] = {
      {{}, whole, 0, 0, false, whole},
      {{45, 127, 249, 255}, whole, 0, 0, false, whole},
      {{255, 255, 255, 230}, whole, 0, 0, false, whole},
      {{89, 54, 0, 128}, whole, 0, 0, false, whole},
      {{}, {17, 30, 200, 180}, -9, 101, true, {3, 40, 150, 200}},
      {{31, 42, 68, 255}, {0, 5, 256, 251}, 60, -20, true, {70, 0, 250, 300}},
  };
  for (size_t c = 0; same && c < std::size(cases); ++c) {
    const Case& k = cases[c];
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x)
        static_cast<uint32_t*>(bySdl->pixels)[y * (bySdl->pitch / 4) + x] = Hash(
            static_cast<uint32_t>((c + 1) * 7919 + static_cast<size_t>(y * kN + x)));
    std::memcpy(byHand->pixels, bySdl->pixels, static_cast<size_t>(bySdl->pitch) * kN);
    SDL_RenderSetClipRect(r, k.clipped ? &k.clip : nullptr);
    SDL_SetTextureColorMod(t, k.mod.r, k.mod.g, k.mod.b);
    SDL_SetTextureAlphaMod(t, k.mod.a);
    const SDL_Rect to{k.x, k.y, k.src.w, k.src.h};
    same = SDL_RenderCopy(r, t, &k.src, &to) == 0 && SDL_RenderFlush(r) == 0;
    BlendPixels(byHand, k.clipped ? k.clip : whole, kept, k.src, k.x, k.y, k.mod);
    same = same && std::memcmp(byHand->pixels, bySdl->pixels, static_cast<size_t>(bySdl->pitch) * kN) == 0;
  }
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  SDL_FreeSurface(byHand);
  SDL_FreeSurface(bySdl);
  SDL_FreeSurface(source);
  return same;
}

}  // namespace

KeptPixels KeepPixels(const SDL_Surface* s) {
  KeptPixels k;
  if (!s || !s->format || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 0 || s->h <= 0) return k;
  k.w = s->w;
  k.h = s->h;
  k.argb.resize(static_cast<size_t>(k.w) * static_cast<size_t>(k.h));
  for (int y = 0; y < k.h; ++y)
    std::memcpy(k.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(k.w),
                static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                static_cast<size_t>(k.w) * 4);
  return k;
}

void BlendPixels(SDL_Surface* into, const SDL_Rect& clip, const KeptPixels& from, const SDL_Rect& src, int x, int y,
                 Modulation mod) {
  if (!into || from.empty()) return;
  // The source rectangle within the kept pixels, then the destination within the clip.
  SDL_Rect s = src;
  const SDL_Rect own{0, 0, from.w, from.h};
  if (!SDL_IntersectRect(&s, &own, &s)) return;
  x += s.x - src.x;
  y += s.y - src.y;
  SDL_Rect bounds{0, 0, into->w, into->h};
  if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
  const SDL_Rect placed{x, y, s.w, s.h};
  SDL_Rect d;
  if (!SDL_IntersectRect(&placed, &bounds, &d)) return;
  const int sx = s.x + (d.x - x), sy = s.y + (d.y - y);
  if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0) return;
  // The source's parts for this modulation: the two last ones are kept (a text drawn in two colours).
  KeptPixels::Prepared* p = nullptr;
  for (KeptPixels::Prepared& q : from.prepared)
    if (!q.part.empty() && q.mod == mod) p = &q;
  if (!p) {
    p = &from.prepared[from.nextPrepared];
    from.nextPrepared ^= 1;
    Prepare(from, mod, *p);
  }
  const bool by255 = !mod.none();
  for (int row = 0; row < d.h; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into->pixels) +
                                            static_cast<ptrdiff_t>(d.y + row) * into->pitch) +
                d.x;
    const size_t at = static_cast<size_t>(sy + row) * static_cast<size_t>(from.w) + static_cast<size_t>(sx);
    BlendRow(out, p->part.data() + at, p->keep.data() + at, d.w, by255);
  }
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
}

bool BlendMatchesSdl() {
  static const bool same = Check();
  return same;
}

}  // namespace engine
