#pragma once
// Display texts by key, and the text language. `CN` holds the game's own language; in any other
// language the key itself is shown.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "refdata/RefBase.h"

// One format argument of a table text ("{0}", "{1}", ...).
class TextArg {
 public:
  TextArg(std::string s) : value_(std::move(s)) {}
  TextArg(const char* s) : value_(std::string(s ? s : "")) {}
  TextArg(std::string_view s) : value_(std::string(s)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) TextArg(T v) : value_(static_cast<int64_t>(v)) {}
  // Single precision stays single, so 0.1f reads "0.1".
  TextArg(float v) : value_(v) {}
  TextArg(double v) : value_(v) {}

  const std::variant<std::string, int64_t, double, float>& value() const { return value_; }
  // The argument as it is shown in a text.
  std::string ToString() const;

 private:
  std::variant<std::string, int64_t, double, float> value_;
};
using TextArgs = std::vector<TextArg>;

class RefLanguage : public RefRowOf<RefLanguage, std::string> {
 public:
  static constexpr const char* kClassName = "RefLanguage";
  static constexpr int kEnglish = 10;
  static constexpr int kChinese = 6;
  static constexpr int kChineseSimplified = 40;

  std::string Key;
  std::string CN;

  std::string GetFirstKeyName() const override { return "Key"; }
  void LoadByLine(const RefRow& _value, int _line) override;

  // The text language in the platform's system-language numbering (10 English until set).
  static int CurLang() { return curLang; }
  // Stores the code and sends `LangChange`.
  static void CurLang(int code);

  // The text of `_key` in the current language: "" for an empty key, the key itself when the table
  // has no text for it; the two characters backslash-n become a line break.
  static std::string GetValue(const std::string& _key);
  // GetValue formatted with `_obj` (see FormatText).
  static std::string GetValueParam(const std::string& _key, const TextArgs& _obj);
  // Replaces each "{n}" of `text` with the text of argument n ("{{" and "}}" give braces). A text
  // that does not format (bad placeholder, missing argument) is returned unchanged and a warning is
  // logged. No arguments leave the text as it is, braces included.
  static std::string FormatText(const std::string& text, const TextArgs& args);

 private:
  friend class RefDataMgr;  // a reset of the process state restores the start language
  static inline int curLang = kEnglish;
};
