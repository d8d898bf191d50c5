#pragma once
// Sprites: the resource loader for AssetKind::Sprite (small SVG files, or PNG) and the textures the
// renderer draws them with.
//
// Loading keeps the file's bytes and its natural size (an SVG's width/height attributes, else its
// viewBox); it needs no window, so headless runs and tests load sprites too. An SVG may name the
// unstretched border of a nine-slice sprite with a root attribute data-border="L B R T" (or one
// number for all four), in sprite pixels; Images of type "Sliced" keep those edges at their size.
//
// Textures are rasterised at the pixel size they are drawn at, so that drawing is a plain copy. A
// size asked for in one frame only (a sprite being tweened) is served by the nearest texture
// already made, scaled; a size that stays for a few frames gets a texture of its own. Textures
// unused for a while are dropped.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/RenderBlit.h"
#include "engine/ui/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct RasterSprite : Sprite {
  std::string data;                // the file's bytes
  bool vector = false;             // SVG (else a bitmap)
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top
  bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

// Registers the loader (idempotent; it also registers itself when the library loads).
void RegisterSpriteLoader();
// Parses the natural size and border of an SVG document; false when it has no usable size.
bool ReadSvgHeader(const std::string& svg, float& width, float& height, float border[4]);
// The SVG document with its root sized to `w` × `h` pixels and its drawing stretched to fill them.
std::string SvgAtSize(const std::string& svg, float naturalW, float naturalH, int w, int h);

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // A texture of the sprite for drawing at `w` × `h` pixels; its own size in `texW`, `texH` (equal
  // to the request unless it is one made for another size), and its pixels in `pixels` when asked
  // for (nullptr where they could not be kept). Nothing when the sprite cannot be decoded (logged
  // once per sprite).
  SDL_Texture* Get(const RasterSprite& sprite, int w, int h, int& texW, int& texH,
                   const KeptPixels** pixels = nullptr);
  void EndFrame();
  size_t textureCount() const { return textures_.size(); }

 private:
  static constexpr uint64_t kKeepFrames = 180;
  static constexpr uint64_t kSettleFrames = 3;  // a size asked for this long gets its own texture
  struct Entry {
    SDL_Texture* texture = nullptr;
    KeptPixels pixels;  // the texture's own, for copies on the pixels
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  // Looked up without copying the path (std::less<>: a key of a string_view finds them).
  std::map<std::tuple<std::string, int, int>, Entry, std::less<>> textures_;
  std::map<std::string, bool, std::less<>> failed_;
  std::map<std::tuple<std::string, int, int>, uint64_t, std::less<>> asked_;  // size -> first frame asked
  uint64_t frame_ = 0;
};

}  // namespace engine
