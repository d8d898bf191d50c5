/*
 * Draws a list of canvas items (images and texts) and a list of free-standing labels through an
 * SDL renderer. Draw walks the items in order, sets the clip for each and hands it to DrawImage or
 * DrawText, which end in a fill, a texture copy, nine slices or a triangle fan. Where the target's
 * 32-bit pixels can be reached, copies and black dimming write to them directly; otherwise they go
 * through SDL. Text layouts and assembled nine-slices are cached under keys and dropped after a
 * spell without use, measured by the frame count Draw advances. Covers has to run before Draw with
 * the same list, because it records indices into that list and Draw clears them at the end.
 */
#include "engine/RenderUI.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/RenderScene.h"
#include "engine/Resources.h"
#include "engine/SpriteLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITree.h"

namespace engine {

namespace {

// Clamps before scaling, so out-of-range colours saturate instead of wrapping. Halves round up:
// 0.5 gives 127.5 and so 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Modulation stays on the texture after a draw, and one texture can serve several items, so it has
// to be set before each tinted copy.
void Tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// A raster sprite already attached to the image wins; then its path is tried as given, then under
// the "Vuxa/" prefix. The result is null when there is no path or neither load succeeds, and
// callers must check for that.
std::shared_ptr<const RasterSprite> FindSprite(const Image& image) {
  if (auto s = std::dynamic_pointer_cast<const RasterSprite>(image.spriteAsset)) return s;
  const std::string path = image.SpritePath();
  if (path.empty()) return nullptr;
  if (auto s = Resources::Load<RasterSprite>(path, AssetKind::Sprite)) return s;
  return Resources::Load<RasterSprite>("Vuxa/" + path, AssetKind::Sprite);
}

// Splits a run into words, each keeping the spaces after it.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    // Each pass takes at least one character, so the loop ends. Leading spaces become a piece of
    // their own: " a b" gives " ", "a " and "b", and the pieces joined give back the input.
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    while (j < s.size() && s[j] == ' ') ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Where the ray from `c` at angle `a` (radians, y up) leaves the rectangle.
Vec2 RayToRect(Vec2 c, float a, const Rect& r) {
  // Each axis the ray moves along gives the distance to the side it heads for, and the smallest
  // distance wins. From (5, 5) in a 10 by 10 rectangle at angle 0, t is 5 and the point is (10,
  // 5). Components close to zero are left out to avoid dividing by them.
  const float dx = std::cos(a), dy = std::sin(a);
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t > 1e29f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

// The rectangle of a sprite kept at its aspect within `wr`.
Rect FitAspect(const RasterSprite& sprite, const Rect& wr) {
  // The smaller ratio makes both sides fit, and the spare room is split evenly. A 200 by 100
  // sprite in a 100 by 100 rectangle gets k = 0.5, so 100 by 50, moved down by 25. The sprite's
  // sides must not be zero; callers test that first.
  const float k = std::min(wr.width / sprite.width, wr.height / sprite.height);
  const float w = sprite.width * k, h = sprite.height * k;
  return {wr.x + (wr.width - w) * 0.5f, wr.y + (wr.height - h) * 0.5f, w, h};
}

// A nine-slice's rectangle on whole pixels, rounded once: the parts and the texture put together
// cover the same pixels.
SDL_Rect SlicedPixels(const Rect& wr) {
  // The two edges are rounded, not the width: x 10.4 with width 20.3 ends at 30.7, giving pixels
  // 10 to 31 and a width of 21. Rectangles that share an edge therefore still meet.
  const float x0 = std::round(wr.x), y0 = std::round(wr.y);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::round(wr.xMax()) - x0),
          static_cast<int>(std::round(wr.yMax()) - y0)};
}

// The window pixels a masked item is cut to; false when nothing of it shows.
bool ClipPixels(const UIDrawItem& item, SDL_Rect& out) {
  const Rect c = item.canvas->CanvasRectToWindow(item.clip);
  if (c.width < 0.5f || c.height < 0.5f) return false;
  out = {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)), static_cast<int>(std::ceil(c.width)),
         static_cast<int>(std::ceil(c.height))};
  return true;
}

