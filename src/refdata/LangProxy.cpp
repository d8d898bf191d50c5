/*
 * Keeps a text widget in step with the language: Awake finds the widget, settles its key, shows it
 * and subscribes, and each LangChange shows the remembered key and arguments again until OnDestroy
 * ends the subscription.
 */
#include "refdata/LangProxy.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(LangProxy)

void LangProxy::Deserialize(const nlohmann::json& fields) { engine::uijson::ReadString(fields, "key", key); }

void LangProxy::Awake() {
  txt = GetComponent<engine::Text>();
  if (txt) fontSize = txt->fontSize;
  langKey = !key.empty() ? key : (txt ? txt->text : std::string());
  Show(langKey, objs);
  subs.Listen(this, &LangProxy::OnLangChange);
}

void LangProxy::OnDestroy() {
  // A destroyed widget must not be touched by a later language change.
  subs.Clear();
  txt = nullptr;
}

void LangProxy::OnLangChange(const msg::LangChange&) { Show(!key.empty() ? key : langKey, objs); }

void LangProxy::Show(const std::string& textKey, const TextArgs& args) {
  key = textKey;
  objs = args;
  // Key and arguments are already stored, even when there is no widget.
  if (!txt) return;
  txt->SetText(RefLanguage::FormatText(RefLanguage::GetValue(textKey), args));
}
