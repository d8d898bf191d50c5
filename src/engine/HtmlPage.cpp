/*
 * Reduces an HTML page to a title, plain paragraphs and a short list of links, and wraps text for
 * display. ReadHtml() makes one pass over the tags, routing text to the title, the open link or
 * the body by two flags, and marks block edges with line breaks. Entities in the text are decoded
 * only after the tags are gone, so an escaped "<" cannot start a tag. WrapText() works on its own
 * and takes any text with line breaks.
 */
#include "engine/HtmlPage.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr size_t kMaxLinks = 8;
constexpr size_t kMaxText = 8000;

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Replaced text is not scanned again: "&amp;lt;" becomes "&lt;", not "<". Entities outside the
// table stay as written.
std::string DecodeEntities(std::string_view s) {
  static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool hit = false;
    if (s[i] == '&') {
      for (const auto& [name, value] : kEntities) {
        if (s.substr(i, name.size()) == name) {
          out += value;
          i += name.size();
          hit = true;
          break;
        }
      }
    }
    if (!hit) out += s[i++];
  }
  return out;
}

// Collapses runs of white space into one space and trims the ends.
std::string Squeeze(std::string_view s) {
  std::string out;
  bool space = false;
  for (unsigned char c : s) {
    if (std::isspace(c)) {
      // The space is only noted here and written before the next visible character, so none lands
      // at either end.
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += static_cast<char>(c);
  }
  return out;
}

// The value of attribute `name` inside a tag's text ("a href='x' class=y").
std::string Attribute(std::string_view tag, std::string_view name) {
  // Lowering keeps the length, so positions found here also fit `tag`, from which the value is
  // taken with its case intact.
  const std::string lower = LowerAscii(tag);
  size_t at = 0;
  while ((at = lower.find(name, at)) != std::string::npos) {
    // White space must come before the name, or "href" would match inside "data-href".
    const bool startOk = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
    size_t p = at + name.size();
    while (p < lower.size() && std::isspace(static_cast<unsigned char>(lower[p]))) ++p;
    if (!startOk || p >= lower.size() || lower[p] != '=') {
      at += name.size();
      continue;
    }
    ++p;
    while (p < lower.size() && std::isspace(static_cast<unsigned char>(lower[p]))) ++p;
    if (p >= tag.size()) return {};
    if (tag[p] == '"' || tag[p] == '\'') {
      const size_t end = tag.find(tag[p], p + 1);
      // Without a closing quote the rest of the tag is the value.
      return std::string(tag.substr(p + 1, end == std::string_view::npos ? std::string_view::npos : end - p - 1));
    }
    size_t end = p;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
    return std::string(tag.substr(p, end - p));
  }
  return {};
}

bool IsBlock(const std::string& name) {
  static constexpr std::string_view kBlocks[] = {"p",  "br", "div", "h1", "h2",      "h3",     "h4",
                                                 "h5", "h6", "li",  "tr", "section", "header", "footer"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

}  // namespace

HtmlPage ReadHtml(std::string_view html) {
  HtmlPage page;
  std::string raw;  // readable text with "\n" at block edges
  std::string titleRaw;
  std::string linkText;
  std::string linkHref;
  bool inTitle = false, inLink = false;
  size_t i = 0;
  auto addText = [&](std::string_view t) {
    // Link texts become buttons, not part of the text.
    if (inTitle)
      titleRaw += t;
    else if (inLink)
      linkText += t;
    else if (raw.size() < kMaxText)
      raw += t;
  };
  while (i < html.size()) {
    if (html[i] != '<') {
      const size_t next = html.find('<', i);
      addText(html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
      i = next == std::string_view::npos ? html.size() : next;
      continue;
    }
    if (html.substr(i, 4) == "<!--") {
      const size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const size_t close = html.find('>', i);
    // An unfinished tag ends the reading; what came before it is still returned.
    if (close == std::string_view::npos) break;
    std::string_view tag = html.substr(i + 1, close - i - 1);
    i = close + 1;
    const bool ending = !tag.empty() && tag[0] == '/';
    if (ending) tag.remove_prefix(1);
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[nameEnd])))) ++nameEnd;
    const std::string name = LowerAscii(tag.substr(0, nameEnd));
    if (!ending && (name == "script" || name == "style")) {
      // The copy starts at i, so `end` is an offset from there. Script text may hold "<" and must
      // not be read as tags; without an end tag the rest of the page is dropped.
      const std::string lowerRest = LowerAscii(html.substr(i));
      const size_t end = lowerRest.find("</" + name);
      if (end == std::string::npos) break;
      const size_t endClose = html.find('>', i + end);
      i = endClose == std::string_view::npos ? html.size() : endClose + 1;
      continue;
    }
    if (name == "title") {
      inTitle = !ending;
    } else if (name == "a") {
      if (!ending) {
        inLink = true;
        linkText.clear();
        linkHref = DecodeEntities(Attribute(tag, "href"));
      } else if (inLink) {
        inLink = false;
        // An anchor without an address, such as a jump target, makes no link, nor does one past
        // the limit.
        if (!linkHref.empty() && page.links.size() < kMaxLinks)
          page.links.push_back({Squeeze(DecodeEntities(linkText)), linkHref});
      }
    } else if (IsBlock(name)) {
      // Opening and closing tags both add a break; the empty paragraphs this leaves are skipped
      // below.
      raw += '\n';
    }
  }
  page.title = Squeeze(DecodeEntities(titleRaw));
  std::string text;
  size_t start = 0;
  while (start <= raw.size()) {
    const size_t nl = raw.find('\n', start);
    const std::string para = Squeeze(
        DecodeEntities(raw.substr(start, nl == std::string::npos ? std::string::npos : nl - start)));
    if (!para.empty()) text += (text.empty() ? "" : "\n") + para;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  page.text = std::move(text);
  return page;
}

std::string WrapText(const std::string& text, size_t width, size_t maxLines) {
  std::vector<std::string> lines;
  size_t start = 0;
  bool cut = false;
  while (start <= text.size() && !cut) {
    const size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    while (!para.empty()) {
      // Tested only while text is left, so a text that fills exactly maxLines lines is not marked
      // as cut.
      if (lines.size() == maxLines) {
        cut = true;
        break;
      }
      if (para.size() <= width) {
        lines.push_back(para);
        break;
      }
      // A space right at `width` counts, as the line before it just fits: "aaa bbb ccc" at width 7
      // gives "aaa bbb" and then "ccc".
      size_t at = para.rfind(' ', width);
      // With no usable space the word itself is split at `width`.
      if (at == std::string::npos || at == 0) at = width;
      lines.push_back(para.substr(0, at));
      para.erase(0, at == width ? at : at + 1);
      para.erase(0, para.find_first_not_of(' ') == std::string::npos ? para.size() : para.find_first_not_of(' '));
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // With maxLines 0 there is no line to mark.
  if (cut && !lines.empty()) lines.back() += "...";
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace engine
