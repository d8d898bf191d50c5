#pragma once
// The ground of the city (the cleared background and the ground pass: grass, water, roads, rails)
// kept in a texture while it stays the same, so that a frame copies it instead of filling it again.
//
// Whether it stays the same is decided on what would be drawn, not on what the scene says about
// itself: the ground pass of this frame's draw list is compared with the one kept. Anything that
// changes it (the camera, the window size, a ground piece moved, recoloured, added or removed)
// makes the frame draw the ground directly; once two frames in a row agree, it is drawn into the
// texture and copied from then on. A picture from the texture is the picture drawn directly. While
// it is kept, the scene renderer may leave an unchanged ground pass out of the list altogether.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/RenderScene.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GroundLayer {
 public:
  enum class Use {
    Direct,   // drawn straight into the target (the ground changed)
    Redrawn,  // drawn into the texture anew, then copied
    Kept,     // copied from the texture
  };
  // Does not own the SDL renderer; it must outlive this object.
  explicit GroundLayer(SDL_Renderer* target);
  ~GroundLayer();
  GroundLayer(const GroundLayer&) = delete;
  GroundLayer& operator=(const GroundLayer&) = delete;

  // Fills the target with the background colour (r, g, b opaque) and the ground pass of `list`.
  // `drawBatches(first, end)` draws those batches of the list into the current render target.
  // A copy of the kept ground leaves out `hidden` (pixels drawn over opaquely later), if given.
  Use Draw(const SceneDrawList& list, uint8_t r, uint8_t g, uint8_t b, int width, int height,
           const std::function<void(uint32_t first, uint32_t end)>& drawBatches, const SDL_Rect* hidden = nullptr);
  // Forgets the kept picture (the next frames start over).
  void Drop();
  // The texture holds the ground last drawn: a list whose ground pass was left out as unchanged
  // (SceneDrawList::ground.reused) can be drawn.
  bool Holds(int width, int height, uint8_t r, uint8_t g, uint8_t b) const;

 private:
  bool Same(const SceneDrawList& list, const uint8_t bg[3], int width, int height) const;
  void Remember(const SceneDrawList& list, const uint8_t bg[3], int width, int height);
  bool Render(const std::function<void(uint32_t, uint32_t)>& drawBatches);
  void Clear() const;

  SDL_Renderer* r_;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  bool ready_ = false;  // the texture holds the remembered ground
  bool known_ = false;  // something is remembered
  int w_ = 0, h_ = 0;
  uint8_t bg_[3] = {0, 0, 0};
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawSpan> spans_;
  std::vector<DrawBatch> batches_;
};

}  // namespace engine
