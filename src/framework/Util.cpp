/*
 * Looks up a text by key, formats it and shows it on a widget.
 */
#include "framework/Util.h"

#include "refdata/LangProxy.h"

void Util::SetText(engine::Text* text, const std::string& str, const TextArgs& objs) {
  if (!text) return;
  if (auto* proxy = text->GetComponent<LangProxy>()) {
    proxy->key = str;
    // Stored even when empty, so an earlier text's arguments do not linger.
    proxy->objs = objs;
  }
  std::string value = RefLanguage::GetValue(str);
  if (!objs.empty()) value = RefLanguage::FormatText(value, objs);
  text->SetText(std::move(value));
}
