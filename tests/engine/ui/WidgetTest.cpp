/*
 * Checks the interactive widgets: buttons, toggles and text input fields. The tests feed pointer,
 * key and text events through the event system, or call the widgets directly, then compare state,
 * listener calls and the tint or scale that the user would see. Many looks change as soon as the
 * event arrives, while a change made on a canvas group shows up in the look only after a frame,
 * which is why some tests call Step first. Input fields depend on focus as well: a tap gives it,
 * and Enter, a press elsewhere or deactivation takes it away.
 */
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

class ButtonTest : public uitest::UITest {};

TEST_F(ButtonTest, NotInteractableIgnoresTapsAndShowsDisabledTint) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  auto* img = btn->GetComponent<engine::Image>();
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  btn->SetInteractable(false);
  // The tint follows SetInteractable at once, without a frame in between.
  EXPECT_EQ(img->tint, btn->disabledColor);
  Tap({540, 960});
  // Click reports whether it went through, and a call from code is refused just like a tap.
  EXPECT_FALSE(btn->Click());
  EXPECT_EQ(clicks, 0);
  btn->SetInteractable(true);
  EXPECT_EQ(img->tint, btn->normalColor);
  Tap({540, 960});
  EXPECT_TRUE(btn->Click());
  // One click came from the tap and one from the direct call; the earlier attempts added none.
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, CanvasGroupTakesInteractionAwayFromEverythingBelow) {
  auto* panel = GameObject::Create("panel", canvasGo);
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  auto* btn = ButtonBox("btn", panel, {540, 960}, {200, 100});
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  group->interactable = false;
  // The button consults its group when asked, so the answer changes at once although its tint has
  // not yet.
  EXPECT_FALSE(btn->IsInteractable());
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  Step();  // the frame refreshes the look
  EXPECT_EQ(btn->GetComponent<engine::Image>()->tint, btn->disabledColor);
  group->interactable = true;
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressTintAndPressScale) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  auto* img = btn->GetComponent<engine::Image>();
  Down({540, 960});
  EXPECT_EQ(img->tint, btn->pressedColor);
  Up({540, 960});
  EXPECT_EQ(img->tint, btn->normalColor);

  btn->transition = engine::Selectable::Transition::Scale;
  auto* rt = btn->GetComponent<engine::RectTransform>();
  Down({540, 960});
  EXPECT_FLOAT_EQ(rt->visualScale, btn->pressedScale);
  Up({540, 960});
  EXPECT_FLOAT_EQ(rt->visualScale, 1);
}

TEST_F(ButtonTest, AnUnpressedMouseOverAButtonShowsItsHoverStateUntilItLeaves) {
  auto* a = ButtonBox("a", nullptr, {540, 960}, {200, 100});
  // The three buttons cover y 910..1010, 1250..1350 and 550..650, so each hover point below meets
  // just one of them.
  auto* b = ButtonBox("b", nullptr, {540, 1300}, {200, 100});
  auto* off = ButtonBox("off", nullptr, {540, 600}, {200, 100});
  off->SetInteractable(false);
  auto* img = a->GetComponent<engine::Image>();
  // Sends a mouse move with no button held, turning the canvas point into a window point as the
  // fixture's helpers do.
  auto hover = [](Vec2 canvas) { ES().Pointer(6, canvas.x, 1920 - canvas.y); };
  hover({540, 960});
  EXPECT_TRUE(a->isHovered());
  EXPECT_EQ(img->tint, a->hoverColor);
  Down({540, 960});
  EXPECT_EQ(img->tint, a->pressedColor);  // pressed wins over hover
  Up({540, 960});
  // The mouse is still over the button after the release, so the look returns to hover and not to
  // normal.
  EXPECT_EQ(img->tint, a->hoverColor);
  hover({540, 1300});
  EXPECT_FALSE(a->isHovered());
  EXPECT_EQ(img->tint, a->normalColor);
  EXPECT_TRUE(b->isHovered());
  hover({540, 600});  // a switched-off button shows no hover
  EXPECT_FALSE(b->isHovered());
  EXPECT_EQ(off->GetComponent<engine::Image>()->tint, off->disabledColor);
  hover({100, 100});  // nothing under the mouse
  EXPECT_FALSE(off->isHovered());

  b->transition = engine::Selectable::Transition::Scale;
  hover({540, 1300});
  // In scale mode hovering changes the scale straight away, without a frame.
  EXPECT_FLOAT_EQ(b->GetComponent<engine::RectTransform>()->visualScale, b->hoverScale);
}

