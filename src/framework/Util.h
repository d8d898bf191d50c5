#pragma once
// The one way the game puts table texts on screen.
#include <string>

#include "engine/ui/Text.h"
#include "refdata/RefLanguage.h"

class Util {
 public:
  // Shows the table text of `str` (the key itself when the table has none), formatted with `objs`
  // when there are any ("{0}" is argument 0). A text that does not format shows unformatted, with a
  // warning. When the widget carries a LangProxy, the proxy keeps `str` and `objs`, so a language
  // change shows the same text again. Nothing happens without a widget.
  static void SetText(engine::Text* text, const std::string& str, const TextArgs& objs = {});
};
