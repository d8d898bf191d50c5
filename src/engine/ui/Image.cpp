/*
 * Keeps an image's sprite name, atlas and loaded asset in step, and works out the geometry for
 * drawing it. Both sprite setters end in a name and atlas pair from which the resource path is
 * rebuilt; deserialising goes through neither, so it leaves the asset pointer as it was. The
 * slicing function uses no image state: it turns one axis of borders into source spans and pixel
 * edges, so a nine-sliced image needs it once per axis.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Image)

SliceAxis CutSliceAxis(int texSize, float texLow, float texHigh, float from, float to, float low, float high) {
  SliceAxis a;
  auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
  a.edge[0] = whole(from);
  a.edge[3] = std::max(a.edge[0], whole(to));
  const int span = a.edge[3] - a.edge[0];
  low = std::max(0.0f, low);
  high = std::max(0.0f, high);
  // Borders of 30 and 10 in a span of 20 are scaled by 0.5 to 15 and 5, which leaves the middle no
  // width.
  if (low + high > static_cast<float>(span)) {
    const float k = static_cast<float>(span) / (low + high);
    low *= k;
    high *= k;
  }
  a.edge[1] = std::min(a.edge[0] + whole(low), a.edge[3]);
  // The lower bound keeps the edges in order when both borders round up: a span of 5 with borders
  // of 2.5 gives edge[1] = 3, and 5 - 3 = 2 is raised to 3.
  a.edge[2] = std::clamp(a.edge[3] - whole(high), a.edge[1], a.edge[3]);
  if (texSize < 1) return a;
  const int sl = std::clamp(whole(texLow), 0, texSize), sh = std::clamp(whole(texHigh), 0, texSize);
  a.srcStart[0] = 0;
  a.srcSize[0] = sl;
  a.srcStart[2] = texSize - sh;
  a.srcSize[2] = sh;
  if (texSize - sl - sh >= 1) {
    a.srcStart[1] = sl;
    a.srcSize[1] = texSize - sl - sh;
  } else {
    // With 8 texels and borders of 4 and 4 the seam texel is index 3, the last one of the low
    // border.
    a.srcStart[1] = std::clamp(sl, 1, texSize) - 1;
    a.srcSize[1] = 1;
  }
  // A border that rounds to no texels but to some pixels draws the outermost texel.
  if (a.srcSize[0] == 0 && a.edge[1] > a.edge[0]) a.srcSize[0] = 1;
  if (a.srcSize[2] == 0 && a.edge[3] > a.edge[2]) {
    a.srcStart[2] = texSize - 1;
    a.srcSize[2] = 1;
  }
  return a;
}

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
  // Goes through the setter so that a template value outside 0..1 is clamped.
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
  // "Atlas/UI/icons/ok" splits at the last slash into atlas "UI/icons" and sprite "ok". A path
  // without an atlas part, such as "Atlas/ok", is kept whole as the sprite with an empty atlas, so
  // SpritePath() gives back the same path either way.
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
  // Drops the old asset, or SetNativeSize() would still measure the previous sprite.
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
      // A width of 200 filled to 0.25 shows 50 units, starting at xMax - 50 when the origin is the
      // right side.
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