// Each frame sets a scale button's look from its state and its canvas group, whatever the scale
// was set to in between; the group counts only where the button is hovered, focused or pressed.
TEST_F(ButtonTest, EachFrameScalesAButtonFromItsStateAndItsGroup) {
  auto* panel = GameObject::Create("panel", canvasGo);
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  auto* btn = ButtonBox("btn", panel, {540, 960}, {200, 100});
  btn->transition = engine::Selectable::Transition::Scale;
  auto* rt = btn->GetComponent<engine::RectTransform>();
  // The first three flags are set directly on the button and its group; down is a real press
  // through the event system. want is the scale expected after one frame.
  struct Case {
    bool hovered, focused, groupOn, down;
    float want;
  };
  // With the group off, a hovered or focused button falls back to 1. In the last row all four
  // flags are set and the pressed scale wins over the hover scale.
  const Case cases[] = {
      {false, false, true, false, 1},
      {true, false, true, false, btn->hoverScale},
      {false, true, true, false, btn->hoverScale},
      {true, false, false, false, 1},
      {false, true, false, false, 1},
      {false, false, false, false, 1},
      {false, false, true, true, btn->pressedScale},
      {true, true, true, true, btn->pressedScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hovered << c.focused << c.groupOn << c.down);
    group->interactable = c.groupOn;
    btn->SetHovered(c.hovered);
    btn->SetFocused(c.focused);
    if (c.down) Down({540, 960});
    // If the frame left the scale alone, the rows that expect 1 would read 0.5.
    rt->visualScale = 0.5f;  // set by something else in between
    Step();
    EXPECT_FLOAT_EQ(rt->visualScale, c.want);
    // Releases the press so that the next row does not start with the button held.
    if (c.down) Up({540, 960});
  }
}

TEST_F(ButtonTest, ListenersRunInOrderAndRemovalMidDispatchIsRespected) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  std::vector<int> calls;
  // Declared ahead of the first listener, which captures it by reference; the real id is stored by
  // the AddListener call further down, before the click runs.
  int second = 0;
  btn->onClick.AddListener([&] {
    calls.push_back(1);
    // The second listener is still waiting its turn when it is removed, so it must be skipped. The
    // one added next must not join the dispatch under way either, which leaves a single 1 in
    // calls.
    btn->onClick.RemoveListener(second);
    btn->onClick.AddListener([&] { calls.push_back(9); });
  });
  second = btn->onClick.AddListener([&] { calls.push_back(2); });
  btn->Click();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  // Also drops the listener that was added during the first click; otherwise a 9 would appear.
  btn->onClick.RemoveAllListeners();
  btn->Click();
  EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, ListenersRemovedByOwner) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  int mine = 0, theirs = 0;
  // Only the address matters: it is the key under which the listener is registered and later
  // removed.
  int owner = 0;
  btn->onClick.AddListener([&] { ++mine; }, &owner);
  btn->onClick.AddListener([&] { ++theirs; });
  btn->onClick.RemoveListeners(&owner);
  btn->Click();
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(theirs, 1);
}

