// The pictures of the renderer, as a digest to compare two builds by: every frame drawn by the
// software renderer over a fixed run of the booted game (clock fixed, seed 11), hashed pixel by
// pixel. The run: the starting city with its HUD at 540 × 960 and 1280 × 720; the busy city (every
// upgrade of city 1 at its maximum, road level 5, a window open) at 1280 × 720 and 1080 × 1920;
// then the window closing and the city after it at 1280 × 720.
//
//   bench_render_digest [frames per part, 60 if left out]
//
// The output is one line per part (frames and hash) and the total; two builds that draw the same
// pictures print the same text. Not every run length is reproducible: at some (20, 120) a part of
// the game still paced by the wall clock changes the busy city from run to run, so run a build
// twice before comparing it with another; 60 has given the same text every time.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RenderBenchGame.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"

#include <SDL2/SDL.h>

namespace {

struct Digest {
  uint64_t hash = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
  }
};

Digest g_total;

void Part(const char* name, int w, int h, int frames) {
  engine::SurfaceTarget target(w, h);
  if (!target.ok()) {
    std::printf("%s: no software renderer\n", name);
    std::exit(1);
  }
  engine::Renderer r(target);
  Digest d;
  SDL_Surface* s = target.surface();
  for (int i = 0; i < frames; ++i) {
    engine::Engine::Get().Frame(1.0 / 60);
    r.DrawFrame();
    for (int y = 0; y < s->h; ++y)
      d.Bytes(static_cast<const unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
              static_cast<size_t>(s->w) * 4);
  }
  g_total.Bytes(&d.hash, sizeof d.hash);
  std::printf("%-28s %4dx%-4d %4d frames  %016" PRIx64 "\n", name, w, h, frames, d.hash);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  engine::Clock::SetFixedMs(1797940800000);  // 2026-12-23 12:00:00 UTC
  renderbench::BootOnce();
  Part("starting city", 540, 960, frames);
  Part("starting city", 1280, 720, frames);
  renderbench::MakeCityBusy();
  Part("busy city", 1280, 720, frames);
  Part("busy city", 1080, 1920, frames);
  WindowMgr::Instance().CloseWindow("SettingWindow");
  Part("busy city, window closing", 1280, 720, frames);
  std::printf("total %016" PRIx64 "\n", g_total.hash);
  return 0;
}
