#pragma once
// The frame renderer: clears to the city camera's background, draws the city through the first
// active Camera (RenderScene.h), the floating world texts, then the UI layers bottom to top
// (RenderUI.h). It draws into any SDL renderer: a window's, or one over an off-screen surface for
// headless screenshots (SurfaceTarget). The ground of the city is copied from a texture while
// it stays the same (RenderGroundLayer.h); everything over it is drawn anew every frame, except
// what an opaque UI item will cover (UIRenderer::Covers).
//
// Attach() draws every frame in the engine's Render stage; DrawFrame() draws once on demand.
// The screen size the game sees (Screen::Set) follows the target's output size.
#include <memory>
#include <string>

#include "engine/RenderGroundLayer.h"
#include "engine/RenderScene.h"
#include "engine/RenderUI.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class FontCache;
class SpriteTextures;

struct FrameStats {
  SceneStats scene;
  UIStats ui;
  int uiItems = 0;
  int hiddenTriangles = 0;  // left out: wholly under an opaque UI item (a row of a large face counts as one)
  bool hasCamera = false;
  GroundLayer::Use ground = GroundLayer::Use::Direct;
};

// An SDL software renderer over a surface of its own: draws without any window or video driver.
class SurfaceTarget {
 public:
  SurfaceTarget(int width, int height);
  ~SurfaceTarget();
  SurfaceTarget(const SurfaceTarget&) = delete;
  SurfaceTarget& operator=(const SurfaceTarget&) = delete;
  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

class Renderer {
 public:
  // Does not own the SDL renderer; it must outlive this object.
  explicit Renderer(SDL_Renderer* target);
  // Draws into the surface of an off-screen target; some fills work on its pixels directly.
  explicit Renderer(const SurfaceTarget& target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of the engine's scene into the target (not presented).
  void DrawFrame();
  // Draws every frame in the engine's Render stage until Detach() or destruction.
  void Attach();
  void Detach();
  // Writes what the target holds now as a PNG. False (and logged) when it cannot.
  bool SaveScreenshot(const std::string& file) const;

  const FrameStats& stats() const { return stats_; }
  const SceneDrawList& sceneList() const { return list_; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  // Draws batches [first, end) of the city's draw list, leaving out what lies wholly under `covers`.
  void DrawBatches(uint32_t first, uint32_t end, const std::vector<UICover>& covers = {});
  std::vector<int> shownIndices_;
  std::vector<DrawSpan> shownSpans_;
  SDL_Renderer* r_;
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<UIRenderer> ui_;
  SceneRenderer scene_;
  GroundLayer ground_;
  SceneDrawList list_;
  FrameStats stats_;
  int systemId_ = 0;
  int w_ = 0, h_ = 0;
};

}  // namespace engine
