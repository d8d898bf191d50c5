// The text setter: table lookup, composite formatting, and the LangProxy it keeps up to date.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "framework/Util.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/RefLanguage.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::LogCapture;

class UtilTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    // The language table and the current language are static state, so both are set afresh here
    // and the table is emptied again in TearDown.
    RefLanguage::cacheMap.Clear();
    RefLanguage::CurLang(RefLanguage::kChinese);
    // Tab-separated rows: the key, then its translation. Pair swaps its two arguments and Broken
    // leaves a brace open on purpose.
    const std::string text =
        "key\ttext\n"
        "Key\tCN\n"
        "Hello\tNi hao\n"
        "Level {0}\tDengji {0}\n"
        "Pair\t{1} he {0}\n"
        "Broken\tshu {0\n";
    D2TableMgr::LoadByTable(RefLanguage::cacheMap, D2TableMgr::LoadTableByText("language", text, 2, 3));
    go = GameObject::Create("Label");
    txt = go->AddComponent<engine::Text>();
  }
  void TearDown() override {
    RefLanguage::cacheMap.Clear();
    zrtest::EngineTest::TearDown();
  }
  GameObject* go = nullptr;
  engine::Text* txt = nullptr;
};

TEST_F(UtilTest, ShowsTheTableTextFormattedWithItsArguments) {
  struct Case {
    const char* key;
    TextArgs args;
    const char* want;
  };
  // Pair is stored as "{1} he {0}", so the arguments "a" and 2.5 give "2.5 he a".
  const Case cases[] = {
      {"Hello", {}, "Ni hao"},
      {"Level {0}", {7}, "Dengji 7"},
      {"Level {0}", {}, "Dengji {0}"},  // no arguments: the raw text, braces included
      {"Pair", {"a", 2.5}, "2.5 he a"},
      {"No such key", {}, "No such key"},
      {"Plain {0} key", {"x"}, "Plain x key"},  // an unknown key is formatted as its own text
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    Util::SetText(txt, c.key, c.args);
    EXPECT_EQ(txt->text, c.want) << c.key;
  }
}

TEST_F(UtilTest, AMalformedFormatShowsTheRawTextWithAWarning) {
  LogCapture cap;
  // An argument is needed to reach the formatter, since text without arguments is shown raw and
  // unparsed.
  Util::SetText(txt, "Broken", {1});
  EXPECT_EQ(txt->text, "shu {0");
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].level, engine::LogLevel::Warn);
  EXPECT_TRUE(cap.Contains("FormatText: cannot format \"shu {0\""));
  // A missing argument does not format either.
  Util::SetText(txt, "Pair", {"only one"});
  // Index 1 has no argument, so the whole text stays raw; {0} is not filled in on its own.
  EXPECT_EQ(txt->text, "{1} he {0}");
}

TEST_F(UtilTest, NoWidgetDoesNothing) {
  LogCapture cap;
  Util::SetText(nullptr, "Hello", {1});
  EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(UtilTest, TheProxyKeepsTheKeyAndArgumentsForALanguageChange) {
  // The proxy sits on the same object as the Text, and SetText stores the key and the arguments in
  // it.
  auto* proxy = go->AddComponent<LangProxy>();
  Util::SetText(txt, "Level {0}", {12});
  EXPECT_EQ(proxy->key, "Level {0}");
  ASSERT_EQ(proxy->objs.size(), 1u);
  EXPECT_EQ(proxy->objs[0].ToString(), "12");
  EXPECT_EQ(txt->text, "Dengji 12");

  // No second SetText call follows: the switch itself redraws the text from the stored key and
  // argument 12. The English text is the key.
  RefLanguage::CurLang(RefLanguage::kEnglish);
  EXPECT_EQ(txt->text, "Level 12");
}

}  // namespace
