// The templates of the game's windows: each loads into its window class, carries every control its
// code (or, for the windows whose logic comes later, its design) names, and keeps text readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/WindowMgr.h"
#include "support/GameFixture.h"

namespace {

// Checks window templates against one table of window names and the controls expected in them. The
// tests fetch a window by name from WindowMgr without opening it, look up a control by its path
// from the window's own object, and let Has decide whether the object found carries the component
// asked for. The same table drives the check on font size and dimming, so a window added to it is
// covered by both loops. The sign-in calendar gets a test of its own because its day cells are
// reached by position, not by a path in the table.
struct Control {
  const char* path;
  // A plain enum inside the struct, so its values are written C::Button and the like in the table;
  // they are tags, apart from the engine classes of the same names.
  enum Kind { Object, Button, Text, Image, Input } kind;
};

struct WindowCase {
  const char* name;
  // May be empty: the window must then still load under its name, but no control is looked up.
  std::vector<Control> controls;
};

// The table is built on the first call and shared afterwards, so the reference stays valid for the
// whole run.
const std::vector<WindowCase>& Windows() {
  using C = Control;
  static const std::vector<WindowCase> kWindows = {
      {"SettingWindow",
       {{"setting/bt_close", C::Button},
        {"setting/plane/prefab", C::Object},
        {"setting/plane/prefab/imgIcon", C::Image},
        {"setting/plane/prefab/txtTitle", C::Text},
        {"setting/plane/prefab/button", C::Button},
        {"setting/plane/prefab/button/toggle", C::Image}}},
      {"TipWindow",
       {{"tip/txtTitle", C::Text},
        {"tip/txtCoin", C::Text},
        {"tip/txtDesc", C::Text},
        {"tip/imgIcon", C::Image},
        {"tip/btnOK", C::Button}}},
      {"RatingWindow", {{"tip/txtDesc", C::Text}, {"tip/btnYes", C::Button}, {"tip/btnClose", C::Button}}},
      {"AdminWindow",
       {{"scroll/plane/txtScene", C::Text},
        {"btnClose", C::Button},
        {"scroll/plane/level/InputField", C::Input},
        {"scroll/plane/gold/InputField", C::Input},
        {"scroll/plane/color/grass", C::Object},
        {"scroll/plane", C::Object}}},
      {"SceneWindow",
       {{"cities/bt_close", C::Button}, {"cities/plane/sr/list", C::Object}, {"cities/plane/sr/list/scene", C::Image}}},
      {"StationWindow",
       {{"station/bt_close", C::Button},
        {"station/plane/sr/list", C::Object},
        {"station/plane/sr/list/prefab", C::Image}}},
      {"FacilityWindow",
       {{"facilities/bt_close", C::Button},
        {"facilities/plane/sr/list", C::Object},
        {"facilities/plane/sr/list/prefab", C::Image},
        {"facilities/plane/sr/list/prefab/txtAdd", C::Text}}},
      {"OrnamentWindow",
       {{"ornaments/bt_close", C::Button},
        {"ornaments/plane/sr/list", C::Object},
        {"ornaments/plane/sr/list/prefab", C::Image},
        {"ornaments/plane/sr/list/prefab/txtAdd", C::Text}}},
      {"UpgradeWindow",
       {{"offlineearnings/btnClose", C::Button},
        {"offlineearnings/bt_collect", C::Button},
        {"offlineearnings/txtCoin", C::Text},
        {"offlineearnings/txtTitle", C::Text},
        {"offlineearnings/imgIcon", C::Image},
        {"offlineearnings/txtCash", C::Object},
        {"offlineearnings/bt_collect/imgTip", C::Object}}},
      {"OffLineWindow",
       {{"offlineearnings/btnClose", C::Button},
        {"offlineearnings/bt_collect", C::Button},
        {"offlineearnings/txtCoin", C::Text},
        {"offlineearnings/txtTitle", C::Text},
        {"offlineearnings/imgIcon", C::Image},
        {"offlineearnings/bt_collect/imgTip_2", C::Object}}},
      {"BattleWindow", {}},
      {"GameOverWindow", {}},
      {"PauseWindow", {}},
      {"SignInWindow",
       {{"imgBg/btnClose", C::Button},
        {"imgBg/btnSignin", C::Button},
        {"Finger", C::Object},
        {"imgBg/Grid", C::Object},
        {"imgBg/btnSigninDay7/imgDone", C::Object},
        {"imgBg/btnSigninDay7/txtCoin", C::Text},
        {"imgBg/btnSigninDayN/imgDone", C::Object},
        {"imgBg/btnSigninDayN/txtCoin", C::Text},
        {"imgBg/btnSigninDayN/txtDay", C::Text}}},
      {"RandomCashWindow",
       {{"cashReward/txtCash", C::Text}, {"cashReward/btnCollect", C::Button}, {"cashReward/btnClose", C::Button}}},
      {"BankWindow",
       {{"bankReward/txtBank", C::Text},
        {"bankReward/imgIcon", C::Image},
        {"bankReward/btnCollect/imgPlay", C::Image},
        {"bankReward/btnCollect", C::Button},
        {"bankReward/btnClose", C::Button}}},
      {"CashWindow",
       {{"imgBg/#btnGet", C::Button},
        {"imgBg/#btnClose", C::Button},
        {"imgBg/#imgRotateBg/#itemTempl/txtAmount", C::Text}}},
  };
  return kWindows;
}

// Expects an object that was really found: go is used without a null check, which is why the
// caller asserts on the result of Find first.
bool Has(engine::GameObject* go, Control::Kind kind) {
  switch (kind) {
    // Finding the path was already the whole test for this kind, as for a container or a badge
    // that is merely switched on and off.
    case Control::Object: return true;
    case Control::Button: return go->GetComponent<engine::Button>() != nullptr;
    case Control::Text: return go->GetComponent<engine::Text>() != nullptr;
    case Control::Image: return go->GetComponent<engine::Image>() != nullptr;
    case Control::Input: return go->GetComponent<engine::InputField>() != nullptr;
  }
  // Reached only by a value outside the enum. With no default case above, a compiler that warns
  // about unhandled values can point out a new kind.
  return false;
}

class GameWindowTemplatesTest : public zrtest::GameTest {};

TEST_F(GameWindowTemplatesTest, EveryWindowLoadsWithTheControlsItNames) {
  // Set up before the first window is fetched, so messages logged while the templates load are
  // caught too.
  engine::LogCapture cap;
  for (const WindowCase& w : Windows()) {
    SCOPED_TRACE(w.name);
    auto* window = WindowMgr::Instance().GetWindow(w.name);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->WindowName(), w.name);
    for (const Control& c : w.controls) {
      engine::GameObject* go = window->gameObject()->Find(c.path);
      // A missing control ends the whole test here, so later windows go unchecked in that run; a
      // control of the wrong kind is reported and the loop goes on.
      ASSERT_NE(go, nullptr) << c.path;
      EXPECT_TRUE(Has(go, c.kind)) << c.path;
    }
  }
  // Looked at once after the loop, so a hit does not tell which window logged it.
  EXPECT_FALSE(cap.Contains("Failed UIPrb_Local"));
  EXPECT_FALSE(cap.Contains("unknown"));
  EXPECT_FALSE(cap.Contains("not registered"));
}

