#pragma once
// Fonts and rendered text for the renderer: DejaVu Sans (regular and bold) opened per pixel size,
// with Droid Sans Fallback (fonts-droid-fallback) for the characters DejaVu lacks (the full-width
// forms, CJK), and one white texture per (text, size, bold, outline) that the caller tints. Textures not used for
// a while are dropped, so changing numbers (an animated gold counter) do not pile up.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/RenderBlit.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextTexture {
  SDL_Texture* texture = nullptr;  // white glyphs on transparent
  int width = 0, height = 0;
  const KeptPixels* pixels = nullptr;  // the texture's own, kept while the texture is
};

class FontCache {
 public:
  // With no renderer it can still measure text (tests, layout).
  explicit FontCache(SDL_Renderer* renderer);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // False when no font file could be opened (then nothing is drawn and sizes are estimates).
  bool ok();
  // Pixel size of one line of text.
  int Width(std::string_view text, int px, bool bold);
  int LineHeight(int px, bool bold);
  // The text drawn in white (outline > 0: the glyphs grown by that many pixels, for a dark rim).
  // Empty for empty text or without fonts.
  TextTexture Get(std::string_view text, int px, bool bold, int outline = 0);
  // Call once per frame: textures unused for kKeepFrames frames are destroyed.
  void EndFrame();
  size_t textureCount() const { return textures_.size(); }

  // A piece of text that one font draws.
  struct Run {
    std::string text;
    TTF_Font* font;
  };
  // The text cut into runs: the main face, except for characters it lacks that the fallback has.
  std::vector<Run> Runs(std::string_view text, int px, bool bold, int outline);

  // The characters of `text` (UTF-8) that no font here can draw; line breaks and other control
  // characters are not drawn and do not count. Without fonts: all of them.
  std::vector<char32_t> MissingGlyphs(std::string_view text, bool bold);

  // The font files tried, in order (the first that opens wins).
  static const char* const* RegularPaths();
  static const char* const* BoldPaths();
  static const char* const* FallbackPaths();

 private:
  static constexpr uint64_t kKeepFrames = 90;
  static constexpr size_t kMaxTextures = 1500;
  TTF_Font* Font(int px, bool bold, int outline);
  TTF_Font* Fallback(int px, int outline);
  void Evict();
  struct Entry {
    TextTexture tex;
    KeptPixels pixels;
    uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, bool, int>;
  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  bool warned_ = false;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::map<std::tuple<int, int>, TTF_Font*> fallbacks_;
  std::map<Key, Entry, std::less<>> textures_;  // found by a key of a string_view: no copy of the text
  uint64_t frame_ = 0;
};

}  // namespace engine
