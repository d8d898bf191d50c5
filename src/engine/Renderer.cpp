/*
 * Turns the engine's scene into one picture on an SDL renderer, and can save that picture as a
 * PNG. A frame takes the target's size, collects the UI, builds the city's draw list, then draws
 * the ground, the remaining batches, the labels and last the UI. The UI is collected early because
 * its opaque items tell DrawBatches which spans and triangles to leave out; drawing those same
 * items later in the frame fills the gaps. The draw list and the two filter buffers are members,
 * reused from frame to frame.
 */
#include "engine/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstddef>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/SpriteLoader.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITree.h"

namespace engine {

namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// DrawBatches hands the vertex array to SDL by reinterpreting it rather than copying, so size and
// field offsets must match SDL_Vertex exactly; a changed DrawVertex stops the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));
}  // namespace

SurfaceTarget::SurfaceTarget(int width, int height) {
  // Sizes below 1 are raised to 1. When either creation step fails the error is logged and
  // renderer_ stays null, which ok() reports.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    log::Error(std::string("cannot make a drawing surface: ") + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) log::Error(std::string("cannot make a software renderer: ") + SDL_GetError());
}

SurfaceTarget::~SurfaceTarget() {
  // The renderer goes first because it draws into the surface.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// ui_ holds on to the font and sprite caches, so it relies on the header declaring fonts_ and
// sprites_ before it: they are built earlier and destroyed later.
Renderer::Renderer(SDL_Renderer* target)
    : r_(target),
      fonts_(std::make_unique<FontCache>(target)),
      sprites_(std::make_unique<SpriteTextures>(target)),
      ui_(std::make_unique<UIRenderer>(target, *fonts_, *sprites_)),
      ground_(target) {
  RegisterSpriteLoader();
}

Renderer::Renderer(const SurfaceTarget& target) : Renderer(target.renderer()) { ui_->SetPixels(target.surface()); }

// The registered system captures this object's pointer, so it must be removed before the object
// goes away.
Renderer::~Renderer() { Detach(); }

void Renderer::Attach() {
  // A systemId_ of 0 means not attached; a second Attach() does nothing, which keeps the frame
  // from being drawn twice.
  if (systemId_) return;
  systemId_ = Engine::Get().AddSystem(FrameStage::Render, [this] { DrawFrame(); });
}

void Renderer::Detach() {
  if (!systemId_) return;
  Engine::Get().RemoveSystem(systemId_);
  systemId_ = 0;
}

namespace {

// The covers as the boxes a drawing's bounds must lie within to be wholly under one of them (a
// pixel to spare for rounding), largest first, and the box around them all: bounds reaching out
// of that one lie under none.
struct CoverBoxes {
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  Box any{0, 0, 0, 0};
  explicit CoverBoxes(const std::vector<UICover>& covers) {
    std::vector<const UICover*> order;
    for (const UICover& c : covers) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const UICover* a, const UICover* b) {
      // Areas are compared in 64 bits so that large rectangles cannot overflow. Trying the largest
      // first lets Hide() usually stop early.
      return static_cast<int64_t>(a->rect.w) * a->rect.h > static_cast<int64_t>(b->rect.w) * b->rect.h;
    });
    for (const UICover* c : order) {
      // Each cover shrinks by 2 pixels per side: x 100 with width 200 becomes 102 to 298. A cover
      // narrower than 4 pixels turns inside out and hides nothing.
      const Box b{static_cast<float>(c->rect.x) + 2, static_cast<float>(c->rect.y) + 2,
                  static_cast<float>(c->rect.x + c->rect.w) - 2, static_cast<float>(c->rect.y + c->rect.h) - 2};
      any = boxes.empty() ? b : Box{std::min(any.x0, b.x0), std::min(any.y0, b.y0), std::max(any.x1, b.x1),
                                    std::max(any.y1, b.y1)};
      boxes.push_back(b);
    }
  }
  // Whether pixels drawn within [x0, x1] × [y0, y1] all lie under one of the covers.
  bool Hide(float x0, float y0, float x1, float y1) const {
    // A cheap rejection before the loop. Lying inside this outer box proves nothing yet, since it
    // also spans the space between covers.
    if (boxes.empty() || x0 < any.x0 || y0 < any.y0 || x1 > any.x1 || y1 > any.y1) return false;
    // One cover must contain the bounds alone; a shape lying across two touching covers is still
    // drawn.
    for (const Box& b : boxes)
      if (x0 >= b.x0 && y0 >= b.y0 && x1 <= b.x1 && y1 <= b.y1) return true;
    return false;
  }
};

}  // namespace