TEST_F(GameWindowTemplatesTest, TheSignInCalendarHasSixDayCellsInItsGrid) {
  auto* window = WindowMgr::Instance().GetWindow("SignInWindow");
  ASSERT_NE(window, nullptr);
  engine::GameObject* grid = window->gameObject()->Find("imgBg/Grid");
  ASSERT_NE(grid, nullptr);
  // Guards the indexing below, which would run past the children otherwise. More than six children
  // are accepted, but the first six must be day cells; the seventh day has its own entry,
  // btnSigninDay7, in the table.
  ASSERT_GE(grid->children().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NE(grid->children()[i]->Find("imgDone"), nullptr) << i;
    EXPECT_NE(grid->children()[i]->Find("txtCoin"), nullptr) << i;
  }
}

TEST_F(GameWindowTemplatesTest, NoTextIsSmallerThanTwentyFourAndEveryModalWindowDims) {
  for (const WindowCase& w : Windows()) {
    SCOPED_TRACE(w.name);
    auto* window = WindowMgr::Instance().GetWindow(w.name);
    ASSERT_NE(window, nullptr);
    std::vector<engine::Text*> texts;
    window->gameObject()->GetComponentsInChildren(texts, true);
    // The limit is inclusive: 24 passes and 23 fails, and the name of the text's object is
    // printed. A window without texts passes.
    for (engine::Text* t : texts) EXPECT_GE(t->fontSize, 24) << t->gameObject()->name;
    // Windows of type Normal are left out here, whether they have a mask or not.
    if (window->windowInfo()->windowType != WindowType::Normal) {
      EXPECT_TRUE(window->windowInfo()->mask);
    }
  }
}

}  // namespace