// A large rectangle of wholly opaque pixels around the middle (empty when the middle is not):
// the opaque run down the middle column, cut to the opaque runs across each of its rows, with a
// few rows left off each end where rounded corners would narrow it.
SDL_Rect OpaqueInterior(const KeptPixels& k) {
  auto opaque = [&k](int x, int y) {
    return (k.argb[static_cast<size_t>(y) * static_cast<size_t>(k.w) + static_cast<size_t>(x)] >> 24) == 255;
  };
  const int cx = k.w / 2, cy = k.h / 2;
  // The empty test must come first: it keeps opaque() from reading a buffer that has no pixels.
  if (k.empty() || !opaque(cx, cy)) return {};
  int top = cy, bottom = cy + 1;
  while (top > 0 && opaque(cx, top - 1)) --top;
  while (bottom < k.h && opaque(cx, bottom)) ++bottom;
  // For each row, the opaque run through the middle column as a half-open range: left is inside,
  // right is one past the end. All the runs contain cx, so their intersection is not empty.
  std::vector<int> left(static_cast<size_t>(k.h)), right(static_cast<size_t>(k.h));
  for (int y = top; y < bottom; ++y) {
    int l = cx, r = cx + 1;
    while (l > 0 && opaque(l - 1, y)) --l;
    while (r < k.w && opaque(r, y)) ++r;
    left[static_cast<size_t>(y)] = l;
    right[static_cast<size_t>(y)] = r;
  }
  SDL_Rect best{};
  // Example: 100 rows, 100 pixels wide except for 80 in the first and last two. Without trimming
  // the area is 80 × 100 = 8000; trimming 2 rows off each end gives 100 × 96 = 9600, which wins.
  for (int trim : {0, 2, 4, 8, 16, 32}) {
    const int y0 = top + trim, y1 = bottom - trim;
    // Larger trims leave even fewer rows, so the search can stop here.
    if (y1 <= y0) break;
    int l = 0, r = k.w;
    for (int y = y0; y < y1; ++y) {
      l = std::max(l, left[static_cast<size_t>(y)]);
      r = std::min(r, right[static_cast<size_t>(y)]);
    }
    if (r > l && (r - l) * (y1 - y0) > best.w * best.h) best = {l, y0, r - l, y1 - y0};
  }
  return best;
}

}  // namespace

// Breaks lines greedily at words, then places the pieces relative to the box's top left corner.
// Alignment 0 means left or top, 1 the middle, and other values right or bottom. Text larger than
// the box is not cut; it runs over the edges.
std::vector<TextPiece> LayoutText(FontCache& fonts, const std::vector<TextLine>& lines, int px, float boxW, float boxH,
                                  int hAlign, int vAlign) {
  struct Line {
    std::vector<TextPiece> pieces;
  };
  std::vector<Line> out;
  for (const TextLine& tl : lines) {
    Line cur;
    float curW = 0;
    auto commit = [&] {
      out.push_back(std::move(cur));
      cur = Line{};
      curW = 0;
    };
    for (const TextRun& run : tl.runs) {
      for (std::string& word : Words(run.text)) {
        // A word counts with its trailing spaces when advancing but without them when testing the
        // fit, so a space may hang over the edge. With boxW 100 and curW 60, a word of 45 (40
        // trimmed) still fits, and the next one breaks.
        const float w = static_cast<float>(fonts.Width(word, px, run.bold));
        const float wTrim = static_cast<float>(fonts.Width(TrimRight(word), px, run.bold));
        // Breaking needs something on the line already, so a word wider than the box gets a line
        // to itself rather than producing empty lines. The half pixel absorbs float error in the
        // box width.
        if (curW > 0 && curW + wTrim > boxW + 0.5f) commit();
        // Neighbouring words of the same style grow into one piece, so that a stretch of equal
        // text is later drawn as one texture instead of one per word.
        if (!cur.pieces.empty() && cur.pieces.back().bold == run.bold && cur.pieces.back().color == run.color)
          cur.pieces.back().text += word;
        else
          cur.pieces.push_back({std::move(word), run.color, run.bold, 0, 0, 0});
        curW += w;
      }
    }
    // Runs even when the line has no runs, so a blank line still takes up its height.
    commit();
  }
  // The regular face sets the step for all lines, including those with bold pieces, so the spacing
  // stays even.
  const int lineH = fonts.LineHeight(px, false);
  const float total = static_cast<float>(lineH) * static_cast<float>(out.size());
  float y = vAlign == 0 ? 0 : (vAlign == 1 ? (boxH - total) * 0.5f : boxH - total);
  std::vector<TextPiece> result;
  for (Line& line : out) {
    // Trailing spaces would count towards the width and push centred and right-aligned lines to
    // the left.
    if (!line.pieces.empty()) line.pieces.back().text = TrimRight(line.pieces.back().text);
    int width = 0;
    for (TextPiece& p : line.pieces) {
      // Measured again, because words have been merged and trimmed since the first measurement,
      // and x advances by these widths.
      p.width = fonts.Width(p.text, px, p.bold);
      width += p.width;
    }
    float x = hAlign == 0
                  ? 0
                  : (hAlign == 1 ? (boxW - static_cast<float>(width)) * 0.5f : boxW - static_cast<float>(width));
    for (TextPiece& p : line.pieces) {
      // Just the stored position is rounded; x keeps its fraction, so rounding errors don't add up
      // along the line.
      p.x = std::round(x);
      p.y = std::round(y);
      x += static_cast<float>(p.width);
      if (!p.text.empty()) result.push_back(std::move(p));
    }
    y += static_cast<float>(lineH);
  }
  return result;
}