// Draws the batches in list order, which decides what lies on top. An `end` past the list is cut
// to its size, and without covers each batch goes to SDL unfiltered.
void Renderer::DrawBatches(uint32_t first, uint32_t end, const std::vector<UICover>& covers) {
  const auto* verts = reinterpret_cast<const SDL_Vertex*>(list_.vertices.data());
  static_assert(sizeof(DrawSpan) == sizeof(SDL_FRect));
  const CoverBoxes hidden(covers);
  for (uint32_t i = first; i < end && i < list_.batches.size(); ++i) {
    const DrawBatch& b = list_.batches[i];
    if (b.count == 0) continue;
    const int* indices = list_.indices.data() + b.first;
    const DrawSpan* spans = list_.spans.data() + b.first;
    uint32_t count = b.count;
    if (!covers.empty()) {
      // What an opaque UI item will cover is not drawn: no pixel outside the covers changes.
      if (b.spans) {
        shownSpans_.clear();
        for (uint32_t k = 0; k < b.count; ++k) {
          const DrawSpan& sp = spans[k];
          if (hidden.Hide(sp.x, sp.y, sp.x + sp.w, sp.y + sp.h))
            ++stats_.hiddenTriangles;
          else
            shownSpans_.push_back(sp);
        }
        // Taken after the loop because push_back may move the buffer while it grows.
        spans = shownSpans_.data();
        count = static_cast<uint32_t>(shownSpans_.size());
      } else {
        shownIndices_.clear();
        // Sized for the case that nothing is hidden; `shown` counts the indices really written,
        // and the rest of the buffer is ignored.
        shownIndices_.resize(b.count);
        uint32_t shown = 0;
        // Indices are read in threes, and an incomplete last triple is skipped. The test uses the
        // triangle's bounding box, so it errs towards drawing.
        for (uint32_t k = 0; k + 2 < b.count; k += 3) {
          const DrawVertex& p = list_.vertices[static_cast<size_t>(indices[k])];
          const DrawVertex& q = list_.vertices[static_cast<size_t>(indices[k + 1])];
          const DrawVertex& r = list_.vertices[static_cast<size_t>(indices[k + 2])];
          if (hidden.Hide(std::min({p.x, q.x, r.x}), std::min({p.y, q.y, r.y}), std::max({p.x, q.x, r.x}),
                          std::max({p.y, q.y, r.y}))) {
            ++stats_.hiddenTriangles;
          } else {
            shownIndices_[shown] = indices[k];
            shownIndices_[shown + 1] = indices[k + 1];
            shownIndices_[shown + 2] = indices[k + 2];
            shown += 3;
          }
        }
        indices = shownIndices_.data();
        count = shown;
      }
      if (count == 0) continue;
    }
    // Blend mode and colour stay set on the renderer, so each batch sets its own instead of
    // inheriting the last one's.
    SDL_SetRenderDrawBlendMode(r_, b.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (b.spans) {
      SDL_SetRenderDrawColor(r_, b.r, b.g, b.b, b.a);
      SDL_RenderFillRectsF(r_, reinterpret_cast<const SDL_FRect*>(spans), static_cast<int>(count));
    } else {
      // Indices refer to the whole vertex array, so filtering them needs no change to the
      // vertices. Without a texture the vertex colours alone give the fill.
      SDL_RenderGeometry(r_, nullptr, verts, static_cast<int>(list_.vertices.size()), indices, static_cast<int>(count));
    }
  }
}

void Renderer::DrawFrame() {
  if (!r_) return;
  int w = 0, h = 0;
  // A target without a size skips the frame, and stats_ keeps the values of the last one drawn.
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  w_ = w;
  h_ = h;
  // Set before the UI is collected and the scene is built, so whatever reads the screen size
  // during this frame gets the size being drawn.
  Screen::Set(w, h);
  stats_ = {};
  const Scene& scene = Engine::Get().scene();
  const Camera* cam = Camera::main();
  const Color bg = cam ? cam->background : Color{0.486f, 0.765f, 0.42f, 1};
  // A clip rectangle persists on an SDL renderer; one left over from earlier drawing would cut off
  // the city.
  SDL_RenderSetClipRect(r_, nullptr);
  // The UI first collected, so that the city under its opaque items can be left out.
  const auto items = CollectUI(scene);
  if (cam) {
    stats_.hasCamera = true;
    // Holds() is asked with the same size and background bytes that ground_.Draw() gets below;
    // keep the two calls in step.
    scene_.Build(scene, *cam, w, h, Time::time, list_, ground_.Holds(w, h, Byte(bg.r), Byte(bg.g), Byte(bg.b)));
    const std::vector<UICover>& covers = ui_->Covers(items);
    const SDL_Rect* largest = nullptr;
    // Finds the cover with the largest area, the first one on a tie; the pointer stays null when
    // there are no covers.
    for (const UICover& c : covers)
      if (!largest || c.rect.w * c.rect.h > largest->w * largest->h) largest = &c.rect;
    stats_.ground = ground_.Draw(
        list_, Byte(bg.r), Byte(bg.g), Byte(bg.b), w, h,
        [this](uint32_t first, uint32_t end) { DrawBatches(first, end); }, largest);
    // Starts where the ground's batches end, so nothing is drawn twice.
    DrawBatches(list_.ground.batches, static_cast<uint32_t>(list_.batches.size()), covers);
    ui_->DrawLabels(list_.labels);
    stats_.scene = list_.stats;
  } else {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(r_);
    // Emptying the list keeps sceneList() from returning the city of an earlier frame.
    list_.Clear();
    ground_.Drop();
  }
  stats_.uiItems = static_cast<int>(items.size());
  // Must get the same items that Covers() saw, since they paint over what was left out above.
  ui_->Draw(items);
  stats_.ui = ui_->stats();
  fonts_->EndFrame();
  sprites_->EndFrame();
}

bool Renderer::SaveScreenshot(const std::string& file) const {
  if (!r_) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) {
    log::Error("screenshot: the renderer has no size");
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    log::Error(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    // The frame is opaque; make sure the file says so whatever the target kept in alpha.
    auto* px = static_cast<uint32_t*>(shot->pixels);
    // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels
    // rather than by the width.
    const int stride = shot->pitch / 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * stride + x] |= 0xFF000000u;
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  if (!ok)
    log::Error("screenshot: cannot write " + file + ": " + SDL_GetError());
  else
    log::Info("screenshot written to " + file);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
