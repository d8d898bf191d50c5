#include "engine/SpriteLoader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

constexpr int kStep = 8;
constexpr int kMaxSide = 4096;

std::string RootTag(const std::string& svg) {
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return {};
  const size_t end = svg.find('>', start);
  return svg.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool Attribute(const std::string& tag, const char* name, std::string& out) {
  const std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
  std::smatch m;
  if (!std::regex_search(tag, m, re)) return false;
  out = m[1].str();
  return true;
}

// A length in pixels ("24", "24px"); other units are not sizes a sprite should use.
bool Length(const std::string& text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(v) || v <= 0) return false;
  const std::string unit(end);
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

const bool kRegistered = [] {
  Resources::RegisterLoader(AssetKind::Sprite, LoadSprite);
  return true;
}();

int RoundUp(int v) { return std::clamp((v + kStep - 1) / kStep * kStep, kStep, kMaxSide); }

}  // namespace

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
    const auto n = Numbers(b);
    if (n.size() == 1)
      for (int i = 0; i < 4; ++i) border[i] = std::max(0.0f, n[0]);
    else if (n.size() == 4)
      for (int i = 0; i < 4; ++i) border[i] = std::max(0.0f, n[static_cast<size_t>(i)]);
  }
  return true;
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [key, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SpriteTextures::Get(const RasterSprite& sprite, int w, int h, int& texW, int& texH) {
  if (!renderer_ || sprite.width <= 0 || sprite.height <= 0) return nullptr;
  if (failed_.count(sprite.path)) return nullptr;
  // Bitmaps have one size; vectors are rasterised big enough for the target, aspect kept.
  int rw = static_cast<int>(sprite.width), rh = static_cast<int>(sprite.height);
  if (sprite.vector) {
    const float scale = std::max(static_cast<float>(std::max(w, 1)) / sprite.width,
                                 static_cast<float>(std::max(h, 1)) / sprite.height);
    rw = RoundUp(static_cast<int>(std::ceil(sprite.width * scale)));
    rh = RoundUp(static_cast<int>(std::ceil(sprite.height * scale)));
  }
  const auto key = std::make_tuple(sprite.path, rw, rh);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    texW = it->second.w;
    texH = it->second.h;
    return it->second.texture;
  }
  SDL_RWops* rwops = SDL_RWFromConstMem(sprite.data.data(), static_cast<int>(sprite.data.size()));
  SDL_Surface* surf = nullptr;
  if (rwops) surf = sprite.vector ? IMG_LoadSizedSVG_RW(rwops, rw, rh) : IMG_Load_RW(rwops, 0);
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
  SDL_FreeSurface(surf);
  if (!e.texture) return nullptr;
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  e.lastUsed = frame_;
  texW = e.w;
  texH = e.h;
  return textures_.emplace(key, e).first->second.texture;
}

void SpriteTextures::EndFrame() {
  ++frame_;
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
