/*
 * Loads sprites as raw file bytes plus a natural size, and turns them into renderer textures when
 * they are drawn. LoadSprite needs no renderer; SpriteTextures::Get decodes the kept bytes later,
 * first passing an SVG through SvgAtSize so that it is rasterised at the wanted size. Textures are
 * cached by path and pixel size. The cache runs on a frame counter that only EndFrame advances, so
 * EndFrame must be called once per frame for new sizes to settle and unused textures to go.
 */
#include "engine/SpriteLoader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

// Limit in pixels for each side of a rasterised vector; bitmaps keep their own size.
constexpr int kMaxSide = 4096;

// Returns the opening tag from "<svg" up to but not including ">", or an empty string when there
// is none. Searching only this part keeps attributes of inner elements from being taken for the
// root's.
std::string RootTag(const std::string& svg) {
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return {};
  const size_t end = svg.find('>', start);
  return svg.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Sprites are read by the hundred at start-up and making a pattern costs far more than using it:
// each attribute's pattern is made once (per thread).
const std::regex& AttributePattern(const char* name) {
  // Being per thread, the map needs no lock. Its nodes do not move, so a returned reference stays
  // valid while other patterns are added.
  thread_local std::map<std::string, std::regex, std::less<>> made;
  auto it = made.find(std::string_view(name));
  // The leading whitespace in the pattern keeps "width" from matching inside "stroke-width".
  if (it == made.end())
    it = made.emplace(name, std::regex(std::string("\\s") + name + "\\s*=\\s*[\"']([^\"']*)[\"']")).first;
  return it->second;
}

bool Attribute(const std::string& tag, const char* name, std::string& out) {
  std::smatch m;
  if (!std::regex_search(tag, m, AttributePattern(name))) return false;
  out = m[1].str();
  return true;
}

// A length in pixels ("24", "24px"); other units are not sizes a sprite should use.
bool Length(const std::string& text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(v) || v <= 0) return false;
  const std::string unit(end);
  // "24px" passes, while "100%" and "2em" fail; ReadSvgHeader then treats the attribute as absent
  // and turns to the viewBox.
  if (!unit.empty() && unit != "px") return false;
  out = v;
  return true;
}

std::vector<float> Numbers(const std::string& text) {
  std::vector<float> out;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    // Nothing numeric starts here, so one character is skipped. Spaces and commas both separate
    // this way: "0 0,24 12" gives four numbers.
    if (end == p) {
      ++p;
      continue;
    }
    out.push_back(v);
    p = end;
  }
  return out;
}

std::shared_ptr<Asset> LoadSprite(const std::filesystem::path& file, std::string_view) {
  auto bytes = ReadFile(file);
  if (!bytes) return nullptr;
  auto s = std::make_shared<RasterSprite>();
  s->vector = file.extension() == ".svg";
  s->data = std::move(*bytes);
  if (s->vector) {
    if (!ReadSvgHeader(s->data, s->width, s->height, s->border)) {
      log::Warn("sprite " + file.filename().string() + ": no width/height or viewBox");
      return nullptr;
    }
  } else {
    // The bitmap is decoded here only to learn its size, and the surface is dropped again. The
    // stream reads s->data in place, and the 1 passed to IMG_Load_RW makes it close the stream
    // even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(s->data.data(), static_cast<int>(s->data.size()));
    SDL_Surface* surf = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surf) {
      log::Warn("sprite " + file.filename().string() + ": cannot decode");
      return nullptr;
    }
    s->width = static_cast<float>(surf->w);
    s->height = static_cast<float>(surf->h);
    SDL_FreeSurface(surf);
  }
  return s;
}

// Runs during static initialisation, so the loader is registered without an explicit call wherever
// this object file is linked in.
const bool kRegistered = [] {
  Resources::RegisterLoader(AssetKind::Sprite, LoadSprite);
  return true;
}();

}  // namespace

std::string SvgAtSize(const std::string& svg, float naturalW, float naturalH, int w, int h) {
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return svg;
  const size_t end = svg.find('>', start);
  if (end == std::string::npos) return svg;
  std::string tag = svg.substr(start, end - start);
  static const std::regex kSized("\\s(width|height|preserveAspectRatio)\\s*=\\s*(\"[^\"]*\"|'[^']*')");
  // The old attributes must go before new ones are added, since XML does not allow an attribute
  // twice in one tag.
  tag = std::regex_replace(tag, kSized, "");
  std::string extra = " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" preserveAspectRatio=\"none\"";
  std::string vb;
  // Without a viewBox a larger root would only add empty space: a 24 × 24 drawing at 48 × 48 would
  // fill one quarter. The natural size as viewBox makes it scale.
  if (!Attribute(tag, "viewBox", vb))
    extra += " viewBox=\"0 0 " + std::to_string(naturalW) + " " + std::to_string(naturalH) + "\"";
  // 4 is the length of "<svg"; the new attributes go right after it, ahead of a closing slash if
  // the tag has one.
  tag.insert(4, extra);
  return svg.substr(0, start) + tag + svg.substr(end);
}

// A call from outside also makes the linker take this object file from a static library, which the
// initialiser above cannot bring about by itself.
void RegisterSpriteLoader() {
  (void)kRegistered;
  Resources::RegisterLoader(AssetKind::Sprite, LoadSprite);
}

