#pragma once
// Keeps a text widget in the current language: it shows its key through the text table when
// created and again on every language change. The text setter stores the key and arguments it
// is given here, so a later language change shows the same text.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "refdata/RefLanguage.h"

class LangProxy : public engine::Component {
  ZR_COMPONENT(LangProxy)
 public:
  // The text key; may be set in the widget's template ("key").
  std::string key;
  // The key used at creation: `key`, or the widget's text when `key` is empty.
  std::string langKey;
  engine::Text* txt = nullptr;
  int fontSize = 0;
  // The format arguments last given.
  TextArgs objs;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLangChange(const msg::LangChange&);
  // Shows `textKey` formatted with `args`, remembering both (the text setter's rule).
  void Show(const std::string& textKey, const TextArgs& args);
  Subscriptions subs;
};
