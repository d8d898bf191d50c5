/*
 * Turns text into SDL textures and measures it, opening fonts on demand. Get() looks in the
 * texture cache first; on a miss Runs() splits the text between the main and the fallback face,
 * Render() joins the pieces on one surface, and the texture is stored under text, size, weight and
 * outline. Width() measures the same runs that Get() would draw. EndFrame() advances the frame
 * counter that Evict() compares with each texture's last use, so a caller should ask Get() again
 * each frame rather than hold on to a texture.
 */
#include "engine/FontCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

constexpr const char* kRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                                    nullptr};
constexpr const char* kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", nullptr};

constexpr const char* kFallback[] = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                     "/usr/share/fonts/droid/DroidSansFallbackFull.ttf", nullptr};

std::string FindFallback() {
  const auto local = Resources::Root() / "Fonts" / "DroidSansFallbackFull.ttf";
  // The error_code overload keeps exists() from throwing, so an unreadable folder just counts as
  // having no font.
  std::error_code ec;
  if (std::filesystem::exists(local, ec)) return local.string();
  for (const char* const* p = kFallback; *p; ++p)
    if (std::filesystem::exists(*p, ec)) return *p;
  return {};
}

// The next character of UTF-8 text at `i` (moved past it); a broken sequence reads as U+FFFD.
char32_t NextChar(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xE2 means 3 bytes, while 0 marks a stray
  // continuation byte or an invalid lead.
  const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    // Only one byte is skipped, so the caller still moves on and the next call can pick up at a
    // valid character.
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload: for E2 82 AC, 0xE2 & 0x0F is 2, and the two 6-bit steps below
  // give 0x20AC.
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3F);
  }
  i += static_cast<size_t>(len);
  return c;
}

// SDL_ttf's query takes 16 bits; without the range check a character above U+FFFF would be cut
// down and tested as another one.
bool Provides(TTF_Font* f, char32_t c) { return f && c <= 0xFFFF && TTF_GlyphIsProvided(f, static_cast<Uint16>(c)); }

bool Drawn(char32_t c) { return c >= 0x20 && c != 0x7F; }

// A font in the asset folder ("Fonts/DejaVuSans[-Bold].ttf") wins over the system's.
std::string FindFont(bool bold) {
  const auto local = Resources::Root() / "Fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  std::error_code ec;
  if (std::filesystem::exists(local, ec)) return local.string();
  for (const char* const* p = bold ? kBold : kRegular; *p; ++p)
    if (std::filesystem::exists(*p, ec)) return *p;
  if (bold) return FindFont(false);  // a regular face is better than none
  return {};
}

}  // namespace

const char* const* FontCache::RegularPaths() { return kRegular; }
const char* const* FontCache::BoldPaths() { return kBold; }
const char* const* FontCache::FallbackPaths() { return kFallback; }

