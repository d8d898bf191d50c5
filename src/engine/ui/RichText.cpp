/*
 * Turns marked-up text into lines of runs, a run being a stretch of characters with one colour and
 * one weight. ParseRichText scans once from left to right, holding a stack of colours and a count
 * of open bold tags. At a '<' it asks ReadTag whether a known tag starts there, and Builder
 * collects whatever is to be shown. StripRichText runs the same parse and keeps only the
 * characters, so both agree on what counts as markup.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <optional>

namespace engine {

namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr std::array<NamedColor, 9> kNamed{{
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
}};

// Quotes are dropped only as a matching pair. Names are compared exactly, so "Red" finds nothing
// and its tag ends up as visible text.
std::optional<Color> ColorValue(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  Color c;
  if (!v.empty() && v.front() == '#' && ParseHexColor(v, c)) return c;
  for (auto& n : kNamed)
    if (n.name == v) return n.color;
  return std::nullopt;
}

enum class TagKind { OpenColor, CloseColor, OpenBold, CloseBold };

struct Tag {
  TagKind kind;
  Color color;
  size_t length;  // characters including the brackets
};

// Reads a tag starting at text[i] == '<'; nothing when it is not one we know.
std::optional<Tag> ReadTag(std::string_view text, size_t i) {
  // The tag ends at the first '>'. In "a < b <b>" the first '<' yields the body " b <b", which is
  // unknown, so that '<' is shown and the scan reaches the real tag later.
  size_t close = text.find('>', i);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(i + 1, close - i - 1);
  size_t len = close - i + 1;
  if (body == "b") return Tag{TagKind::OpenBold, {}, len};
  if (body == "/b") return Tag{TagKind::CloseBold, {}, len};
  if (body == "/color") return Tag{TagKind::CloseColor, {}, len};
  constexpr std::string_view kColor = "color=";
  if (body.substr(0, kColor.size()) == kColor)
    if (auto c = ColorValue(body.substr(kColor.size()))) return Tag{TagKind::OpenColor, *c, len};
  return std::nullopt;
}

class Builder {
 public:
  // One line exists from the start, so Put can use back() and empty text gives one empty line.
  Builder() { lines_.emplace_back(); }
  void Put(char ch, Color color, bool bold) {
    auto& runs = lines_.back().runs;
    if (runs.empty() || !(runs.back().color == color) || runs.back().bold != bold) runs.push_back({{}, color, bold});
    runs.back().text.push_back(ch);
  }
  void Break() { lines_.emplace_back(); }
  std::vector<TextLine> Take() { return std::move(lines_); }

 private:
  std::vector<TextLine> lines_;
};

}  // namespace

std::vector<TextLine> ParseRichText(std::string_view text, Color base, bool bold, bool rich) {
  Builder b;
  // The base colour stays at the bottom and is never popped, which keeps back() valid.
  std::vector<Color> colors{base};
  int boldDepth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\n') {
      b.Break();
      continue;
    }
    if (ch == '\r') continue;
    if (ch == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      b.Break();
      ++i;
      continue;
    }
    if (rich && ch == '<') {
      if (auto tag = ReadTag(text, i)) {
        bool used = true;
        switch (tag->kind) {
          case TagKind::OpenColor: {
            Color c = tag->color;
            // Only the base alpha is multiplied in, not that of enclosing tags: 0.5 inside a base
            // of 0.5 gives 0.25.
            c.a *= base.a;
            colors.push_back(c);
            break;
          }
          case TagKind::CloseColor:
            if (colors.size() > 1)
              colors.pop_back();
            else
              used = false;
            break;
          case TagKind::OpenBold: ++boldDepth; break;
          case TagKind::CloseBold:
            if (boldDepth > 0)
              --boldDepth;
            else
              used = false;
            break;
        }
        if (used) {
          // The loop's own ++i takes the last character: "<b>" at 5 has length 3, so i becomes 7,
          // then 8.
          i += tag->length - 1;
          continue;
        }
      }
    }
    b.Put(ch, colors.back(), bold || boldDepth > 0);
  }
  return b.Take();
}

std::string StripRichText(std::string_view text) {
  std::string out;
  auto lines = ParseRichText(text, Color::White(), false, true);
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l) out.push_back('\n');
    for (auto& r : lines[l].runs) out += r.text;
  }
  return out;
}

}  // namespace engine