TEST_F(ButtonTest, ButtonOnALabelledChildTargetGraphic) {
  // The button has no image of its own and names the child bg as its target graphic, so the
  // disabled tint has to appear on the child.
  auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
    "children": [ { "name": "btn", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 80] },
        { "type": "Button", "interactable": false, "targetGraphic": "bg", "disabledColor": "#80808080" } ],
      "children": [ { "name": "bg", "components": [ { "type": "Image", "color": "#4EEB99" } ] } ] } ] })");
  ASSERT_TRUE(tpl);
  GameObject* root = tpl->Instantiate();
  auto* btn = root->Find("btn")->GetComponent<engine::Button>();
  ASSERT_TRUE(btn);
  EXPECT_FALSE(btn->interactable());
  auto* bg = root->Find("btn/bg")->GetComponent<engine::Image>();
  EXPECT_EQ(btn->targetGraphic(), bg);
  Step();
  // The alpha comes from the last two digits of the disabled colour, 0x80 = 128. The image's own
  // colour stays as the template set it, because the tint is held apart from it.
  EXPECT_FLOAT_EQ(bg->tint.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(bg->color.g, 0xEB / 255.0f);
}

class ToggleTest : public uitest::UITest {};

TEST_F(ToggleTest, TapFlipsAndNotifies) {
  auto* go = Box("toggle", nullptr, {540, 960}, {100, 100})->gameObject();
  auto* mark = Box("mark", go, {540, 960}, {60, 60});
  auto* t = go->AddComponent<engine::Toggle>();
  // The mark is hidden through a tint alpha of 0 while its object stays active. It covers the
  // centre of the toggle, so the taps below land on the mark and reach the toggle as its parent.
  t->SetGraphic(mark);
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_FLOAT_EQ(mark->tint.a, 0);
  Tap({540, 960});
  EXPECT_TRUE(t->isOn());
  EXPECT_FLOAT_EQ(mark->tint.a, 1);
  Tap({540, 960});
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  // Turns the toggle on silently, so the SetIsOn call after it finds nothing to change and seen
  // keeps its two entries.
  t->SetIsOnWithoutNotify(true);
  t->SetIsOn(true);  // no change, no call
  EXPECT_EQ(seen.size(), 2u);
  t->SetInteractable(false);
  Tap({540, 960});
  EXPECT_TRUE(t->isOn());
}

TEST_F(ToggleTest, TemplateFields) {
  auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
    "children": [ { "name": "toggle", "components": [ { "type": "Toggle", "isOn": true, "graphic": "Checkmark" } ],
      "children": [ { "name": "Checkmark", "components": [ { "type": "Image" } ] } ] } ] })");
  GameObject* root = tpl->Instantiate();
  auto* t = root->Find("toggle")->GetComponent<engine::Toggle>();
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isOn());
  // A toggle that starts on shows its mark right after instantiation, with no frame run and no
  // change event.
  EXPECT_FLOAT_EQ(root->Find("toggle/Checkmark")->GetComponent<engine::Image>()->tint.a, 1);
}

// Builds a field limited to five characters, with a text label and a placeholder, plus a second
// box to press outside it. The listeners collect the reported values in changes and ends, so tests
// can check the number and order of calls as well as the text.
class InputFieldTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "field", "position": [0, 200, 0], "components": [
            { "type": "RectTransform", "sizeDelta": [600, 100] }, { "type": "Image" },
            { "type": "InputField", "characterLimit": 5 } ],
          "children": [ { "name": "Text", "components": [ { "type": "Text" } ] },
                        { "name": "Placeholder", "components": [ { "type": "Text", "text": "e-mail" } ] } ] },
        { "name": "elsewhere", "position": [0, -400, 0], "components": [
            { "type": "RectTransform", "sizeDelta": [600, 100] }, { "type": "Image" } ] } ] })");
    ASSERT_TRUE(tpl);
    root = tpl->Instantiate();
    field = root->Find("field")->GetComponent<engine::InputField>();
    ASSERT_TRUE(field);
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
  }
  std::string Shown() const { return root->Find("field/Text")->GetComponent<engine::Text>()->text; }
  bool PlaceholderShown() const { return root->Find("field/Placeholder")->activeSelf(); }

  GameObject* root = nullptr;
  engine::InputField* field = nullptr;
  std::vector<std::string> changes, ends;
  // The canvas centre (540, 960) plus the template offsets: 960 + 200 = 1160 for the field and 960
  // - 400 = 560 for the other box.
  static constexpr Vec2 kField{540, 1160};
  static constexpr Vec2 kElsewhere{540, 560};
};

