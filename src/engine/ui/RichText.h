#pragma once
// Rich-text markup of Text widgets, parsed into coloured runs per line for the renderer.
//
// Supported: <color=#RRGGBB>...</color> (also #RRGGBBAA and the names white, black, red, green,
// blue, yellow, grey), <b>...</b>, line breaks as a newline character or as the two characters
// backslash + n (as table texts carry them). Tags nest; an unclosed tag runs to the end; anything
// that is not a well-formed tag is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

struct TextLine {
  std::vector<TextRun> runs;
};

// With `rich` false only line breaks are interpreted.
std::vector<TextLine> ParseRichText(std::string_view text, Color base, bool bold, bool rich = true);
// The text without markup (line breaks as '\n').
std::string StripRichText(std::string_view text);

}  // namespace engine
