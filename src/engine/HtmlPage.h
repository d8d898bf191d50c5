#pragma once
// What our own page view shows of an HTML page: its title, its readable text and its links. The
// reader only looks at tags; scripts, styles and comments are dropped unread and nothing is run.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HtmlLink {
  std::string text;
  std::string href;  // as written in the page
};

struct HtmlPage {
  std::string title;
  std::string text;  // paragraphs separated by "\n"
  std::vector<HtmlLink> links;
};

HtmlPage ReadHtml(std::string_view html);
// Breaks `text` into lines of at most `width` characters (at spaces where it can), at most
// `maxLines` lines; a cut text ends with "...".
std::string WrapText(const std::string& text, size_t width, size_t maxLines);

}  // namespace engine