UIRenderer::UIRenderer(SDL_Renderer* renderer, FontCache& fonts, SpriteTextures& sprites)
    : r_(renderer), fonts_(fonts), sprites_(sprites) {}

// The assembled nine-slices are owned here, while the SDL renderer is not. SDL frees a renderer's
// textures along with it, so this object must be destroyed before that renderer.
UIRenderer::~UIRenderer() {
  for (auto& [key, c] : composites_)
    if (c.texture) SDL_DestroyTexture(c.texture);
}

void UIRenderer::FillRect(const Rect& wr, Color c) {
  // Alpha this low rounds to 0 or 1 out of 255, so the fill is skipped as invisible.
  if (c.a <= 0.002f || wr.width <= 0 || wr.height <= 0) return;
  const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
  if (a < 255 && r == 0 && g == 0 && b == 0) {
    // A see-through black (the dimming behind a window) only darkens: multiplying by the grey of
    // its transparency gives the very same pixels as blending, in less time.
    const uint8_t keep = static_cast<uint8_t>(255 - a);
    // Example: alpha 0.6 becomes 153, so keep is 102 and a white pixel drops from 255 to 102. A
    // false result means nothing was handled directly, and the same multiplication goes through
    // SDL below.
    if (DarkenAround(ToSdl(wr), keep)) return;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_MOD);
    SDL_SetRenderDrawColor(r_, keep, keep, keep, 255);
  } else {
    SDL_SetRenderDrawBlendMode(r_, c.a < 0.999f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, r, g, b, a);
  }
  const SDL_FRect fr = ToSdl(wr);
  SDL_RenderFillRectF(r_, &fr);
}

// True when renderer coordinates are also indices into pixels_: a known 32-bit format, no texture
// as render target, no scale and no viewport offset. The direct paths depend on all of these and
// test them at each use, since renderer state can change between draws.
bool UIRenderer::DrawsOnPixels() const {
  if (!pixels_ || pixels_->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetRenderTarget(r_) != nullptr)
    return false;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  SDL_Rect view;
  SDL_RenderGetViewport(r_, &view);
  return sx == 1 && sy == 1 && view.x == 0 && view.y == 0;
}

void UIRenderer::Copy(SDL_Texture* tex, const KeptPixels* pixels, const SDL_Rect* src, const SDL_FRect& dst) {
  // A null src means the whole texture. Without kept pixels this becomes an empty rectangle, which
  // goes unused because the SDL call below takes src itself.
  const SDL_Rect s = src ? *src : SDL_Rect{0, 0, pixels ? pixels->w : 0, pixels ? pixels->h : 0};
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  // Unscaled on whole pixels, SDL's copy is a plain blit of the texture: that is what
  // BlendPixels does, where it has been seen to give the same bytes.
  if (pixels && !pixels->empty() && s.x >= 0 && s.y >= 0 && s.x + s.w <= pixels->w && s.y + s.h <= pixels->h &&
      dst.w == static_cast<float>(s.w) && dst.h == static_cast<float>(s.h) && dst.x == std::floor(dst.x) &&
      dst.y == std::floor(dst.y) && std::fabs(dst.x) < 1e6f && std::fabs(dst.y) < 1e6f &&
      SDL_GetTextureBlendMode(tex, &blend) == 0 && blend == SDL_BLENDMODE_BLEND && DrawsOnPixels() &&
      BlendMatchesSdl(pixels->abgr)) {
    // The tint is read back from the texture, so callers set it once with Tint whichever path is
    // taken.
    Modulation mod;
    SDL_GetTextureColorMod(tex, &mod.r, &mod.g, &mod.b);
    SDL_GetTextureAlphaMod(tex, &mod.a);
    // Writing to memory bypasses SDL's clipping, so the item's clip has to be passed along;
    // without one, the surface bounds are the limit.
    SDL_Rect clip{0, 0, pixels_->w, pixels_->h};
    if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &clip);
    SDL_RenderFlush(r_);  // what was drawn before is in the pixels
    // The conversions to int lose nothing: the position was checked to be whole and below a
    // million in size.
    BlendPixels(pixels_, clip, *pixels, s, static_cast<int>(dst.x), static_cast<int>(dst.y), mod);
    return;
  }
  SDL_RenderCopyF(r_, tex, src, &dst);
}

