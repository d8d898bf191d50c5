/*
 * Reads the fields that graphics share and computes the draw colour as colour times tint, with the
 * group alpha clamped first.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UIJson.h"

namespace engine {

void Graphic::Deserialize(const nlohmann::json& f) {
  uijson::ReadColor(f, "color", color);
  uijson::ReadBool(f, "raycastTarget", raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * Clamp01(groupAlpha)};
}

}  // namespace engine
