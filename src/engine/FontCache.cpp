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
                                    "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                    "/usr/share/fonts/dejavu/DejaVuSans.ttf", nullptr};
constexpr const char* kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", nullptr};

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

FontCache::FontCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() == 0) ttfStarted_ = true;
  else log::Error(std::string("text: cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
  for (auto& [key, e] : textures_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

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
  fonts_[key] = f;
  return f;
}

bool FontCache::ok() { return Font(24, false, 0) != nullptr; }

int FontCache::Width(std::string_view text, int px, bool bold) {
  if (text.empty()) return 0;
  TTF_Font* f = Font(px, bold, 0);
  if (!f) return static_cast<int>(static_cast<float>(text.size()) * static_cast<float>(px) * 0.55f);
  int w = 0, h = 0;
  const std::string s(text);
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

int FontCache::LineHeight(int px, bool bold) {
  TTF_Font* f = Font(px, bold, 0);
  return f ? TTF_FontLineSkip(f) : static_cast<int>(static_cast<float>(px) * 1.17f);
}

TextTexture FontCache::Get(std::string_view text, int px, bool bold, int outline) {
  if (text.empty() || !renderer_) return {};
  px = std::clamp(px, 4, 512);
  Key key{std::string(text), px, bold, outline};
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }
  TTF_Font* f = Font(px, bold, outline);
  if (!f) return {};
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::get<0>(key).c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return {};
  Entry e;
  e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.tex.width = s->w;
  e.tex.height = s->h;
  SDL_FreeSurface(s);
  if (!e.tex.texture) return {};
  SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
  e.lastUsed = frame_;
  if (textures_.size() >= kMaxTextures) Evict();
  return textures_.emplace(std::move(key), e).first->second.tex;
}

void FontCache::EndFrame() {
  ++frame_;
  Evict();
}

void FontCache::Evict() {
  const bool crowded = textures_.size() >= kMaxTextures;
  for (auto it = textures_.begin(); it != textures_.end();) {
    const uint64_t idle = frame_ - it->second.lastUsed;
    if (idle > kKeepFrames || (crowded && idle > 1)) {
      if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