bool UIRenderer::DarkenAround(const SDL_FRect& fr, uint8_t keep) {
  // Under a cover of a later item the darkened pixels are replaced anyway: the largest such
  // cover is left out (the rows above and below it, then the columns beside it).
  if (!DrawsOnPixels() || !DarkenMatchesSdl(keep)) return false;
  // Only covers of items later in the list count. An earlier item is already drawn and must be
  // darkened like the rest.
  const SDL_Rect* cover = nullptr;
  for (const UICover& c : covers_)
    if (c.item > drawing_ && (!cover || c.rect.w * c.rect.h > cover->w * cover->h)) cover = &c.rect;
  const SDL_Rect whole{static_cast<int>(fr.x), static_cast<int>(fr.y), std::max(static_cast<int>(fr.w), 1),
                       std::max(static_cast<int>(fr.h), 1)};
  SDL_Rect hidden;
  if (!cover || !SDL_IntersectRect(cover, &whole, &hidden)) return DarkenPixels(whole, keep);
  // Above, below, left and right, without overlap, since a pixel darkened twice would come out too
  // dark. For a 100 by 100 area hiding 40 by 50 at (20, 30), the parts are 100×30, 100×20, 20×50
  // and 40×50: 8000 pixels, which is 10000 less the hidden 2000.
  const SDL_Rect parts[4] = {
      {whole.x, whole.y, whole.w, hidden.y - whole.y},
      {whole.x, hidden.y + hidden.h, whole.w, whole.y + whole.h - (hidden.y + hidden.h)},
      {whole.x, hidden.y, hidden.x - whole.x, hidden.h},
      {hidden.x + hidden.w, hidden.y, whole.x + whole.w - (hidden.x + hidden.w), hidden.h},
  };
  for (const SDL_Rect& p : parts)
    if (p.w > 0 && p.h > 0) DarkenPixels(p, keep);
  return true;
}

bool UIRenderer::DarkenPixels(const SDL_Rect& rect, uint8_t keep) {
  // Only straight into a 32-bit surface without scale or viewport offset, where SDL's fill comes
  // down to: the rectangle cut to whole pixels (at least one), clipped, each colour channel times
  // keep ÷ 255 rounded down, alpha kept.
  if (!DrawsOnPixels()) return false;
  SDL_Rect view;
  SDL_RenderGetViewport(r_, &view);
  SDL_Rect area = rect;
  SDL_Rect bounds = view;
  if (SDL_RenderIsClipEnabled(r_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r_, &clip);
    // Fully clipped counts as done: true tells the caller there is nothing left to draw, whereas
    // false would send it to the SDL fill.
    if (!SDL_IntersectRect(&view, &clip, &bounds)) return true;
  }
  const SDL_Rect whole{0, 0, pixels_->w, pixels_->h};
  if (!SDL_IntersectRect(&bounds, &whole, &bounds) || !SDL_IntersectRect(&area, &bounds, &area)) return true;
  SDL_RenderFlush(r_);  // what was drawn before is in the pixels
  // The qualifier reaches the free function, which this method of the same name hides.
  return engine::DarkenPixels(pixels_, area, keep);
}

// Returns the pieces from the cache, laying the text out on a miss. The reference points into the
// cache, whose old entries Draw erases after the items are drawn. Colour belongs to the key
// because the pieces carry it, while the tint is applied at drawing time, so fading a text doesn't
// lay it out again.
const std::vector<TextPiece>& UIRenderer::Layout(const Text& text, int px, float boxW, float boxH) {
  // The bytes of what it is laid out with, then the text (made every frame: nothing formatted).
  const Color c = text.color;
  // Rounding the box lets tiny size changes share an entry: widths 199.8 and 200.2 both give 200.
  const float values[] = {static_cast<float>(px), std::round(boxW), std::round(boxH), c.r, c.g, c.b, c.a};
  std::string key(reinterpret_cast<const char*>(values), sizeof values);
  // Both alignments fit in one character: horizontal 1 and vertical 2 give 5. The parts before the
  // text have a fixed length and the text comes last, so different inputs cannot run together into
  // the same key.
  key += static_cast<char>('0' + text.HorizontalAlign() * 3 + text.VerticalAlign());
  key += text.bold ? 'b' : 'n';
  key += text.richText ? 'r' : 'p';
  key += text.text;
  auto [it, fresh] = layouts_.try_emplace(std::move(key));
  if (fresh)
    it->second.pieces = LayoutText(fonts_, text.Lines(), px, boxW, boxH, text.HorizontalAlign(), text.VerticalAlign());
  it->second.lastUsed = frame_;
  return it->second.pieces;
}

