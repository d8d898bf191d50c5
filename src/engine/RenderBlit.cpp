#include "engine/RenderBlit.h"

#include <SDL2/SDL.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZR_X86 1
#endif

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// How a copy rounds, channel by channel, for a destination value d:
//  - Shift (no modulation): out = part + d × keep ÷ 256, the division rounded down;
//  - By255 (modulated): out = part + d × keep ÷ 255, rounded down;
//  - Lanes (an ABGR8888 texture, no modulation): out = (part + d × keep) ÷ 256, rounded down, with
//    a part and a keep of its own for each channel.
enum class Rounding { Shift, By255, Lanes };

Rounding RoundingOf(const KeptPixels& from, Modulation mod) {
  if (!mod.none()) return Rounding::By255;
  return from.abgr ? Rounding::Lanes : Rounding::Shift;
}

bool g_sse2Only = false;

bool HasAvx2() {
#if defined(ZR_X86)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has && !g_sse2Only;
#else
  return false;
#endif
}

// ------------------------------------------------------------------------------------------------
// What a source pixel gives.
//
// Without modulation SDL leaves the destination under a clear source pixel (keep 256), puts an
// opaque one in its place (keep 0), and in between gives s × a ÷ 256 for each channel (255 for
// alpha's source) with keep 255 − a. With modulation the source channels and alpha are first
// multiplied by the modulation ÷ 255, the colour then by that alpha ÷ 255, keep is 255 − alpha.
// From an ABGR8888 texture without modulation it leaves the destination under a clear pixel, puts
// an opaque one in its place, and in between makes each colour (s × a + d × (256 − a)) ÷ 256 and
// alpha (a × 256 + d × (255 − a)) ÷ 256: the lanes hold those parts and keeps.
void Prepare(const KeptPixels& from, Modulation mod, KeptPixels::Prepared& p) {
  const size_t n = from.argb.size();
  const Rounding rounding = RoundingOf(from, mod);
  p.mod = mod;
  p.part.resize(n);
  p.keep.resize(n);
  p.lanes.clear();
  if (rounding == Rounding::Lanes) p.lanes.resize(8 * n);
  uint8_t times[4][256];
  const uint8_t m[4] = {mod.r, mod.g, mod.b, mod.a};
  for (int c = 0; c < 4; ++c)
    for (int v = 0; v < 256; ++v) times[c][v] = static_cast<uint8_t>(v * m[c] / 255);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t s = from.argb[i];
    uint32_t part = 0, keep = 0;
    if (rounding == Rounding::By255) {
      const uint32_t a = times[3][s >> 24];
      part = Argb(a, times[0][(s >> 16) & 255] * a / 255, times[1][(s >> 8) & 255] * a / 255,
                  times[2][s & 255] * a / 255);
      keep = 255 - a;
    } else {
      const uint32_t a = s >> 24;
      if (a == 0) {
        keep = 256;
      } else if (a == 255) {
        part = s;
      } else if (rounding == Rounding::Shift) {
        part = Argb((255 * a) >> 8, (((s >> 16) & 255) * a) >> 8, (((s >> 8) & 255) * a) >> 8, ((s & 255) * a) >> 8);
        keep = 255 - a;
      } else {
        keep = 256 - a;  // stands for the pixel's kind below; its lanes say what it does
      }
      if (rounding == Rounding::Lanes) {
        uint16_t* parts = p.lanes.data() + 4 * i;
        uint16_t* keeps = p.lanes.data() + 4 * n + 4 * i;
        for (int c = 0; c < 4; ++c) {  // in memory order: blue, green, red, alpha
          const uint32_t v = c == 3 ? 255 : (s >> (8 * c)) & 255;
          if (a == 0) {
            parts[c] = 0;
            keeps[c] = 256;
          } else if (a == 255) {
            parts[c] = static_cast<uint16_t>(((s >> (8 * c)) & 255) * 256);
            keeps[c] = 0;
          } else {
            parts[c] = static_cast<uint16_t>(c == 3 ? a * 256 : v * a);
            keeps[c] = static_cast<uint16_t>(c == 3 ? 255 - a : 256 - a);
          }
        }
      }
    }
    p.part[i] = part;
    p.keep[i] = static_cast<uint16_t>(keep);
  }
  // The runs of each row: long stretches left as they are or replaced, and long stretches of one
  // part and keep; short ones are blended pixel by pixel with what is around them.
  constexpr uint32_t kShortest = 8, kShortestEven = 16;
  const uint16_t all = rounding == Rounding::By255 ? 255 : 256;
  auto kindAt = [&](size_t i) {
    if (p.keep[i] == 0) return KeptPixels::Run::Replace;
    if (p.part[i] == 0 && p.keep[i] == all) return KeptPixels::Run::Keep;
    return KeptPixels::Run::Blend;
  };
  p.runs.clear();
  p.rowRuns.assign(static_cast<size_t>(from.h) + 1, 0);
  const uint32_t w = static_cast<uint32_t>(from.w);
  for (int y = 0; y < from.h; ++y) {
    p.rowRuns[static_cast<size_t>(y)] = static_cast<uint32_t>(p.runs.size());
    const size_t row = static_cast<size_t>(y) * w;
    uint32_t x = 0;
    while (x < w) {
      const KeptPixels::Run::Kind kind = kindAt(row + x);
      uint32_t end = x + 1;
      KeptPixels::Run::Kind runKind = kind;
      if (kind != KeptPixels::Run::Blend) {
        while (end < w && kindAt(row + end) == kind) ++end;
        if (end - x < kShortest) runKind = KeptPixels::Run::Blend;
      } else {
        while (end < w && kindAt(row + end) == kind && p.part[row + end] == p.part[row + x] &&
               p.keep[row + end] == p.keep[row + x])
          ++end;
        if (end - x >= kShortestEven && rounding != Rounding::Lanes) runKind = KeptPixels::Run::Even;
      }
      if (runKind == KeptPixels::Run::Blend && p.runs.size() > p.rowRuns[static_cast<size_t>(y)] &&
          p.runs.back().kind == KeptPixels::Run::Blend)
        p.runs.back().end = end;
      else
        p.runs.push_back({x, end, runKind});
      x = end;
    }
  }
  p.rowRuns[static_cast<size_t>(from.h)] = static_cast<uint32_t>(p.runs.size());
}

