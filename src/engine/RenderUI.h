#pragma once
// Draws the UI layers over the city: the list from CollectUI, bottom to top, each item mapped from
// its canvas to window pixels (scaled to fit and letterboxed), clipped by its masks and faded by
// its canvas groups.
//
// Images: a plain rectangle without a sprite; a sprite stretched over the rectangle ("Simple",
// "Tiled"), kept at its aspect ("preserveAspect"), nine-sliced when the sprite names its border
// ("Sliced"), or partly shown ("Filled": horizontal, vertical and radial fills). A sprite that cannot
// be loaded is drawn as the plain rectangle and named once in the log.
// Texts: rich-text runs laid out in lines, wrapped at spaces to the rectangle's width, aligned as
// the widget says; font size in canvas units times the canvas scale.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL2/SDL_rect.h>

#include "engine/RenderBlit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class FontCache;
class SpriteTextures;
struct RasterSprite;
class Image;
class Text;
struct UIDrawItem;
struct WorldLabel;

// One laid-out piece of text: a run of one style on one line, in pixels relative to the text box.
struct TextPiece {
  std::string text;
  Color color;
  bool bold = false;
  float x = 0, y = 0;  // top-left, window pixels relative to the box's top-left
  int width = 0;
};

// Lays out rich-text lines in a box `boxW` pixels wide (and `boxH` high, for the vertical alignment),
// wrapping at spaces. hAlign: 0 left, 1 centre, 2 right; vAlign: 0 top, 1 middle, 2 bottom.
std::vector<TextPiece> LayoutText(FontCache& fonts, const std::vector<TextLine>& lines, int px, float boxW, float boxH,
                                  int hAlign, int vAlign);

struct UIStats {
  int images = 0;
  int texts = 0;
  int missingSprites = 0;
};

// Window pixels that an item (the `item`-th of the list) replaces whatever lies under them with
// pixels of its own, opaque: nothing drawn before it there can show.
struct UICover {
  SDL_Rect rect;
  size_t item = 0;
};

class UIRenderer {
 public:
  UIRenderer(SDL_Renderer* renderer, FontCache& fonts, SpriteTextures& sprites);
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;
  void Draw(const std::vector<UIDrawItem>& items);
  // The covers of the items Draw(items) will draw next (on an off-screen target only; none
  // elsewhere), so that what lies under them can be left out; Draw itself leaves out the dimming
  // under a later item's cover.
  const std::vector<UICover>& Covers(const std::vector<UIDrawItem>& items);
  // The surface the SDL renderer draws into, when it is a software renderer over a known surface
  // (nullptr: not known). Dimming is then done on its pixels directly, to the same bytes.
  void SetPixels(SDL_Surface* pixels) { pixels_ = pixels; }
  // World-space texts (floating coin amounts) over the city: bold, with a dark rim.
  void DrawLabels(const std::vector<WorldLabel>& labels);
  const UIStats& stats() const { return stats_; }

 private:
  void DrawImage(const UIDrawItem& item, const Image& image);
  void DrawText(const UIDrawItem& item, const Text& text);
  void FillRect(const Rect& windowRect, Color c);
  // The SDL renderer draws straight into the known 32-bit surface, unscaled and without offset.
  bool DrawsOnPixels() const;
  // Copies the texture (its `src` part, or all of it) to `dst` as SDL_RenderCopyF does; with its
  // kept pixels, an unscaled copy on whole pixels is blended on the surface's pixels directly.
  void Copy(SDL_Texture* texture, const KeptPixels* pixels, const SDL_Rect* src, const SDL_FRect& dst);
  // Multiplies the pixels under the rectangle by keep ÷ 255, as SDL's multiplying fill does; false
  // when it cannot be done here (then SDL fills). Around: all but what a later item covers.
  bool DarkenAround(const SDL_FRect& rect, uint8_t keep);
  bool DarkenPixels(const SDL_Rect& rect, uint8_t keep);
  void DrawRadial(const UIDrawItem& item, const Image& image, void* texture, Color c);
  void NineSlice(const RasterSprite& sprite, SDL_Texture* tex, int tw, int th, float scale, SDL_FRect dst);
  static constexpr uint64_t kSettleFrames = 3;
  struct Composed {
    SDL_Texture* texture = nullptr;
    KeptPixels pixels;  // of the texture, when they could be read back
    SDL_Rect opaque{};  // a rectangle of them all opaque (empty: none)
    uint64_t firstAsked = 0, lastUsed = 0;
  };
  // The nine parts put together once at a size that has stayed for a few frames (drawing them
  // stretched every frame costs more than one plain copy); nothing while the size still changes.
  const Composed* Composite(const RasterSprite& sprite, SDL_Texture* tex, int tw, int th, float scale, int w, int h);
  std::map<std::tuple<std::string, int, int, int>, Composed> composites_;
  // The pieces of a text, kept while the text, its size and its box stay the same.
  const std::vector<TextPiece>& Layout(const Text& text, int px, float boxW, float boxH);
  struct CachedLayout {
    std::vector<TextPiece> pieces;
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* r_;
  SDL_Surface* pixels_ = nullptr;
  FontCache& fonts_;
  SpriteTextures& sprites_;
  UIStats stats_;
  std::unordered_set<std::string> reported_;
  std::unordered_map<std::string, CachedLayout> layouts_;
  std::vector<UICover> covers_;
  size_t drawing_ = 0;  // the item being drawn
  uint64_t frame_ = 0;
};

}  // namespace engine