// Collects the areas that opaque nine-slices will overwrite, so that DarkenAround can leave them
// out of an earlier fill. An area claimed here but not drawn over would stay undarkened, so the
// tests have to be at least as strict as the drawing in DrawImage.
const std::vector<UICover>& UIRenderer::Covers(const std::vector<UIDrawItem>& items) {
  covers_.clear();
  if (!DrawsOnPixels()) return covers_;
  for (size_t i = 0; i < items.size(); ++i) {
    const UIDrawItem& item = items[i];
    // A nine-slice drawn in one copy of the texture put together earlier (it is not dropped before
    // it is drawn: Draw forgets unused ones only after drawing), opaque, puts its opaque pixels in
    // place of whatever was there.
    auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!item.canvas || !image || image->type != Image::Type::Sliced || !image->hasSprite()) continue;
    if (Byte(image->DrawColor(item.alpha).a) != 255) continue;
    Rect wr = item.canvas->CanvasRectToWindow(item.rect);
    if (wr.width < 0.5f || wr.height < 0.5f) continue;
    const std::shared_ptr<const RasterSprite> sprite = FindSprite(*image);
    if (!sprite || !sprite->hasBorder() || sprite->width <= 0 || sprite->height <= 0) continue;
    // The fitting, the rounding and the key below must stay in step with DrawImage and Composite,
    // or the lookup misses or the area lies beside what is drawn.
    if (image->preserveAspect) wr = FitAspect(*sprite, wr);
    const SDL_Rect at = SlicedPixels(wr);
    const auto it = composites_.find(
        std::make_tuple(sprite->path, at.w, at.h, static_cast<int>(std::lround(item.canvas->scaleFactor() * 1000))));
    // The opaque area stays empty when the texture's pixels could not be read back, and then the
    // item covers nothing.
    if (it == composites_.end() || !it->second.texture || it->second.opaque.w <= 0) continue;
    const SDL_Rect& o = it->second.opaque;
    SDL_Rect cover{at.x + o.x, at.y + o.y, o.w, o.h}, clip{0, 0, pixels_->w, pixels_->h};
    // Beyond the mask the item leaves the old pixels in place, so just the part inside the clip
    // counts as cover.
    if (item.clipped && !ClipPixels(item, clip)) continue;
    if (SDL_IntersectRect(&cover, &clip, &cover)) covers_.push_back({cover, i});
  }
  return covers_;
}

void UIRenderer::Draw(const std::vector<UIDrawItem>& items) {
  stats_ = {};
  ++frame_;
  for (size_t i = 0; i < items.size(); ++i) {
    const UIDrawItem& item = items[i];
    if (!item.canvas || !item.graphic) continue;
    // DarkenAround compares this index with those of the covers.
    drawing_ = i;
    if (item.clipped) {
      SDL_Rect cr;
      if (!ClipPixels(item, cr)) continue;
      SDL_RenderSetClipRect(r_, &cr);
    } else {
      // The clip outlives the item that set it, so an unmasked item has to switch it off.
      SDL_RenderSetClipRect(r_, nullptr);
    }
    if (auto* img = dynamic_cast<const Image*>(item.graphic))
      DrawImage(item, *img);
    else if (auto* txt = dynamic_cast<const Text*>(item.graphic))
      DrawText(item, *txt);
  }
  SDL_RenderSetClipRect(r_, nullptr);
  // The indices in the covers are valid for this list alone.
  covers_.clear();
  // Sweeping every 60th frame keeps the cost low. An entry last used in frame 100 is 80 frames old
  // at 180 and stays; at 240 it is 140 frames old and goes.
  if (frame_ % 60 == 0) {
    std::erase_if(layouts_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > 120; });
    std::erase_if(composites_, [this](auto& kv) {
      if (frame_ - kv.second.lastUsed <= 120) return false;
      // The entry holds a bare pointer, so its texture has to be destroyed before the entry is
      // erased.
      if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
      return true;
    });
  }
}