// ------------------------------------------------------------------------------------------------
// The pixel loops. v ÷ 255 rounded down is the high half of v × 0x8081 shifted by 7, exactly, for
// every v up to 255 × 255. No channel overflows: part + kept is at most 255 (a + (255 − a)), and
// part + d × keep of the lanes at most 65 280.

// Two channels at a time, each in 16 bits of its own: v ÷ 255 rounded down is (v + 1 + v ÷ 256) ÷
// 256 for every v up to 255 × 255, and no lane carries into the next.
uint32_t BlendOne(uint32_t dp, uint32_t part, uint32_t k, bool by255) {
  constexpr uint32_t kLanes = 0x00FF00FFu;
  uint32_t rb = (dp & kLanes) * k, ag = (dp >> 8 & kLanes) * k;
  if (by255) {
    rb += 0x00010001u + (rb >> 8 & kLanes);
    ag += 0x00010001u + (ag >> 8 & kLanes);
  }
  return part + ((rb >> 8 & kLanes) | (ag & ~kLanes));
}

#if defined(ZR_X86)

__attribute__((target("avx2"))) inline __m256i Scale256(__m256i v, bool by255) {
  return by255 ? _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(-32639)), 7) : _mm256_srli_epi16(v, 8);
}

// Four destination pixels times their keeps, scaled, as 16-bit lanes in pixel order.
__attribute__((target("avx2"))) inline __m256i KeptFour(const uint32_t* d, const uint16_t* keep, bool by255) {
  const __m256i d16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
  __m256i k = _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(keep)));
  k = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(k, 0), 0);
  return Scale256(_mm256_mullo_epi16(d16, k), by255);
}

__attribute__((target("avx2"))) int BlendRowAvx2(uint32_t* d, const uint32_t* part, const uint16_t* keep, int n,
                                                 bool by255) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i kept = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(KeptFour(d + i, keep + i, by255), KeptFour(d + i + 4, keep + i + 4, by255)), 0xD8);
    const __m256i pp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_add_epi8(pp, kept));
  }
  return i;
}

__attribute__((target("avx2"))) int EvenRowAvx2(uint32_t* d, uint32_t part, uint16_t keep, int n, bool by255) {
  const __m256i zero = _mm256_setzero_si256(), k = _mm256_set1_epi16(static_cast<short>(keep));
  const __m256i pp = _mm256_set1_epi32(static_cast<int>(part));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i lo = Scale256(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), k), by255);
    const __m256i hi = Scale256(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), k), by255);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_add_epi8(pp, _mm256_packus_epi16(lo, hi)));
  }
  return i;
}

