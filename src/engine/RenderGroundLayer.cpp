/*
 * Draws the ground pass of a draw list directly or copies it from a texture that holds an earlier
 * drawing of it. Draw chooses: a changed ground is remembered and drawn directly, an unchanged one
 * is rendered into the texture once and then copied. known_ says there is a remembered ground to
 * compare with, ready_ that the texture shows it, so Remember and Drop must clear ready_.
 */
#include "engine/RenderGroundLayer.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {

namespace {

template <class T>
bool SamePrefix(const std::vector<T>& kept, const std::vector<T>& now, uint32_t count) {
  // The kept vector must hold exactly count items, but the list may go on with shadows and solids.
  // The comparison is by bytes, so 0.0 and -0.0 differ, which merely costs a redraw.
  if (kept.size() != count || now.size() < count) return false;
  return count == 0 || std::memcmp(kept.data(), now.data(), count * sizeof(T)) == 0;
}

bool SameBatch(const DrawBatch& a, const DrawBatch& b) {
  return a.spans == b.spans && a.blend == b.blend && a.first == b.first && a.count == b.count && a.r == b.r &&
         a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

GroundLayer::GroundLayer(SDL_Renderer* target) : r_(target) {}

GroundLayer::~GroundLayer() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void GroundLayer::Drop() {
  ready_ = false;
  known_ = false;
}

bool GroundLayer::Holds(int width, int height, uint8_t r, uint8_t g, uint8_t b) const {
  return ready_ && width == w_ && height == h_ && bg_[0] == r && bg_[1] == g && bg_[2] == b;
}

bool GroundLayer::Same(const SceneDrawList& list, const uint8_t bg[3], int width, int height) const {
  if (!known_ || width != w_ || height != h_ || std::memcmp(bg, bg_, 3) != 0) return false;
  const GroundMark& g = list.ground;
  if (batches_.size() != g.batches) return false;
  for (uint32_t i = 0; i < g.batches; ++i)
    if (!SameBatch(batches_[i], list.batches[i])) return false;
  return SamePrefix(vertices_, list.vertices, g.vertices) && SamePrefix(indices_, list.indices, g.indices) &&
         SamePrefix(spans_, list.spans, g.spans);
}

void GroundLayer::Remember(const SceneDrawList& list, const uint8_t bg[3], int width, int height) {
  const GroundMark& g = list.ground;
  batches_.assign(list.batches.begin(), list.batches.begin() + g.batches);
  vertices_.assign(list.vertices.begin(), list.vertices.begin() + g.vertices);
  indices_.assign(list.indices.begin(), list.indices.begin() + g.indices);
  spans_.assign(list.spans.begin(), list.spans.begin() + g.spans);
  std::memcpy(bg_, bg, 3);
  w_ = width;
  h_ = height;
  known_ = true;
  // The texture still shows the previous ground, so it must not be copied until Render has run
  // again.
  ready_ = false;
}

void GroundLayer::Clear() const {
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, bg_[0], bg_[1], bg_[2], 255);
  SDL_RenderClear(r_);
}

bool GroundLayer::Render(const std::function<void(uint32_t, uint32_t)>& drawBatches) {
  if (!texture_ || texW_ != w_ || texH_ != h_) {
    if (texture_) SDL_DestroyTexture(texture_);
    // Cleared at once, so that a failed creation below leaves no dangling pointer for the
    // destructor or the next call.
    texture_ = nullptr;
    // The target's own pixel format, so that drawing into the texture blends exactly as drawing
    // into the target would.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(r_))
      if (const Uint32 f = SDL_GetWindowPixelFormat(window); f != SDL_PIXELFORMAT_UNKNOWN) format = f;
    texture_ = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w_, h_);
    if (!texture_ && format != SDL_PIXELFORMAT_ARGB8888)
      texture_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
    if (!texture_) return false;
    texW_ = w_;
    texH_ = h_;
    // With blending off, a copy replaces the target's pixels and no earlier clear is needed.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r_);
  if (SDL_SetRenderTarget(r_, texture_) != 0) return false;
  Clear();
  drawBatches(0, static_cast<uint32_t>(batches_.size()));
  SDL_RenderSetClipRect(r_, nullptr);
  // Draw copies the texture next, so the target that was set before must be back in place.
  SDL_SetRenderTarget(r_, previous);
  return true;
}

GroundLayer::Use GroundLayer::Draw(const SceneDrawList& list, uint8_t r, uint8_t g, uint8_t b, int width, int height,
                                   const std::function<void(uint32_t, uint32_t)>& drawBatches, const SDL_Rect* hidden) {
  const uint8_t bg[3] = {r, g, b};
  Use use = Use::Direct;
  // Tested before Same: a list with its ground left out has a ground mark of zero batches and
  // would not match the remembered one.
  if (list.ground.reused && Holds(width, height, r, g, b)) {
    use = Use::Kept;
  } else if (!Same(list, bg, width, height)) {
    // The first frame with a new ground lands here, the second equal one renders the texture, and
    // the third copies it.
    Remember(list, bg, width, height);
  } else if (ready_) {
    use = Use::Kept;
  } else if (Render(drawBatches)) {
    ready_ = true;
    use = Use::Redrawn;
  }
  if (use == Use::Direct) {
    Clear();
    drawBatches(0, list.ground.batches);
    return use;
  }
  SDL_RenderSetClipRect(r_, nullptr);
  const SDL_Rect whole{0, 0, w_, h_};
  SDL_Rect gap;
  // The intersection keeps the gap inside the picture, so the parts below get no negative
  // positions.
  if (!hidden || !SDL_IntersectRect(hidden, &whole, &gap)) {
    SDL_RenderCopy(r_, texture_, nullptr, nullptr);
    return use;
  }
  // The rows above and below the gap, then the columns beside it: each part a plain copy.
  const SDL_Rect parts[4] = {
      {0, 0, w_, gap.y},
      {0, gap.y + gap.h, w_, h_ - (gap.y + gap.h)},
      {0, gap.y, gap.x, gap.h},
      {gap.x + gap.w, gap.y, w_ - (gap.x + gap.w), gap.h},
  };
  // With an 800×600 ground and a gap at (100, 50) of 200×300, the parts are 800×50, 800×250,
  // 100×300 and 500×300. A gap touching an edge gives an empty part, which is skipped.
  for (const SDL_Rect& p : parts)
    if (p.w > 0 && p.h > 0) SDL_RenderCopy(r_, texture_, &p, &p);
  return use;
}

}  // namespace engine
