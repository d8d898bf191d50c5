// Tab and Shift+Tab walk the buttons of the topmost window in reading order, Enter and Space press
// the focused one once through its own logic, and the focus goes with its button or its window; a
// focused text field keeps the keys.
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/BackKey.h"
#include "framework/KeyFocus.h"
#include "framework/WindowInfo.h"
#include "ui/AdminWindow.h"

namespace {

using engine::Input;

class KeyFocusTest : public uitest::HudTest {
 protected:
  void TearDown() override {
    if (engine::GameObject* w = card_.Get()) engine::GameObject::DestroyImmediate(w);
    uitest::HudTest::TearDown();
  }
  void Key(int key) {
    Input::KeyDown(key);
    Step();
  }
  std::string FocusedName() const {
    engine::Button* b = KeyFocus::Focused();
    return b ? b->gameObject()->name : "-";
  }

  struct Spec {
    const char* name;
    float x, y;  // centre, canvas units from the card's centre (y up)
    float w = 160, h = 100;
    bool interactable = true;
    float alpha = 1;  // of the button's image
    bool active = true;
  };
  // A card of buttons drawn over everything, as a window the manager opened would be.
  engine::GameObject* Card(const std::vector<Spec>& specs) {
    engine::GameObject* layer = win->gameObject()->parent();
    engine::GameObject* card = engine::GameObject::Create("TestCard", layer);
    card->layer = layer->layer;
    card->AddComponent<WindowInfo>();
    auto* crt = card->AddComponent<engine::RectTransform>();
    crt->sizeDelta = {1000, 1200};
    card->AddComponent<engine::Image>();
    for (const Spec& s : specs) {
      engine::GameObject* b = engine::GameObject::Create(s.name, card);
      b->layer = card->layer;
      auto* rt = b->AddComponent<engine::RectTransform>();
      rt->sizeDelta = {s.w, s.h};
      rt->SetAnchoredPosition({s.x, s.y});
      b->AddComponent<engine::Image>()->color = {0.3f, 0.9f, 0.6f, s.alpha};
      auto* button = b->AddComponent<engine::Button>();
      button->SetInteractable(s.interactable);
      button->onClick.AddListener([this, n = std::string(s.name)] { clicks.push_back(n); });
      b->SetActive(s.active);
    }
    card_.Reset(card);
    Step();
    return card;
  }
  std::vector<std::string> clicks;

 private:
  engine::Weak<engine::GameObject> card_;
};

TEST_F(KeyFocusTest, TabWalksTheTopmostWindowInReadingOrder) {
  struct Case {
    const char* what;
    std::vector<Spec> buttons;
    std::vector<const char*> order;  // what Tab visits from the start
  };
  const Case cases[] = {
      {"a column, listed bottom first", {{"low", 0, -300}, {"mid", 0, 0}, {"top", 0, 300}}, {"top", "mid", "low"}},
      {"a row, listed right first",
       {{"right", 300, 0}, {"left", -300, 0}, {"centre", 0, 0}},
       {"left", "centre", "right"}},
      {"a row of unequal heights, then a button below",
       {{"below", -300, -200}, {"tall", 200, 10, 160, 160}, {"short", -200, 0, 160, 80}},
       {"short", "tall", "below"}},
      {"a grid", {{"d", 200, -200}, {"c", -200, -200}, {"b", 200, 200}, {"a", -200, 200}}, {"a", "b", "c", "d"}},
      {"disabled, invisible and hidden buttons are skipped",
       {{"a", 0, 300},
        {"off", 0, 150, 160, 100, false},
        {"ghost", 0, 0, 160, 100, true, 0},
        {"gone", 0, -100, 160, 100, true, 1, false},
        {"b", 0, -300}},
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* card = Card(c.buttons);
    std::vector<std::string> visited;
    for (size_t i = 0; i < c.order.size() + 1; ++i) {
      Key(Input::kKeyTab);
      visited.push_back(FocusedName());
    }
    std::vector<std::string> want(c.order.begin(), c.order.end());
    want.push_back(want.front());  // round again
    EXPECT_EQ(visited, want);
    // Shift+Tab goes back the same way.
    Key(Input::kKeyShiftTab);
    EXPECT_EQ(FocusedName(), c.order.back());
    EXPECT_TRUE(clicks.empty());
    KeyFocus::Clear();
    engine::GameObject::DestroyImmediate(card);
    Step();
  }
}

TEST_F(KeyFocusTest, EnterAndSpacePressTheFocusedButtonOnceAndShowTheFocus) {
  Card({{"first", 0, 200}, {"second", 0, -200}});
  Key(KeyFocus::kEnter);
  EXPECT_TRUE(clicks.empty()) << "nothing has the focus yet";

  Key(Input::kKeyTab);
  engine::Button* first = KeyFocus::Focused();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isFocused());
  engine::GameObject* ring = first->gameObject()->Find("KeyFocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  // The focus shows the hover tint.
  EXPECT_EQ(first->targetGraphic()->tint, first->hoverColor);

  Key(KeyFocus::kEnter);
  Step(5);
  EXPECT_EQ(clicks, std::vector<std::string>{"first"});
  Key(KeyFocus::kSpace);
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "first"}));

  // Moving on takes the ring and the look along.
  Key(Input::kKeyTab);
  EXPECT_EQ(FocusedName(), "second");
  EXPECT_FALSE(first->isFocused());
  EXPECT_EQ(first->gameObject()->Find("KeyFocusRing"), nullptr);
  EXPECT_EQ(first->targetGraphic()->tint, first->normalColor);

  // A button switched off under the focus loses it, and Enter then presses nothing.
  KeyFocus::Focused()->SetInteractable(false);
  Key(KeyFocus::kEnter);
  EXPECT_EQ(KeyFocus::Focused(), nullptr);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(KeyFocusTest, TheFocusGoesWhenAWindowOpensOrCloses) {
  // The main screen's buttons take the focus when no window is open.
  Key(Input::kKeyTab);
  ASSERT_NE(KeyFocus::Focused(), nullptr);
  EXPECT_TRUE(BackKey::Below(KeyFocus::Focused()->gameObject(), win->gameObject()));

  WindowMgr::Instance().OpenWindow("SettingWindow");
  RunFor(1.0);
  ASSERT_TRUE(IsOpen("SettingWindow"));
  EXPECT_EQ(KeyFocus::Focused(), nullptr) << "the new window gets the focus only on the next Tab";
  Key(Input::kKeyTab);
  ASSERT_NE(KeyFocus::Focused(), nullptr);
  const auto* setting = WindowMgr::Instance().GetWindow("SettingWindow")->gameObject();
  EXPECT_TRUE(BackKey::Below(KeyFocus::Focused()->gameObject(), setting));

  Input::KeyDown(BackKey::kKey);
  Step();
  RunFor(1.0);
  ASSERT_FALSE(IsOpen("SettingWindow"));
  EXPECT_EQ(KeyFocus::Focused(), nullptr);
  EXPECT_EQ(setting->Find("KeyFocusRing"), nullptr);
}

