/*
 * Checks how marked-up text is split into lines of coloured and bold runs, how strictly hex
 * colours are read, and what the Text widget makes of its template fields. Most parser cases sit
 * in one table whose expected side is the compact string built by Describe, so a single comparison
 * covers line breaks, run breaks, bold and colour. Tests that need exact colour values look into
 * the runs instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::ParseRichText;
using engine::TextLine;

namespace {

constexpr Color kBase{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};

// Flattens lines into "text|text/next line" with each run's colour marked when it is not the base.
std::string Describe(const std::vector<TextLine>& lines) {
  std::string out;
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l) out += "/";
    for (size_t r = 0; r < lines[l].runs.size(); ++r) {
      const auto& run = lines[l].runs[r];
      if (r) out += "|";
      if (run.bold) out += "*";
      // Alpha counts in this comparison too, so the mark has meaning only for text parsed with
      // kBase as its base colour.
      if (!(run.color == kBase)) out += "#";
      out += run.text;
    }
  }
  return out;
}

struct Case {
  const char* in;
  const char* out;
};

// Tags that cannot be read, or that close nothing, stay in the output as plain text, while an
// unclosed colour runs to the end of the input. A line break inside a colour splits the run but
// keeps the colour on the next line. The row with a doubled backslash feeds a backslash and an n
// as two characters, which also break the line.
const Case kCases[] = {
    {"plain", "plain"},
    {"", ""},
    {"a<color=#FF0000>red</color>b", "a|#red|b"},
    {"<color=#FF000080>half</color>", "#half"},
    {"<color=red>named</color>", "#named"},
    {"two\nlines", "two/lines"},
    {"table\\nbreak", "table/break"},
    {"<color=#FF0000>open to the end", "#open to the end"},
    {"<color=#ZZ0000>bad</color>", "<color=#ZZ0000>bad</color>"},
    {"x < y > z", "x < y > z"},
    {"</color>stray", "</color>stray"},
    {"<b>bold</b> not", "*bold| not"},
    {"<color=#FF0000>a<color=#00FF00>b</color>c</color>", "#a|#b|#c"},
    {"<color=#FF0000>across\nlines</color>", "#across/#lines"},
    {"no close <", "no close <"},
};

TEST(RichTextTest, ParsesMarkupIntoRunsPerLine) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Describe(ParseRichText(c.in, kBase, false)), c.out);
  }
}

TEST(RichTextTest, RunColoursAndAlpha) {
  Color faded = kBase;
  faded.a = 0.5f;
  auto lines = ParseRichText("<color=#FF0000>r</color>", faded, false);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].runs.size(), 1u);
  EXPECT_EQ(lines[0].runs[0].color, (Color{1, 0, 0, 0.5f}));  // the widget's fade carries over
  // Closing the inner tag goes back to the enclosing red, not to the base colour, so the runs are
  // red, green, red.
  auto nested = ParseRichText("<color=#FF0000>a<color=#00FF00>b</color>c</color>", kBase, false);
  EXPECT_EQ(nested[0].runs[0].color, kRed);
  EXPECT_EQ(nested[0].runs[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(nested[0].runs[2].color, kRed);
}

TEST(RichTextTest, WithoutRichTextOnlyLineBreaksCount) {
  // The last argument switches markup off: the b tags come through as text, but the newline still
  // splits.
  EXPECT_EQ(Describe(ParseRichText("<b>x</b>\ny", kBase, false, false)), "<b>x</b>/y");
}

TEST(RichTextTest, HtmlColours) {
  Color c;
  EXPECT_TRUE(engine::ParseHexColor("#808080FF", c));
  EXPECT_FLOAT_EQ(c.r, 128 / 255.0f);
  EXPECT_TRUE(engine::ParseHexColor("4EEB99", c));
  EXPECT_FLOAT_EQ(c.a, 1);
  // Some bad strings start with valid digits, so comparing with these values catches a parser that
  // writes channels before it has checked the whole string.
  Color kept{0.1f, 0.2f, 0.3f, 0.4f};
  for (const char* bad : {"", "#12345", "#GGGGGG", "#1234567", "#123456789"}) {
    SCOPED_TRACE(bad);
    Color out = kept;
    EXPECT_FALSE(engine::ParseHexColor(bad, out));
    EXPECT_EQ(out, kept);
  }
}

TEST(RichTextTest, TextWidgetFieldsAndPlainText) {
  engine::Text t;
  nlohmann::json j = nlohmann::json::parse(R"({ "text": "LEVEL <color=#FFD700>7</color>", "fontSize": 48,
      "bold": true, "alignment": "MiddleCenter", "color": "#2E3A59" })");
  t.Deserialize(j);
  EXPECT_EQ(t.PlainText(), "LEVEL 7");
  EXPECT_EQ(t.fontSize, 48);
  EXPECT_TRUE(t.bold);
  EXPECT_EQ(t.HorizontalAlign(), 1);
  EXPECT_EQ(t.VerticalAlign(), 1);
  EXPECT_EQ(t.font, "DejaVuSans");
  EXPECT_FLOAT_EQ(t.color.b, 0x59 / 255.0f);
  auto lines = t.Lines();
  ASSERT_EQ(lines[0].runs.size(), 2u);
  // The markup has no b tag here; the boldness comes from the widget's own field.
  EXPECT_TRUE(lines[0].runs[1].bold);

  // Has to exist before the second Deserialize, whose warnings it counts. The rejected alignment
  // leaves the earlier MiddleCenter in place.
  engine::LogCapture cap;
  t.Deserialize(nlohmann::json::parse(R"({ "alignment": "Sideways", "color": "#nothex" })"));
  EXPECT_EQ(cap.Count("Text: unknown alignment 'Sideways'"), 1);
  EXPECT_EQ(cap.Count("template colour '#nothex' is not #RRGGBB or #RRGGBBAA"), 1);
  EXPECT_EQ(t.alignment, engine::TextAnchor::MiddleCenter);
}

}  // namespace
