/*
 * Reads a text widget's fields from its template and produces its text without markup. Both
 * branches of PlainText go through ParseRichText, so its line breaks match those of Lines().
 */
#include "engine/ui/Text.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Text)

void Text::Deserialize(const nlohmann::json& f) {
  Graphic::Deserialize(f);
  uijson::ReadString(f, "text", text);
  uijson::ReadString(f, "font", font);
  uijson::ReadInt(f, "fontSize", fontSize);
  // A template size of zero or below becomes 1; a value assigned by code later does not pass
  // through here.
  if (fontSize < 1) fontSize = 1;
  uijson::ReadBool(f, "bold", bold);
  uijson::ReadBool(f, "richText", richText);
  uijson::ReadEnum(f, "alignment",
                   {{"UpperLeft", TextAnchor::UpperLeft},
                    {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight},
                    {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter},
                    {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft},
                    {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}},
                   alignment, "Text");
}

std::string Text::PlainText() const {
  if (richText) return StripRichText(text);
  std::string out;
  // The raw text cannot be returned as it is: tags stay visible, but a backslash followed by n
  // must still become a line break.
  auto lines = ParseRichText(text, color, bold, false);
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l) out.push_back('\n');
    for (auto& r : lines[l].runs) out += r.text;
  }
  return out;
}

}  // namespace engine