void UIRenderer::DrawImage(const UIDrawItem& item, const Image& image) {
  const Color c = image.DrawColor(item.alpha);
  if (c.a <= 0.002f) return;
  ++stats_.images;
  const Canvas& canvas = *item.canvas;
  Rect wr = canvas.CanvasRectToWindow(item.rect);
  if (wr.width < 0.5f || wr.height < 0.5f) return;
  std::shared_ptr<const RasterSprite> sprite;
  if (image.hasSprite()) {
    sprite = FindSprite(image);
    if (!sprite) {
      ++stats_.missingSprites;
      // The insertion succeeds once per path, so a missing sprite is logged the first time and not
      // in each frame.
      if (reported_.insert(image.SpritePath()).second) log::Warn("missing sprite " + image.SpritePath());
    }
  }
  if (sprite && image.preserveAspect && sprite->width > 0 && sprite->height > 0) wr = FitAspect(*sprite, wr);
  const bool radial = image.type == Image::Type::Filled && image.fillMethod != Image::FillMethod::Horizontal &&
                      image.fillMethod != Image::FillMethod::Vertical;
  int tw = 0, th = 0;
  SDL_Texture* tex = nullptr;
  const KeptPixels* pixels = nullptr;
  const float scale = canvas.scaleFactor();
  const bool sliced = sprite && image.type == Image::Type::Sliced && sprite->hasBorder();
  if (sprite) {
    // A nine-slice asks for the sprite's own size times the canvas scale, so its corners need no
    // further scaling. Other images ask for the size they cover in the window.
    const int needW = static_cast<int>(std::lround(sliced ? sprite->width * scale : wr.width));
    const int needH = static_cast<int>(std::lround(sliced ? sprite->height * scale : wr.height));
    tex = sprites_.Get(*sprite, needW, needH, tw, th, &pixels);
  }
  // Handled before the missing-texture case because the fan can also be drawn in plain colour, and
  // before Tint because it carries the colour in its vertices.
  if (radial) {
    if (image.fillAmount() > 0) DrawRadial(item, image, tex, c);
    return;
  }
  if (!tex) {
    // Without a texture, a partial fill is simply a smaller rectangle.
    if (image.type == Image::Type::Filled) wr = canvas.CanvasRectToWindow(image.FilledRect());
    FillRect(wr, c);
    return;
  }
  Tint(tex, c);
  if (image.type == Image::Type::Filled) {
    const float f = image.fillAmount();
    if (f <= 0) return;
    SDL_Rect src{0, 0, tw, th};
    SDL_FRect dst = ToSdl(wr);
    if (image.fillMethod == Image::FillMethod::Horizontal) {
      // Source and destination shrink by the same fraction, so the image is cut off rather than
      // squeezed: 64 texels at 0.25 give 16. At least one texel remains, so a very small fill
      // still has something to copy.
      src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * f)));
      dst.w = wr.width * f;
      // Filling from the right moves both rectangles to their right ends, so the texels stay where
      // they lie in the full image.
      if (image.fillOrigin == 1) {
        src.x = tw - src.w;
        dst.x = wr.x + wr.width - dst.w;
      }
    } else {
      src.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(th) * f)));
      dst.h = wr.height * f;
      if (image.fillOrigin != 1) {  // from the bottom: the lower part of the texture
        src.y = th - src.h;
        dst.y = wr.y + wr.height - dst.h;
      }
    }
    SDL_RenderCopyF(r_, tex, &src, &dst);
    return;
  }
  if (sliced) {
    const SDL_Rect at = SlicedPixels(wr);
    const int W = at.w, H = at.h;
    const SDL_FRect dst{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(W),
                        static_cast<float>(H)};
    // Null while the size is still settling or when no texture could be made; the parts are then
    // drawn one by one at the same pixels.
    if (const Composed* whole = Composite(*sprite, tex, tw, th, scale, W, H)) {
      // One copy of the nine parts put together earlier for this size.
      Tint(whole->texture, c);
      Copy(whole->texture, &whole->pixels, nullptr, dst);
    } else {
      NineSlice(*sprite, tex, tw, th, scale, dst);
    }
    return;
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_FRect dst = ToSdl(wr);
  // Example: a 99.6 wide rectangle with a 100 wide texture is drawn at exactly 100. That avoids a
  // slight blur and meets the whole-pixel conditions of Copy's direct path.
  if (std::fabs(dst.w - static_cast<float>(tw)) < 1.0f && std::fabs(dst.h - static_cast<float>(th)) < 1.0f) {
    // The texture was made for this size: a plain copy, on whole pixels.
    dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
  }
  Copy(tex, pixels, nullptr, dst);
}

void UIRenderer::NineSlice(const RasterSprite& sprite, SDL_Texture* tex, int tw, int th, float scale, SDL_FRect wr) {
  // Corners keep their size; edges stretch one way; the centre both ways. The stretched parts are
  // flat colour, so the cheaper nearest-pixel scaling looks the same, and it takes no colour from
  // the texels beyond a part's edge. Every part lies on whole pixels: a part given fractional
  // pixels would be cut short by the software renderer, leaving a seam.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  // Borders are given in sprite pixels and needed twice: in texels for the source and in window
  // pixels for the target. A 64 wide sprite in a 128 wide texture has kx = 2, so a border of 10
  // cuts at 20 texels; at scale 2 it also covers 20 pixels.
  const float kx = static_cast<float>(tw) / sprite.width, ky = static_cast<float>(th) / sprite.height;
  const float* b = sprite.border;  // left, bottom, right, top
  const SliceAxis ax = CutSliceAxis(tw, b[0] * kx, b[2] * kx, wr.x, wr.x + wr.w, b[0] * scale, b[2] * scale);
  // Top comes before bottom here, because texture and window rows both run downwards.
  const SliceAxis ay = CutSliceAxis(th, b[3] * ky, b[1] * ky, wr.y, wr.y + wr.h, b[3] * scale, b[1] * scale);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const SDL_Rect src{ax.srcStart[i], ay.srcStart[j], ax.srcSize[i], ay.srcSize[j]};
      const SDL_Rect dst{ax.edge[i], ay.edge[j], ax.edge[i + 1] - ax.edge[i], ay.edge[j + 1] - ay.edge[j]};
      if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) SDL_RenderCopy(r_, tex, &src, &dst);
    }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
}

