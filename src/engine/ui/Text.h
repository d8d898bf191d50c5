#pragma once
// A text widget.
//
// Template fields: "text", "font" (default "DejaVuSans"), "fontSize" (36), "color", "alignment"
// ("UpperLeft" ... "MiddleCenter" ... "LowerRight"), "bold", "richText" (true), "raycastTarget".
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
  ZR_COMPONENT(Text)
 public:
  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool richText = true;

  void Deserialize(const nlohmann::json& fields) override;

  void SetText(std::string s) { text = std::move(s); }
  // The text as coloured runs per line, in the widget's colour (without tint or group alpha).
  std::vector<TextLine> Lines() const { return ParseRichText(text, color, bold, richText); }
  std::string PlainText() const;

  // Horizontal: 0 left, 1 centre, 2 right; vertical: 0 upper, 1 middle, 2 lower.
  int HorizontalAlign() const { return static_cast<int>(alignment) % 3; }
  int VerticalAlign() const { return static_cast<int>(alignment) / 3; }
};

}  // namespace engine
