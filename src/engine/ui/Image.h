#pragma once
// An image widget: a sprite from an atlas, a colour, and an optional fill.
//
// Template fields: "sprite" (name), "atlas" (default "UI"), "color", "imageType" ("Simple", "Sliced",
// "Tiled", "Filled"; "type" names the component itself), "fillMethod" ("Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"),
// "fillOrigin" (int), "fillAmount" (0..1), "fillClockwise" (true), "preserveAspect", "raycastTarget".
// The fill only shows with type "Filled". The sprite resource path is "Atlas/<atlas>/<sprite>".
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// One axis of a nine-sliced image, cut into its three spans: the texels each span copies and the
// four window-pixel edges between which the spans are drawn. Each edge is rounded to a whole pixel
// once and shared by the spans on either side, so neighbouring spans neither leave a gap nor
// overlap at any size.
struct SliceAxis {
  int srcStart[3] = {0, 0, 0};
  int srcSize[3] = {0, 0, 0};
  int edge[4] = {0, 0, 0, 0};
};

// Cuts one axis of a texture `texSize` texels long whose borders are `texLow` and `texHigh` texels,
// drawn from window pixel `from` to `to` with borders `low` and `high` pixels wide. Borders wider
// together than the rectangle shrink in proportion. Borders that meet (a capsule) leave no middle
// texels: the middle then stretches the texel at the seam, so the shape stays closed.
SliceAxis CutSliceAxis(int texSize, float texLow, float texHigh, float from, float to, float low, float high);

class Image : public Graphic {
  ZR_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::string sprite;  // sprite name within the atlas; empty: a plain coloured rectangle
  std::string atlas = "UI";
  std::shared_ptr<const Asset> spriteAsset;  // the loaded sprite, when someone loaded it
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Deserialize(const nlohmann::json& fields) override;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

  // Sets the sprite from a loaded asset ("Atlas/<atlas>/<name>" fills atlas and name); nothing
  // blanks the image.
  void SetSprite(std::shared_ptr<const Asset> asset);
  void SetSprite(std::string name, std::string atlasName = "UI");
  // "Atlas/<atlas>/<sprite>", or empty without a sprite.
  std::string SpritePath() const;
  bool hasSprite() const { return !sprite.empty(); }
  // Resizes the rectangle to the sprite's natural size (when the asset is a Sprite with a size).
  void SetNativeSize();

  // The visible part of the rectangle for the linear fills (the whole rectangle otherwise), in
  // canvas coordinates.
  Rect FilledRect() const;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
