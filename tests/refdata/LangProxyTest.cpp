// A text widget that follows the text language.
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "framework/Send.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/RefLanguage.h"
#include "support/GameFixture.h"

namespace {

// Checks that a widget with a LangProxy shows the table text for its key and redraws when the
// language changes. SetUp selects English and loads a small table into the static
// RefLanguage::cacheMap, which TearDown clears again. MakeWidget builds the object, and a call to
// RefLanguage::CurLang then reaches the live proxies through the LangChange message on the Send
// bus. Language 6 shows the CN column, while 10 shows the key itself.
class LangProxyTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    RefLanguage::CurLang(RefLanguage::kEnglish);
    const std::string text = "d\nKey\tCN\nHello\tHi there\nLEVEL {0}\tLevel {0}!\nOther\tSomething else\n";
    D2TableMgr::LoadByTable(RefLanguage::cacheMap, D2TableMgr::LoadTableByText("language", text, 2, 3));
  }
  void TearDown() override {
    RefLanguage::cacheMap.Clear();
    zrtest::EngineTest::TearDown();
  }
  // A widget showing `shown`, with a proxy whose template key is `key`.
  static engine::Text* MakeWidget(const std::string& shown, const std::string& key = {}) {
    auto* go = engine::GameObject::Create("label");
    auto* text = go->AddComponent<engine::Text>();
    text->text = shown;
    text->fontSize = 28;
    auto proxy = std::make_unique<LangProxy>();
    proxy->key = key;
    // The proxy goes on last, with its key already filled in, because the tests read the
    // translated text as soon as MakeWidget returns.
    go->AddComponent(std::move(proxy));
    return text;
  }
  static size_t LangListeners() {
    auto& table = Send::Bus::Instance().broadcastTable;
    auto it = table.find(SendType::LangChange);
    // A message type nobody listens to may have no entry at all, which counts as zero listeners.
    return it == table.end() ? 0 : it->second.size();
  }
};

TEST_F(LangProxyTest, CreationShowsTheWidgetTextAsAKey) {
  RefLanguage::CurLang(6);
  engine::Text* text = MakeWidget("Hello");
  auto* proxy = text->gameObject()->GetComponent<LangProxy>();
  EXPECT_EQ(text->text, "Hi there");
  EXPECT_EQ(proxy->langKey, "Hello");
  EXPECT_EQ(proxy->key, "Hello");
  EXPECT_EQ(proxy->txt, text);
  EXPECT_EQ(proxy->fontSize, 28);
}

TEST_F(LangProxyTest, TemplateKeyWinsOverTheWidgetText) {
  RefLanguage::CurLang(6);
  engine::Text* text = MakeWidget("placeholder", "Other");
  EXPECT_EQ(text->text, "Something else");
  EXPECT_EQ(text->gameObject()->GetComponent<LangProxy>()->langKey, "Other");
}

TEST_F(LangProxyTest, LanguageChangeShowsTheSameKeyAgain) {
  engine::Text* text = MakeWidget("Hello");
  EXPECT_EQ(text->text, "Hello");  // English shows the key
  RefLanguage::CurLang(6);
  EXPECT_EQ(text->text, "Hi there");
  // Going back works because the proxy kept "Hello" as its key; the shown "Hi there" would find no
  // row.
  RefLanguage::CurLang(10);
  EXPECT_EQ(text->text, "Hello");
}

TEST_F(LangProxyTest, KeyAndArgumentsStoredByTheTextSetterSurviveALanguageChange) {
  engine::Text* text = MakeWidget("Hello");
  auto* proxy = text->gameObject()->GetComponent<LangProxy>();
  // What the text setter does for a widget with a proxy.
  proxy->key = "LEVEL {0}";
  proxy->objs = {7};
  // English formats the key itself, giving "LEVEL 7"; after the switch the stored 7 goes into the
  // row's text "Level {0}!".
  text->SetText(RefLanguage::GetValueParam("LEVEL {0}", {7}));
  EXPECT_EQ(text->text, "LEVEL 7");
  RefLanguage::CurLang(6);
  EXPECT_EQ(text->text, "Level 7!");
}

TEST_F(LangProxyTest, DestroyedWidgetIsNotTouchedByALaterChange) {
  // The count is compared with a baseline, so listeners registered elsewhere do not matter.
  const size_t before = LangListeners();
  engine::Text* text = MakeWidget("Hello");
  EXPECT_EQ(LangListeners(), before + 1);
  engine::GameObject::DestroyImmediate(text->gameObject());
  EXPECT_EQ(LangListeners(), before);
  RefLanguage::CurLang(6);  // must not reach the destroyed proxy
}

TEST_F(LangProxyTest, ProxyWithoutTextWidgetKeepsItsKeyQuietly) {
  auto* go = engine::GameObject::Create("bare");
  auto proxy = std::make_unique<LangProxy>();
  proxy->key = "Hello";
  auto* p = static_cast<LangProxy*>(go->AddComponent(std::move(proxy)));
  EXPECT_EQ(p->txt, nullptr);
  // The change message arrives while txt is null, and the key must come through unchanged.
  RefLanguage::CurLang(6);
  EXPECT_EQ(p->key, "Hello");
}

}  // namespace
