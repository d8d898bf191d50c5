#include "engine/ui/Image.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Image)

void Image::Deserialize(const nlohmann::json& f) {
  Graphic::Deserialize(f);
  uijson::ReadString(f, "sprite", sprite);
  uijson::ReadString(f, "atlas", atlas);
  uijson::ReadEnum(
      f, "imageType",
      {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Tiled", Type::Tiled}, {"Filled", Type::Filled}}, type,
      "Image");
  uijson::ReadEnum(f, "fillMethod",
                   {{"Horizontal", FillMethod::Horizontal},
                    {"Vertical", FillMethod::Vertical},
                    {"Radial90", FillMethod::Radial90},
                    {"Radial180", FillMethod::Radial180},
                    {"Radial360", FillMethod::Radial360}},
                   fillMethod, "Image");
  uijson::ReadInt(f, "fillOrigin", fillOrigin);
  uijson::ReadBool(f, "fillClockwise", fillClockwise);
  uijson::ReadBool(f, "preserveAspect", preserveAspect);
  float fill = fillAmount_;
  uijson::ReadFloat(f, "fillAmount", fill);
  SetFillAmount(fill);
}

void Image::SetSprite(std::shared_ptr<const Asset> asset) {
  spriteAsset = std::move(asset);
  if (!spriteAsset) {
    sprite.clear();
    return;
  }
  const std::string& p = spriteAsset->path;
  constexpr std::string_view kPrefix = "Atlas/";
  size_t slash = p.rfind('/');
  if (p.compare(0, kPrefix.size(), kPrefix) == 0 && slash != std::string::npos && slash > kPrefix.size()) {
    atlas = p.substr(kPrefix.size(), slash - kPrefix.size());
    sprite = p.substr(slash + 1);
  } else {
    atlas.clear();
    sprite = p;
  }
}

void Image::SetSprite(std::string name, std::string atlasName) {
  sprite = std::move(name);
  atlas = std::move(atlasName);
  spriteAsset.reset();
}

std::string Image::SpritePath() const {
  if (sprite.empty()) return {};
  if (atlas.empty()) return sprite;
  return "Atlas/" + atlas + "/" + sprite;
}

void Image::SetNativeSize() {
  auto* s = dynamic_cast<const Sprite*>(spriteAsset.get());
  if (!s || s->width <= 0 || s->height <= 0) return;
  if (auto* rt = rectTransform()) rt->SetSize({s->width, s->height});
}

Rect Image::FilledRect() const {
  Rect r = WorldRect();
  if (type != Type::Filled) return r;
  float f = fillAmount_;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * f;
      return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    case FillMethod::Vertical: {
      float h = r.height * f;
      return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    default: return r;
  }
}

}  // namespace engine