// Returns the nine parts assembled in one texture of W by H, or null when the caller should draw
// the parts itself. Entries are made on the first request, before there is a texture, to record
// how long this size has been in demand.
const UIRenderer::Composed* UIRenderer::Composite(const RasterSprite& sprite, SDL_Texture* tex, int tw, int th,
                                                  float scale, int W, int H) {
  if (W < 1 || H < 1 || W > 4096 || H > 4096) return nullptr;
  const auto key = std::make_tuple(sprite.path, W, H, static_cast<int>(std::lround(scale * 1000)));
  auto [it, fresh] = composites_.try_emplace(key);
  Composed& c = it->second;
  if (fresh) c.firstAsked = frame_;
  c.lastUsed = frame_;
  if (c.texture) return &c;
  // A panel that is growing asks for a new key with each new size, so waiting avoids making a
  // large texture for a size that is gone a moment later.
  if (frame_ - c.firstAsked < kSettleFrames) return nullptr;  // still changing size: draw the parts
  c.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
  if (!c.texture) return nullptr;
  // The current target is remembered and put back below, so later drawing goes where it went
  // before.
  SDL_Texture* previous = SDL_GetRenderTarget(r_);
  if (SDL_SetRenderTarget(r_, c.texture) != 0) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);  // copy the sprite's own alpha
  // The tint is left out here and applied when the finished texture is copied. This way one
  // texture serves items of different colours, and no colour is multiplied in twice.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  NineSlice(sprite, tex, tw, th, scale, SDL_FRect{0, 0, static_cast<float>(W), static_cast<float>(H)});
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  c.pixels = {};
  if (pixels_) {
    // Kept beside the texture, for copies on the pixels (the very bytes of the texture).
    KeptPixels kept;
    kept.w = W;
    kept.h = H;
    kept.argb.resize(static_cast<size_t>(W) * static_cast<size_t>(H));
    // Has to happen while the new texture is still the target, since SDL reads from the current
    // one. On failure the pixels stay empty, and Copy then uses SDL for this texture.
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, kept.argb.data(), W * 4) == 0) {
      c.pixels = std::move(kept);
      c.opaque = OpaqueInterior(c.pixels);
    }
  }
  SDL_SetRenderTarget(r_, previous);
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  return &c;
}