FontCache::FontCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() == 0)
    ttfStarted_ = true;
  else
    log::Error(std::string("text: cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Textures and fonts go before TTF_Quit(), and the renderer must still exist here, because
  // destroying an SDL renderer frees its textures.
  for (auto& [key, e] : textures_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  for (auto& [key, f] : fallbacks_)
    if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

// Sizes outside 4 to 512 share the font of the nearest limit. Each outline needs a font of its
// own, because the outline is a setting of the opened font.
TTF_Font* FontCache::Font(int px, bool bold, int outline) {
  if (!ttfStarted_) return nullptr;
  px = std::clamp(px, 4, 512);
  const auto key = std::make_tuple(px, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  const std::string path = FindFont(bold);
  if (!path.empty()) f = TTF_OpenFont(path.c_str(), px);
  if (!f) {
    if (!warned_) log::Error("text: no DejaVu Sans font found (install fonts-dejavu-core); texts are not drawn");
    warned_ = true;
  } else if (outline > 0) {
    TTF_SetFontOutline(f, outline);
  }
  // A failed open is stored as null too, so the disk is not searched again for the same key.
  fonts_[key] = f;
  return f;
}

// Has no bold variant and stays silent when the file is absent; Runs() then leaves the characters
// with the main face.
TTF_Font* FontCache::Fallback(int px, int outline) {
  if (!ttfStarted_) return nullptr;
  px = std::clamp(px, 4, 512);
  const auto key = std::make_tuple(px, outline);
  if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return it->second;
  TTF_Font* f = nullptr;
  const std::string path = FindFallback();
  if (!path.empty()) f = TTF_OpenFont(path.c_str(), px);
  if (f && outline > 0) TTF_SetFontOutline(f, outline);
  fallbacks_[key] = f;
  return f;
}

std::vector<FontCache::Run> FontCache::Runs(std::string_view text, int px, bool bold, int outline) {
  TTF_Font* main = Font(px, bold, outline);
  std::vector<Run> runs;
  TTF_Font* fallback = nullptr;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t c = NextChar(text, i);
    TTF_Font* f = main;
    // Control characters stay with the main face, so a line break does not open the fallback.
    if (!Provides(main, c) && Drawn(c)) {
      if (!fallback) fallback = Fallback(px, outline);
      if (Provides(fallback, c)) f = fallback;
    }
    // If only the middle character of three needs the fallback, this yields three runs; neighbours
    // with the same font share one.
    if (runs.empty() || runs.back().font != f) runs.push_back({std::string(), f});
    runs.back().text.append(text.substr(start, i - start));
  }
  return runs;
}

// A character that occurs twice in the text is listed twice.
std::vector<char32_t> FontCache::MissingGlyphs(std::string_view text, bool bold) {
  std::vector<char32_t> missing;
  TTF_Font* main = Font(24, bold, 0);
  TTF_Font* fallback = nullptr;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextChar(text, i);
    if (!Drawn(c) || Provides(main, c)) continue;
    if (!fallback) fallback = Fallback(24, 0);
    if (!Provides(fallback, c)) missing.push_back(c);
  }
  return missing;
}

bool FontCache::ok() { return Font(24, false, 0) != nullptr; }

int FontCache::Width(std::string_view text, int px, bool bold) {
  if (text.empty()) return 0;
  TTF_Font* f = Font(px, bold, 0);
  // Estimate without a font, counted in bytes: 10 bytes at 20 px give 110.
  if (!f) return static_cast<int>(static_cast<float>(text.size()) * static_cast<float>(px) * 0.55f);
  int total = 0;
  for (const Run& r : Runs(text, px, bold, 0)) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

int FontCache::LineHeight(int px, bool bold) {
  TTF_Font* f = Font(px, bold, 0);
  return f ? TTF_FontLineSkip(f) : static_cast<int>(static_cast<float>(px) * 1.17f);
}

namespace {

// The runs drawn side by side on one surface, their baselines lined up.
SDL_Surface* Render(const std::vector<FontCache::Run>& runs) {
  const SDL_Color white{255, 255, 255, 255};
  if (runs.size() == 1) return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), white);
  std::vector<SDL_Surface*> parts;
  int width = 0, ascent = 0, descent = 0;
  for (const auto& r : runs) {
    SDL_Surface* p = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
    // Failed parts are kept as null so that parts[i] still belongs to runs[i].
    parts.push_back(p);
    if (!p) continue;
    width += p->w;
    ascent = std::max(ascent, TTF_FontAscent(r.font));
    descent = std::max(descent, p->h - TTF_FontAscent(r.font));
  }
  SDL_Surface* out = width > 0
                         ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888)
                         : nullptr;
  int x = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    SDL_Surface* p = parts[i];
    if (!p) continue;
    if (out) {
      // Copies colour and alpha unchanged; blending onto the transparent surface would darken the
      // soft glyph edges.
      SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
      // With ascents of 19 and 22 the first part starts at y = 3, which puts both baselines at 22.
      SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), p->w, p->h};
      SDL_BlitSurface(p, nullptr, out, &at);
    }
    x += p->w;
    SDL_FreeSurface(p);
  }
  return out;
}

}  // namespace

TextTexture FontCache::Get(std::string_view text, int px, bool bold, int outline) {
  if (text.empty() || !renderer_) return {};
  px = std::clamp(px, 4, 512);
  if (auto it = textures_.find(std::tuple<std::string_view, int, bool, int>{text, px, bold, outline});
      it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }
  Key key{std::string(text), px, bold, outline};
  TTF_Font* f = Font(px, bold, outline);
  if (!f) return {};
  SDL_Surface* s = Render(Runs(std::get<0>(key), px, bold, outline));
  if (!s) return {};
  Entry e;
  e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.tex.width = s->w;
  e.tex.height = s->h;
  Uint32 format = 0;
  // The texture holds the surface's bytes as they are when both are ARGB8888.
  if (e.tex.texture && SDL_QueryTexture(e.tex.texture, &format, nullptr, nullptr, nullptr) == 0 &&
      format == SDL_PIXELFORMAT_ARGB8888)
    e.pixels = KeepPixels(s);
  SDL_FreeSurface(s);
  if (!e.tex.texture) return {};
  SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
  e.lastUsed = frame_;
  if (textures_.size() >= kMaxTextures) Evict();
  Entry& kept = textures_.emplace(std::move(key), std::move(e)).first->second;
  // Set only now because the pointer must name the entry's final place; map nodes do not move, so
  // it holds until the entry is erased.
  kept.tex.pixels = kept.pixels.empty() ? nullptr : &kept.pixels;
  return kept.tex;
}

void FontCache::EndFrame() {
  ++frame_;
  Evict();
}

void FontCache::Evict() {
  const bool crowded = textures_.size() >= kMaxTextures;
  for (auto it = textures_.begin(); it != textures_.end();) {
    const uint64_t idle = frame_ - it->second.lastUsed;
    // EndFrame() has already advanced the counter, so a texture used in the frame just ended has
    // idle 1 and stays even in a crowded cache. The limit is therefore soft: with more than
    // kMaxTextures in current use the map grows past it.
    if (idle > kKeepFrames || (crowded && idle > 1)) {
      if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
