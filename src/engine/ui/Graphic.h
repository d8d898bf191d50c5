#pragma once
// Base of the drawable widgets (Text, Image): colour, raycast target and the tint that selectable
// transitions and toggles put over the colour.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Receives pointer events; independent of the colour, so an invisible (alpha 0) graphic still
  // catches presses.
  bool raycastTarget = true;
  // Multiplies the colour when drawn; owned by Button/Toggle transitions, not by game code.
  Color tint = Color::White();

  // Reads "color" ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1) and "raycastTarget".
  void Deserialize(const nlohmann::json& fields) override;

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  Rect WorldRect() const { return RectTransform::FrameOf(gameObject()).World(); }
  // The colour to draw with, given the alpha of the canvas groups above.
  Color DrawColor(float groupAlpha = 1) const;
};

}  // namespace engine
