#pragma once
// Sprites from the atlases, HTML colours, and random draws from the engine's seeded generator.
// Keeps no state; Init and Clear do nothing.
#include <string>

#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "framework/Singleton.h"

class ToolMgr : public Singleton<ToolMgr> {
 public:
  void Init() {}
  void Clear() {}

  // Puts sprite "Atlas/<atlasName>/<spriteName>" on `image`; a missing sprite logs
  // "setsprite is null" + atlasName + "/" + spriteName and blanks the image. `setNative` resizes the
  // image to the sprite's natural size.
  static void SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName = "UI",
                        bool setNative = false);
  // "RRGGBB" or "RRGGBBAA" (hex, without '#'); anything else gives transparent black.
  static engine::Color HtmlToColor(const std::string& str);

  static int Range(int min, int max);         // [min, max)
  static int RangeWithMax(int min, int max);  // [min, max]
  static bool RangeTrueOrFalse();
  // A point within `m_Radius` of the origin; the radius is drawn uniformly (points gather at the
  // centre).
  static engine::Vec2 GetCirclePoint(float m_Radius);
};