// Draws the filled part as a triangle fan around a centre. The method and origin choose the centre
// and the starting angle, and the fill amount sets the sweep. Angles are in canvas space with y
// up, so clockwise sweeps are negative.
void UIRenderer::DrawRadial(const UIDrawItem& item, const Image& image, void* texture, Color c) {
  const Rect r = item.rect;  // canvas units, y up
  const float f = image.fillAmount();
  const int origin = image.fillOrigin;
  const bool cw = image.fillClockwise;
  Vec2 centre = r.center();
  float start = 0, sweep = 0;
  const float deg = kPi / 180.0f;
  switch (image.fillMethod) {
    case Image::FillMethod::Radial90: {
      // The direction from each corner into the rectangle, in the order of the corners below.
      // Origin 0 clockwise starts at 45 + 45 = 90 degrees, straight up, and at half fill sweeps to
      // 45 degrees. The mask on the origin keeps the index within the four entries.
      static constexpr float kInward[4] = {45, -45, -135, 135};
      const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
      centre = corners[origin & 3];
      start = (kInward[origin & 3] + (cw ? 45.0f : -45.0f)) * deg;
      sweep = (cw ? -90.0f : 90.0f) * f * deg;
      break;
    }
    case Image::FillMethod::Radial180: {
      // The same scheme from the middle of an edge: origin 0 clockwise starts at 90 + 90 = 180
      // degrees, and a fill of 0.25 sweeps to 135.
      static constexpr float kInward[4] = {90, 0, -90, 180};
      const Vec2 edges[4] = {
          {r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
      centre = edges[origin & 3];
      start = (kInward[origin & 3] + (cw ? 90.0f : -90.0f)) * deg;
      sweep = (cw ? -180.0f : 180.0f) * f * deg;
      break;
    }
    default: {
      static constexpr float kStart[4] = {-90, 0, 90, 180};
      start = kStart[origin & 3] * deg;
      sweep = (cw ? -360.0f : 360.0f) * f * deg;
      break;
    }
  }
  // Sample the sweep, adding the rectangle's corners that fall inside it so edges stay straight.
  std::vector<float> angles;
  // Steps of at most 7.5 degrees: a quarter turn takes about 12.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 24))));
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
  const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (const Vec2& k : corners) {
    const Vec2 d = k - centre;
    // In the corner variant one corner is the centre itself and has no direction.
    if (d.Length() < 1e-4f) continue;
    float a = std::atan2(d.y, d.x);
    // Bring the corner's angle into the sweep's range.
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    while (a < lo) a += 2 * kPi;
    while (a > hi) a -= 2 * kPi;
    // The loops above may end outside the range. With a sweep between 0 and 90 degrees, a corner
    // at -135 goes to 225 and back to -135, and is dropped here.
    if (a >= lo && a <= hi) angles.push_back(a);
  }
  // The corners were appended at the end, so the angles are put back in sweep order; otherwise the
  // triangles between neighbours would overlap.
  if (sweep < 0)
    std::sort(angles.begin(), angles.end(), std::greater<>());
  else
    std::sort(angles.begin(), angles.end());
  const Canvas& canvas = *item.canvas;
  auto vertex = [&](Vec2 p) {
    SDL_Vertex v;
    const Vec2 w = canvas.CanvasToWindow(p);
    v.position = {w.x, w.y};
    v.color = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    // Texture coordinates run downwards while canvas y runs up, hence the flip. The lower bound
    // avoids dividing by zero for a flat rectangle.
    v.tex_coord = {(p.x - r.x) / std::max(r.width, 1e-3f), 1.0f - (p.y - r.y) / std::max(r.height, 1e-3f)};
    return v;
  };
  std::vector<SDL_Vertex> verts;
  verts.push_back(vertex(centre));
  for (float a : angles) verts.push_back(vertex(RayToRect(centre, a, r)));
  std::vector<int> idx;
  // Vertex 0 is the centre, so four vertices give the triangles 0-1-2 and 0-2-3.
  for (size_t i = 1; i + 1 < verts.size(); ++i)
    idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  auto* tex = static_cast<SDL_Texture*>(texture);
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

void UIRenderer::DrawText(const UIDrawItem& item, const Text& text) {
  if (text.text.empty()) return;
  const Color base = text.DrawColor(item.alpha);
  if (base.a <= 0.002f) return;
  ++stats_.texts;
  const Canvas& canvas = *item.canvas;
  const Rect wr = canvas.CanvasRectToWindow(item.rect);
  // The absolute value keeps the font size positive when the frame is mirrored.
  const float frameScale = std::fabs(RectTransform::FrameOf(text.gameObject()).scale.y);
  // The glyphs are requested at their final window size instead of being scaled afterwards: font
  // size 24 at canvas scale 1.5 and frame scale 1 gives 36 pixels.
  const int px = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * canvas.scaleFactor() * frameScale));
  if (px < 2) return;
  for (const TextPiece& p : Layout(text, px, wr.width, wr.height)) {
    const TextTexture t = fonts_.Get(p.text, px, p.bold);
    if (!t.texture) continue;
    // Multiplying each piece's own colour by the tint keeps differently coloured runs apart while
    // the whole text fades or changes colour.
    Tint(t.texture, {p.color.r * text.tint.r, p.color.g * text.tint.g, p.color.b * text.tint.b,
                     p.color.a * text.tint.a * Clamp01(item.alpha)});
    const SDL_FRect dst{std::round(wr.x + p.x), std::round(wr.y + p.y), static_cast<float>(t.width),
                        static_cast<float>(t.height)};
    Copy(t.texture, t.pixels, nullptr, dst);
  }
}

void UIRenderer::DrawLabels(const std::vector<WorldLabel>& labels) {
  for (const WorldLabel& l : labels) {
    const int px = std::clamp(static_cast<int>(std::lround(l.pixelHeight)), 8, 256);
    // The rim grows with the text: 48 pixels give 4, and anything under 24 gives 1.
    const int rim = std::max(1, px / 12);
    const TextTexture back = fonts_.Get(l.text, px, true, rim);
    const TextTexture front = fonts_.Get(l.text, px, true);
    if (!front.texture) continue;
    if (back.texture) {
      // The rimmed copy goes down first in a darker shade of the label's colour. Both copies are
      // centred on the same point, so the rim shows around the front text.
      Tint(back.texture, {l.color.r * 0.35f, l.color.g * 0.25f, l.color.b * 0.1f, l.color.a * 0.9f});
      const SDL_FRect d{std::round(l.x - static_cast<float>(back.width) * 0.5f),
                        std::round(l.y - static_cast<float>(back.height) * 0.5f), static_cast<float>(back.width),
                        static_cast<float>(back.height)};
      Copy(back.texture, back.pixels, nullptr, d);
    }
    Tint(front.texture, l.color);
    const SDL_FRect d{std::round(l.x - static_cast<float>(front.width) * 0.5f),
                      std::round(l.y - static_cast<float>(front.height) * 0.5f), static_cast<float>(front.width),
                      static_cast<float>(front.height)};
    Copy(front.texture, front.pixels, nullptr, d);
  }
}

}  // namespace engine