// Each colour channel v becomes v × keep ÷ 255 rounded down, the high half of v × m (m =
// ⌈keep × 65 536 ÷ 255⌉, exact for every v and keep below 255); alpha stays.
__attribute__((target("avx2"))) int DarkenRowAvx2(uint32_t* d, int n, uint16_t m) {
  const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i times = _mm256_setr_epi16(static_cast<short>(m), static_cast<short>(m), static_cast<short>(m), 0,
                                          static_cast<short>(m), static_cast<short>(m), static_cast<short>(m), 0,
                                          static_cast<short>(m), static_cast<short>(m), static_cast<short>(m), 0,
                                          static_cast<short>(m), static_cast<short>(m), static_cast<short>(m), 0);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(px, zero), times);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(px, zero), times);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_and_si256(px, alpha)));
  }
  return i;
}

inline __m128i Scale128(__m128i v, bool by255) {
  return by255 ? _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(-32639)), 7) : _mm_srli_epi16(v, 8);
}

#endif

void BlendRow(uint32_t* d, const uint32_t* part, const uint16_t* keep, int n, bool by255) {
  int i = 0;
#if defined(ZR_X86)
  if (HasAvx2()) i = BlendRowAvx2(d, part, keep, n, by255);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i pp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part + i));
    const __m128i k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(keep + i));
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i pairs = _mm_unpacklo_epi16(k, k);  // each pixel's keep in the four lanes of its channels
    const __m128i k0 = _mm_unpacklo_epi32(pairs, pairs), k1 = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i kept = _mm_packus_epi16(Scale128(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), k0), by255),
                                          Scale128(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), k1), by255));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(pp, kept));
  }
#endif
  for (; i < n; ++i) d[i] = BlendOne(d[i], part[i], keep[i], by255);
}

void EvenRow(uint32_t* d, uint32_t part, uint16_t keep, int n, bool by255) {
  int i = 0;
#if defined(ZR_X86)
  if (HasAvx2()) i = EvenRowAvx2(d, part, keep, n, by255);
  const __m128i zero = _mm_setzero_si128(), k = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i pp = _mm_set1_epi32(static_cast<int>(part));
  for (; i + 4 <= n; i += 4) {
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = Scale128(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), k), by255);
    const __m128i hi = Scale128(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), k), by255);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(pp, _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; i < n; ++i) d[i] = BlendOne(d[i], part, keep, by255);
}

// `parts` and `keeps` hold four lanes a pixel, in the pixels' byte order.
void LanesRow(uint32_t* d, const uint16_t* parts, const uint16_t* keeps, int n) {
  int i = 0;
#if defined(ZR_X86)
  const __m128i zero = _mm_setzero_si128();
  auto two = [&](int at, __m128i d16) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(parts + 4 * at));
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keeps + 4 * at));
    return _mm_srli_epi16(_mm_add_epi16(p, _mm_mullo_epi16(d16, k)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i out = _mm_packus_epi16(two(i, _mm_unpacklo_epi8(dp, zero)), two(i + 2, _mm_unpackhi_epi8(dp, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  for (; i < n; ++i) {
#if defined(ZR_X86)
    const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(parts + 4 * i));
    const __m128i k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(keeps + 4 * i));
    const __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d[i])), zero);
    const __m128i out = _mm_srli_epi16(_mm_add_epi16(p, _mm_mullo_epi16(d16, k)), 8);
    d[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
#else
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      const uint32_t v = (d[i] >> (8 * c)) & 255;
      out |= ((parts[4 * i + c] + v * keeps[4 * i + c]) >> 8) << (8 * c);
    }
    d[i] = out;
#endif
  }
}

uint32_t DarkenOne(uint32_t p, uint32_t m) {
  uint32_t out = p & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) out |= ((((p >> shift) & 255) * m) >> 16) << shift;
  return out;
}

void DarkenRow(uint32_t* d, int n, uint16_t m) {
  int i = 0;
#if defined(ZR_X86)
  if (HasAvx2()) i = DarkenRowAvx2(d, n, m);
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i times = _mm_setr_epi16(static_cast<short>(m), static_cast<short>(m), static_cast<short>(m), 0,
                                       static_cast<short>(m), static_cast<short>(m), static_cast<short>(m), 0);
  for (; i + 4 <= n; i += 4) {
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(px, zero), times);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(px, zero), times);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_and_si128(px, alpha)));
  }
#endif
  for (; i < n; ++i) d[i] = DarkenOne(d[i], m);
}