TEST_F(KeyFocusTest, EnterOnTheCloseButtonClosesTheWindowThroughItsOwnLogic) {
  WindowMgr::Instance().OpenWindow("SceneWindow");
  RunFor(1.0);
  ASSERT_TRUE(IsOpen("SceneWindow"));
  engine::Button* close = BackKey::Target();
  ASSERT_NE(close, nullptr);
  for (int i = 0; i < 40 && KeyFocus::Focused() != close; ++i) Key(Input::kKeyTab);
  ASSERT_EQ(KeyFocus::Focused(), close);
  Key(KeyFocus::kEnter);
  RunFor(1.0);
  EXPECT_FALSE(IsOpen("SceneWindow"));
  EXPECT_EQ(KeyFocus::Focused(), nullptr);
}

class KeyFocusFieldTest : public KeyFocusTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = KeyFocusTest::Options();
    o.gm = true;
    return o;
  }
  // A key as the platform hands it over: to the key state and to the UI.
  void PlatformKey(int key, const char* text = nullptr) {
    Input::KeyDown(key);
    engine::EventSystem::Get().Key(key);
    if (text) engine::EventSystem::Get().TextInput(text);
    Step();
  }
};

TEST_F(KeyFocusFieldTest, AFocusedTextFieldKeepsTabEnterAndSpace) {
  WindowMgr::Instance().OpenWindow("AdminWindow");
  RunFor(1.0);
  AdminWindow* admin = AdminWindow::Instance();
  ASSERT_TRUE(admin && admin->hasOpen);
  engine::InputField* field = admin->goldInput.Get();
  ASSERT_NE(field, nullptr);

  Key(Input::kKeyTab);
  engine::Button* focused = KeyFocus::Focused();
  ASSERT_NE(focused, nullptr);
  int pressed = 0;
  focused->onClick.AddListener([&pressed] { ++pressed; }, this);

  // A tap on the field gives it the typing.
  auto* rt = field->GetComponent<engine::RectTransform>();
  const engine::Vec2 at = rt->canvas()->CanvasToWindow(rt->WorldRect().center());
  Tap(at.x, at.y);
  ASSERT_TRUE(field->isFocused());

  PlatformKey('1', "1");
  PlatformKey(Input::kKeyTab);
  PlatformKey(KeyFocus::kSpace, " ");
  PlatformKey('2', "2");
  EXPECT_EQ(KeyFocus::Focused(), focused) << "Tab in the field moved the focus";
  EXPECT_EQ(field->text(), "12");  // the field takes digits only
  EXPECT_TRUE(field->isFocused());
  PlatformKey(KeyFocus::kEnter);  // ends the typing, and only that
  EXPECT_FALSE(field->isFocused());
  Step(3);
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(admin->hasOpen);
  focused->onClick.RemoveListeners(this);
}

}  // namespace