bool ReadSvgHeader(const std::string& svg, float& width, float& height, float border[4]) {
  const std::string tag = RootTag(svg);
  if (tag.empty()) return false;
  std::string w, h, vb, b;
  float fw = 0, fh = 0;
  const bool hasW = Attribute(tag, "width", w) && Length(w, fw);
  const bool hasH = Attribute(tag, "height", h) && Length(h, fh);
  // A missing side follows from the viewBox ratio: "0 0 200 100" with height 50 gives width 50 *
  // 200 / 100 = 100. With both sides missing, the viewBox size itself is used.
  if (!(hasW && hasH) && Attribute(tag, "viewBox", vb)) {
    const auto n = Numbers(vb);
    if (n.size() == 4 && n[2] > 0 && n[3] > 0) {
      if (!hasW) fw = hasH ? fh * n[2] / n[3] : n[2];
      if (!hasH) fh = hasW ? fw * n[3] / n[2] : n[3];
    }
  }
  if (!(fw > 0 && fh > 0)) return false;
  width = fw;
  height = fh;
  if (Attribute(tag, "data-border", b)) {
    // One number fills all four edges and four are taken in order, with negatives raised to 0. Any
    // other count leaves the border as the caller set it.
    const auto n = Numbers(b);
    if (n.size() == 1)
      for (int i = 0; i < 4; ++i) border[i] = std::max(0.0f, n[0]);
    else if (n.size() == 4)
      for (int i = 0; i < 4; ++i) border[i] = std::max(0.0f, n[static_cast<size_t>(i)]);
  }
  return true;
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run before the renderer is destroyed, because SDL_DestroyRenderer frees the renderer's
// textures itself.
SpriteTextures::~SpriteTextures() {
  for (auto& [key, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SpriteTextures::Get(const RasterSprite& sprite, int w, int h, int& texW, int& texH,
                                 const KeptPixels** pixels) {
  if (pixels) *pixels = nullptr;
  if (!renderer_ || sprite.width <= 0 || sprite.height <= 0) return nullptr;
  if (!failed_.empty() && failed_.find(sprite.path) != failed_.end()) return nullptr;
  // Bitmaps have one size; vectors are rasterised at the size asked for.
  int rw = static_cast<int>(sprite.width), rh = static_cast<int>(sprite.height);
  if (sprite.vector) {
    rw = std::clamp(w, 1, kMaxSide);
    rh = std::clamp(h, 1, kMaxSide);
  }
  const std::tuple<std::string_view, int, int> key{sprite.path, rw, rh};
  // Every hit goes through here, so a texture standing in for another size also counts as used and
  // is kept.
  auto use = [&](Entry& e) {
    e.lastUsed = frame_;
    texW = e.w;
    texH = e.h;
    if (pixels && !e.pixels.empty()) *pixels = &e.pixels;
    return e.texture;
  };
  if (auto it = textures_.find(key); it != textures_.end()) return use(it->second);
  if (sprite.vector) {
    // A passing size: scale the nearest texture of this sprite until the size settles.
    auto at = asked_.find(key);
    if (at == asked_.end()) at = asked_.emplace(std::make_tuple(sprite.path, rw, rh), frame_).first;
    const uint64_t first = at->second;
    // A size first asked for in frame 10 borrows the nearest texture in frames 10 to 12 and gets
    // its own in frame 13. If the sprite has no texture yet, there is nothing to borrow and it is
    // rasterised at once.
    if (frame_ - first < kSettleFrames) {
      Entry* nearest = nullptr;
      long best = 0;
      // Keys sort by path first and sizes are at least 1, so this bound lands on the sprite's
      // first texture and the rest follow it directly.
      for (auto it = textures_.lower_bound(std::tuple<std::string_view, int, int>{sprite.path, 0, 0});
           it != textures_.end() && std::get<0>(it->first) == sprite.path; ++it) {
        const long d = std::labs(static_cast<long>(it->second.w) - rw) +
                       std::labs(static_cast<long>(it->second.h) - rh);
        if (!nearest || d < best) {
          nearest = &it->second;
          best = d;
        }
      }
      if (nearest) return use(*nearest);
    }
    // The wait is over. Should this texture be dropped later, the size has to settle again.
    if (auto done = asked_.find(key); done != asked_.end()) asked_.erase(done);
  }
  // A vector sprite is stretched to the size asked for, as an Image stretches it over its rectangle.
  const std::string sized = sprite.vector ? SvgAtSize(sprite.data, sprite.width, sprite.height, rw, rh) : std::string();
  const std::string& bytes = sprite.vector ? sized : sprite.data;
  // The stream does not copy the bytes, so `sized` has to live until the stream is closed.
  SDL_RWops* rwops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surf = nullptr;
  // IMG_LoadSVG_RW leaves the stream open; the 0 makes IMG_Load_RW do the same, so one close
  // serves both.
  if (rwops) surf = sprite.vector ? IMG_LoadSVG_RW(rwops) : IMG_Load_RW(rwops, 0);
  if (rwops) SDL_RWclose(rwops);
  if (!surf) {
    log::Warn("sprite " + sprite.path + ": cannot rasterise (" + IMG_GetError() + ")");
    failed_[sprite.path] = true;
    return nullptr;
  }
  Entry e;
  e.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  e.w = surf->w;
  e.h = surf->h;
  Uint32 format = 0;
  // The texture holds the surface's bytes as they are when both have the same format.
  if (e.texture && SDL_QueryTexture(e.texture, &format, nullptr, nullptr, nullptr) == 0 &&
      format == surf->format->format)
    e.pixels = KeepPixels(surf);
  SDL_FreeSurface(surf);
  // Unlike a failed decode, this is not noted in failed_, so the next call tries again.
  if (!e.texture) return nullptr;
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  return use(textures_.emplace(std::make_tuple(sprite.path, rw, rh), std::move(e)).first->second);
}

void SpriteTextures::EndFrame() {
  ++frame_;
  // Forgets sizes that never got their own texture, counted from the first request and not the
  // last.
  std::erase_if(asked_, [this](const auto& kv) { return frame_ - kv.second > kKeepFrames; });
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