uint16_t DarkenFactor(uint8_t keep) { return static_cast<uint16_t>((keep * 65536u + 254) / 255); }

// ------------------------------------------------------------------------------------------------
// The checks against SDL.

// A spread of values: every source colour at every alpha over destinations of a fixed hash.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

bool Check(bool abgr) {
  constexpr int kN = 256, kH = 320;
  const Uint32 format = abgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kN, kH, 32, format);
  SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kN, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* byHand = SDL_CreateRGBSurfaceWithFormat(0, kN, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = bySdl ? SDL_CreateSoftwareRenderer(bySdl) : nullptr;
  bool same = source && byHand && r;
  SDL_Texture* t = nullptr;
  if (same) {
    // Every colour at every alpha, then rows of long runs as a texture has them: one colour at one
    // alpha, opaque, clear.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kN; ++x) {
        const uint32_t h = Hash(static_cast<uint32_t>(y));
        const uint32_t argb = y < kN ? Argb(static_cast<uint32_t>(y), static_cast<uint32_t>(x),
                                            static_cast<uint32_t>(255 - x), Hash(static_cast<uint32_t>(y * kN + x)) & 255)
                              : x % 64 < 40 ? h
                              : x % 64 < 56 ? h | 0xFF000000u
                                            : h & 0x00FFFFFFu;
        static_cast<uint32_t*>(source->pixels)[y * (source->pitch / 4) + x] =
            abgr ? (argb & 0xFF00FF00u) | (argb >> 16 & 255) | (argb & 255) << 16 : argb;
      }
    t = SDL_CreateTextureFromSurface(r, source);
    Uint32 made = 0;
    same = t && SDL_QueryTexture(t, &made, nullptr, nullptr, nullptr) == 0 && made == format &&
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
  const SDL_Rect whole{0, 0, kN, kH};
  const Case cases[] = {
      {{}, whole, 0, 0, false, whole},
      {{45, 127, 249, 255}, whole, 0, 0, false, whole},
      {{255, 255, 255, 230}, whole, 0, 0, false, whole},
      {{89, 54, 0, 128}, whole, 0, 0, false, whole},
      {{}, {17, 30, 200, 180}, -9, 101, true, {3, 40, 150, 200}},
      {{31, 42, 68, 255}, {0, 5, 256, 315}, 60, -20, true, {70, 0, 250, 300}},
  };
  for (size_t c = 0; same && c < std::size(cases); ++c) {
    const Case& k = cases[c];
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kN; ++x)
        static_cast<uint32_t*>(bySdl->pixels)[y * (bySdl->pitch / 4) + x] = Hash(
            static_cast<uint32_t>((c + 1) * 7919 + static_cast<size_t>(y * kN + x)));
    std::memcpy(byHand->pixels, bySdl->pixels, static_cast<size_t>(bySdl->pitch) * kH);
    SDL_RenderSetClipRect(r, k.clipped ? &k.clip : nullptr);
    SDL_SetTextureColorMod(t, k.mod.r, k.mod.g, k.mod.b);
    SDL_SetTextureAlphaMod(t, k.mod.a);
    const SDL_Rect to{k.x, k.y, k.src.w, k.src.h};
    same = SDL_RenderCopy(r, t, &k.src, &to) == 0 && SDL_RenderFlush(r) == 0;
    BlendPixels(byHand, k.clipped ? k.clip : whole, kept, k.src, k.x, k.y, k.mod);
    same = same && std::memcmp(byHand->pixels, bySdl->pixels, static_cast<size_t>(bySdl->pitch) * kH) == 0;
  }
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  SDL_FreeSurface(byHand);
  SDL_FreeSurface(bySdl);
  SDL_FreeSurface(source);
  return same;
}

// SDL's multiplying fill of the grey `keep` over every channel value (and alpha apart from them),
// against DarkenRow.
bool CheckDarken(uint8_t keep, uint16_t m) {
  constexpr int kN = 256;
  SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kN, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = bySdl ? SDL_CreateSoftwareRenderer(bySdl) : nullptr;
  bool same = r != nullptr;
  if (same) {
    std::array<uint32_t, kN> byHand{};
    auto* px = static_cast<uint32_t*>(bySdl->pixels);
    for (int x = 0; x < kN; ++x) {
      const auto v = static_cast<uint32_t>(x);
      px[x] = byHand[static_cast<size_t>(x)] = Argb(v ^ 0x5Au, v, (v * 7) & 255, 255 - v);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MOD);
    SDL_SetRenderDrawColor(r, keep, keep, keep, 255);
    same = SDL_RenderFillRect(r, nullptr) == 0 && SDL_RenderFlush(r) == 0;
    DarkenRow(byHand.data(), kN, m);
    same = same && std::memcmp(byHand.data(), px, sizeof byHand) == 0;
  }
  if (r) SDL_DestroyRenderer(r);
  SDL_FreeSurface(bySdl);
  return same;
}

}  // namespace

