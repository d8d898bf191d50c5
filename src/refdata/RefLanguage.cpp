/*
 * Looks up display texts by key and fills in their arguments. GetValueParam passes the result of
 * GetValue to FormatText, so line breaks are already converted when the placeholders are replaced.
 * The language code is shared static state, read anew on each lookup.
 */
#include "refdata/RefLanguage.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "framework/Messages.h"
#include "framework/Send.h"

void RefLanguage::LoadByLine(const RefRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Key = GetString("Key");
  CN = GetString("CN");
}

std::string TextArg::ToString() const {
  return std::visit(
      [](const auto& v) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return v;
        else
          return fmt::format("{}", v);
      },
      value_);
}

// The code is stored before the message goes out, so a listener that looks up texts at once gets
// the new language. Setting the same code again still sends it.
void RefLanguage::CurLang(int code) {
  curLang = code;
  Send::SendMsg(msg::LangChange{});
}

std::string RefLanguage::GetValue(const std::string& _key) {
  if (_key.empty()) return "";
  std::string text;
  if (const RefLanguage* row = cacheMap.Find(_key)) {
    const std::string& taken = (curLang == kChinese || curLang == kChineseSimplified) ? row->CN : row->Key;
    text.reserve(taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
      // The bounds check lets a lone backslash at the end of the text be copied as it is.
      if (taken[i] == '\\' && i + 1 < taken.size() && taken[i + 1] == 'n') {
        text.push_back('\n');
        ++i;
      } else {
        text.push_back(taken[i]);
      }
    }
  }
  // A row whose chosen column is empty also falls back to the key, returned raw with any
  // backslash-n unconverted.
  return text.empty() ? _key : text;
}

std::string RefLanguage::GetValueParam(const std::string& _key, const TextArgs& _obj) {
  return FormatText(GetValue(_key), _obj);
}

std::string RefLanguage::FormatText(const std::string& text, const TextArgs& args) {
  if (args.empty()) return text;
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const TextArg& a : args) std::visit([&store](const auto& v) { store.push_back(v); }, a.value());
  try {
    return fmt::vformat(text, store);
  } catch (const fmt::format_error& e) {
    engine::log::Warn(fmt::format("FormatText: cannot format \"{0}\": {1}", text, e.what()));
    return text;
  }
}
