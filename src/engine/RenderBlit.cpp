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

// Without modulation: a clear source pixel leaves the destination, an opaque one replaces it, and
// in between every channel (alpha with 255 for its source) is s × a ÷ 256 + d × (255 − a) ÷ 256,
// each part rounded down.
void BlendRow(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel in a 16-bit lane; four clear pixels are skipped, four
  // opaque ones copied.
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), full = _mm_set1_epi32(255);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  auto mix = [&](__m128i s16, __m128i d16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i na = _mm_sub_epi16(k255, a);
    s16 = _mm_or_si128(s16, alphaLanes);  // alpha is mixed from 255
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, na), 8));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i alpha = _mm_srli_epi32(sp, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, full);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i out = _mm_packus_epi16(mix(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                   mix(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
    out = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, out));
    out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  for (; i < n; ++i) {
    const uint32_t sp = s[i];
    const uint32_t a = sp >> 24;
    if (a == 0) continue;
    if (a == 255) {
      d[i] = sp;
      continue;
    }
    const uint32_t dp = d[i], na = 255 - a;
    auto mix = [a, na](uint32_t sc, uint32_t dc) { return ((sc * a) >> 8) + ((dc * na) >> 8); };
    d[i] = Argb(mix(255, dp >> 24), mix((sp >> 16) & 255, (dp >> 16) & 255), mix((sp >> 8) & 255, (dp >> 8) & 255),
                mix(sp & 255, dp & 255));
  }
}

// With modulation: the source channels and alpha are first multiplied by the modulation ÷ 255,
// the colour then by its alpha ÷ 255, and the destination by (255 − alpha) ÷ 255, every step
// rounded down; alpha is a + d × (255 − a) ÷ 255.
void BlendRowModulated(uint32_t* d, const uint32_t* s, int n, Modulation mod, const uint8_t (&times)[4][256]) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes; v ÷ 255 rounded down is the high half of v × 0x8081
  // shifted by 7, exactly, for every v up to 255 × 255. The colour's own step "times its alpha"
  // also turns the alpha lane (mixed from 255) into the modulated alpha.
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), magic = _mm_set1_epi16(-32639);  // 0x8081
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  const __m128i m = _mm_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a);
  auto div255 = [magic](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, magic), 7); };
  auto mix = [&](__m128i s16, __m128i d16) {
    s16 = div255(_mm_mullo_epi16(s16, m));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i na = _mm_sub_epi16(k255, a);
    const __m128i src = div255(_mm_mullo_epi16(_mm_or_si128(s16, alphaLanes), a));
    return _mm_add_epi16(src, div255(_mm_mullo_epi16(d16, na)));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xFFFF) continue;
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_packus_epi16(mix(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                      mix(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero))));
  }
#else
  (void)mod;
#endif
  for (; i < n; ++i) {
    const uint32_t sp = s[i];
    const uint32_t a = times[3][sp >> 24];
    uint32_t r = times[0][(sp >> 16) & 255], g = times[1][(sp >> 8) & 255], b = times[2][sp & 255];
    if (a < 255) {
      r = r * a / 255;
      g = g * a / 255;
      b = b * a / 255;
    }
    const uint32_t dp = d[i], na = 255 - a;
    d[i] = Argb(a + na * (dp >> 24) / 255, r + na * ((dp >> 16) & 255) / 255, g + na * ((dp >> 8) & 255) / 255,
                b + na * (dp & 255) / 255);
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
        static_cast<uint32_t*>(source->pixels)[y * (source->pitch / 4) + x] =
            Argb(static_cast<uint32_t>(y), static_cast<uint32_t>(x), static_cast<uint32_t>(255 - x),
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
        static_cast<uint32_t*>(bySdl->pixels)[y * (bySdl->pitch / 4) + x] =
            Hash(static_cast<uint32_t>((c + 1) * 7919 + static_cast<size_t>(y * kN + x)));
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
  uint8_t times[4][256];
  const bool plain = mod.none();
  if (!plain) {
    const uint8_t m[4] = {mod.r, mod.g, mod.b, mod.a};
    for (int c = 0; c < 4; ++c)
      for (int v = 0; v < 256; ++v) times[c][v] = static_cast<uint8_t>(m[c] == 255 ? v : v * m[c] / 255);
  }
  for (int row = 0; row < d.h; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into->pixels) +
                                            static_cast<ptrdiff_t>(d.y + row) * into->pitch) +
                d.x;
    const uint32_t* in = from.argb.data() + static_cast<size_t>(sy + row) * static_cast<size_t>(from.w) +
                         static_cast<size_t>(sx);
    if (plain)
      BlendRow(out, in, d.w);
    else
      BlendRowModulated(out, in, d.w, mod, times);
  }
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
}

bool BlendMatchesSdl() {
  static const bool same = Check();
  return same;
}

}  // namespace engine