KeptPixels KeepPixels(const SDL_Surface* s) {
  KeptPixels k;
  if (!s || !s->format || s->w <= 0 || s->h <= 0) return k;
  const Uint32 format = s->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return k;
  k.w = s->w;
  k.h = s->h;
  k.abgr = format == SDL_PIXELFORMAT_ABGR8888;
  k.argb.resize(static_cast<size_t>(k.w) * static_cast<size_t>(k.h));
  for (int y = 0; y < k.h; ++y) {
    uint32_t* row = k.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(k.w);
    std::memcpy(row, static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                static_cast<size_t>(k.w) * 4);
    if (k.abgr)
      for (int x = 0; x < k.w; ++x) row[x] = (row[x] & 0xFF00FF00u) | (row[x] >> 16 & 255) | (row[x] & 255) << 16;
  }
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
  const Rounding rounding = RoundingOf(from, mod);
  const bool by255 = rounding == Rounding::By255;
  const size_t n = from.argb.size();
  const auto first = static_cast<uint32_t>(sx), last = static_cast<uint32_t>(sx + d.w);
  for (int row = 0; row < d.h; ++row) {
    // Pixel i of the source row lands at out[i - first].
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into->pixels) +
                                            static_cast<ptrdiff_t>(d.y + row) * into->pitch) +
                d.x;
    const size_t line = static_cast<size_t>(sy + row) * static_cast<size_t>(from.w);
    const size_t runEnd = p->rowRuns[static_cast<size_t>(sy + row) + 1];
    for (size_t r = p->rowRuns[static_cast<size_t>(sy + row)]; r < runEnd; ++r) {
      const KeptPixels::Run& run = p->runs[r];
      if (run.end <= first) continue;
      if (run.begin >= last) break;
      const uint32_t lo = std::max(run.begin, first), hi = std::min(run.end, last);
      const int count = static_cast<int>(hi - lo);
      const size_t at = line + lo;
      uint32_t* to = out + (lo - first);
      switch (run.kind) {
        case KeptPixels::Run::Keep: break;
        case KeptPixels::Run::Replace: std::memcpy(to, p->part.data() + at, static_cast<size_t>(count) * 4); break;
        case KeptPixels::Run::Even: EvenRow(to, p->part[at], p->keep[at], count, by255); break;
        case KeptPixels::Run::Blend:
          if (rounding == Rounding::Lanes)
            LanesRow(to, p->lanes.data() + 4 * at, p->lanes.data() + 4 * n + 4 * at, count);
          else
            BlendRow(to, p->part.data() + at, p->keep.data() + at, count, by255);
          break;
      }
    }
  }
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
}

bool BlendMatchesSdl(bool abgr) {
  static const bool argbSame = Check(false);
  if (!abgr) return argbSame;
  static const bool abgrSame = Check(true);
  return abgrSame;
}

bool DarkenMatchesSdl(uint8_t keep) {
  if (keep == 255) return false;  // no grey to multiply by: its m would not fit
  // 0 not asked yet, 1 the same as SDL's, 2 not.
  static std::array<uint8_t, 256> checked{};
  uint8_t& known = checked[keep];
  if (known == 0) known = CheckDarken(keep, DarkenFactor(keep)) ? 1 : 2;
  return known == 1;
}

bool DarkenPixels(SDL_Surface* into, const SDL_Rect& area, uint8_t keep) {
  if (!into || !into->format || into->format->format != SDL_PIXELFORMAT_ARGB8888 || !DarkenMatchesSdl(keep))
    return false;
  const uint16_t m = DarkenFactor(keep);
  SDL_Rect a;
  const SDL_Rect whole{0, 0, into->w, into->h};
  if (!SDL_IntersectRect(&area, &whole, &a)) return true;
  if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0) return false;
  for (int y = a.y; y < a.y + a.h; ++y)
    DarkenRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into->pixels) + static_cast<ptrdiff_t>(y) * into->pitch) +
                  a.x,
              a.w, m);
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
  return true;
}

void LimitPixelLoopsToSse2(bool limit) { g_sse2Only = limit; }

}  // namespace engine
