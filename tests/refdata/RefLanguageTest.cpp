// Display texts by key, the text language and format arguments.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/Send.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"
#include "support/GameFixture.h"

namespace {

// Checks how RefLanguage turns a key into display text, how it formats arguments and how it
// announces a language change. The fixture loads a small table into the static
// RefLanguage::cacheMap, and each test picks a language through CurLang before reading. GetValue
// chooses between the row's text and the key, and GetValueParam then fills in the placeholders.
// LangListener counts the LangChange messages and records how many arguments the last one carried.
struct LangListener {
  int calls = 0;
  // Starts at 99 so that a recorded 0 proves the handler ran and received no arguments.
  size_t argCount = 99;
  void OnLangChange(const MsgArgs& args) {
    ++calls;
    argCount = args.size();
  }
};

class RefLanguageTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    RefLanguage::CurLang(RefLanguage::kEnglish);
    // The rows cover the special cases: an escaped line break stored as a backslash and an n, an
    // empty cell, swapped placeholders, an unclosed brace and doubled braces.
    const std::string text =
        "key\ttext\n"
        "Key\tCN\n"
        "Hello\tHi there\n"
        "Two lines\tfirst\\nsecond\n"
        "Blank\t\n"
        "Level {0}\tLEVEL {0}\n"
        "Pair\t{1} and {0}\n"
        "Broken\t{0\n"
        "Braces\t{{literal}} {0}\n";
    D2TableMgr::LoadByTable(RefLanguage::cacheMap, D2TableMgr::LoadTableByText("language", text, 2, 3));
  }
  void TearDown() override {
    RefLanguage::cacheMap.Clear();
    zrtest::EngineTest::TearDown();
  }
};

TEST_F(RefLanguageTest, AResetOfTheProcessStateRestoresEnglish) {
  // Makes sure the manager exists by the time the reset runs.
  RefDataMgr::Instance();
  RefLanguage::CurLang(6);
  EXPECT_EQ(RefLanguage::CurLang(), 6);
  zrtest::ResetProcessState();
  EXPECT_EQ(RefLanguage::CurLang(), 10);
}

struct LookupCase {
  int lang;
  const char* key;
  const char* expected;
};

TEST_F(RefLanguageTest, GetValueTakesTheColumnOfTheLanguage) {
  const LookupCase cases[] = {
      {6, "", ""},                        // an empty key gives nothing
      {6, "Hello", "Hi there"},           // the game's column
      {40, "Hello", "Hi there"},          // simplified Chinese uses it too
      {10, "Hello", "Hello"},             // other languages show the key
      {6, "Unknown key", "Unknown key"},  // no row: the key itself
      {6, "Blank", "Blank"},              // an empty cell: the key itself
      {6, "Two lines", "first\nsecond"},  // backslash-n becomes a line break
      {10, "Two lines", "Two lines"},
      {6, "Level {0}", "LEVEL {0}"},  // no arguments: braces stay
  };
  for (const auto& c : cases) {
    RefLanguage::CurLang(c.lang);
    EXPECT_EQ(RefLanguage::GetValue(c.key), c.expected) << c.lang << " " << c.key;
  }
}

TEST_F(RefLanguageTest, SettingTheLanguageSendsLangChangeWithoutArguments) {
  LangListener l;
  Send::RegisterTap(SendType::LangChange, &l, &LangListener::OnLangChange);
  RefLanguage::CurLang(6);
  // Setting the language that is already active still sends the message, hence two calls.
  RefLanguage::CurLang(6);
  EXPECT_EQ(l.calls, 2);
  EXPECT_EQ(l.argCount, 0u);
  // The bus was given a pointer to a local object, so it must be removed before the test returns.
  Send::UnregisterTap(SendType::LangChange, &l, &LangListener::OnLangChange);
}

TEST_F(RefLanguageTest, GetValueParamFormatsPositionalArguments) {
  RefLanguage::CurLang(6);
  EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", {7}), "LEVEL 7");
  // Placeholders go by position, not by order of appearance: {1} takes "b" and {0} takes "a".
  EXPECT_EQ(RefLanguage::GetValueParam("Pair", {"a", std::string("b")}), "b and a");
  EXPECT_EQ(RefLanguage::GetValueParam("Braces", {1}), "{literal} 1");
  // Without a row the key itself serves as the format.
  EXPECT_EQ(RefLanguage::GetValueParam("Not in table {0}", {0.75f}), "Not in table 0.75");
  // An empty argument list skips formatting, so the braces stay and no warning is due.
  EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", {}), "LEVEL {0}");
}

TEST_F(RefLanguageTest, ArgumentsShowInTheirShortestForm) {
  EXPECT_EQ(TextArg(1.0f).ToString(), "1");
  // Widened to double, 0.1f would print as 0.10000000149; the shortest form has to be worked out
  // for a float.
  EXPECT_EQ(TextArg(0.1f).ToString(), "0.1");
  EXPECT_EQ(TextArg(3.0).ToString(), "3");
  EXPECT_EQ(TextArg(int64_t{-12}).ToString(), "-12");
  EXPECT_EQ(TextArg(std::string_view("x")).ToString(), "x");
}

TEST_F(RefLanguageTest, MalformedFormatShowsTheRawTextAndWarns) {
  RefLanguage::CurLang(6);
  engine::LogCapture cap;
  // Neither an unclosed brace nor an argument index out of range may throw or blank the text; the
  // raw text is shown, with one warning for each call.
  EXPECT_EQ(RefLanguage::GetValueParam("Broken", {1}), "{0");
  EXPECT_EQ(RefLanguage::GetValueParam("Pair", {1}), "{1} and {0}");  // a missing argument
  int warnings = 0;
  for (const auto& line : cap.Lines())
    if (line.level == engine::LogLevel::Warn && line.text.rfind("FormatText: cannot format", 0) == 0) ++warnings;
  EXPECT_EQ(warnings, 2);
}

}  // namespace