TEST_F(InputFieldTest, TypingNeedsFocus) {
  // Text sent without focus is dropped, not kept for later: after the tap the field starts out
  // empty.
  ES().TextInput("abc");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(PlaceholderShown());
  Tap(kField);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(ES().selectedObject(), field->gameObject());
  ES().TextInput("ab");
  ES().TextInput("c");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(Shown(), "abc");
  EXPECT_FALSE(PlaceholderShown());
  // One call for each TextInput, carrying the whole text so far and not just the added part.
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  Tap(kField);
  ES().TextInput("h\xC3\xA9llo!!");  // "héllo!!": 7 characters, 8 bytes
  EXPECT_EQ(field->text(), "h\xC3\xA9llo");
  // The field already holds five characters, so nothing is added and no change is reported.
  ES().TextInput("x");
  EXPECT_EQ(changes.size(), 1u);
  // Four presses remove o, l, l and é in turn, leaving the h.
  ES().Key(engine::EventSystem::kKeyBackspace);
  ES().Key(engine::EventSystem::kKeyBackspace);
  ES().Key(engine::EventSystem::kKeyBackspace);
  ES().Key(engine::EventSystem::kKeyBackspace);
  EXPECT_EQ(field->text(), "h");  // the two-byte é went as one character
  // The limit holds for text set from code as well as for typed text.
  field->SetText("0123456789");
  EXPECT_EQ(field->text(), "01234");
}

TEST_F(InputFieldTest, EnterEndsTheEdit) {
  Tap(kField);
  ES().TextInput("42");
  ES().Key(engine::EventSystem::kKeyEnter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"42"}));
  // The edit is over, so this text goes nowhere.
  ES().TextInput("7");
  EXPECT_EQ(field->text(), "42");
  EXPECT_EQ(ES().selectedObject(), nullptr);
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
  Tap(kField);
  ES().TextInput("a");
  // The press alone ends the edit; the release is not needed.
  Down(kElsewhere);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"a"}));
  Up(kElsewhere);
  Tap(kField);
  Down(kField);  // pressing the focused field again keeps the focus
  EXPECT_TRUE(field->isFocused());
  // Still the one entry from the first edit: pressing the focused field again does not end and
  // restart it.
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, NumberContentKeepsOnlyANumber) {
  // Zero lifts the template's limit of five, leaving the content type as the only filter.
  field->characterLimit = 0;
  field->contentType = engine::InputField::ContentType::IntegerNumber;
  Tap(kField);
  // The leading minus stays, the letter, the point, the second minus and the newline are dropped,
  // and the digits remain: -1234.
  ES().TextInput("-1a2.3-\n4");
  EXPECT_EQ(field->text(), "-1234");
  field->contentType = engine::InputField::ContentType::DecimalNumber;
  // Clears the old number first, as typed text is added to what is there. The field keeps its
  // focus throughout.
  field->SetText("");
  // The first point is kept and the second dropped, so 3.1.4 becomes 3.14.
  ES().TextInput("3.1.4");
  EXPECT_EQ(field->text(), "3.14");
}

TEST_F(InputFieldTest, NotInteractableOrHiddenFieldTakesNoFocus) {
  field->SetInteractable(false);
  Tap(kField);
  EXPECT_FALSE(field->isFocused());
  field->SetInteractable(true);
  Tap(kField);
  ASSERT_TRUE(field->isFocused());
  field->gameObject()->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  // Hiding the field counts as the end of an edit. The tap on the disabled field began none, so
  // there is just this one call.
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, SetTextFromCodeNotifiesOnChangeOnly) {
  field->SetText("ab");
  field->SetText("ab");
  // Skips the listener but still updates the label, as Shown confirms.
  field->SetTextWithoutNotify("cd");
  EXPECT_EQ(changes, (std::vector<std::string>{"ab"}));
  EXPECT_EQ(Shown(), "cd");
  field->SetText("");
  // Emptying the text brings the placeholder back even though the field was never focused.
  EXPECT_TRUE(PlaceholderShown());
}

}  // namespace
