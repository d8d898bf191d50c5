/*
 * Lets a developer change level, gold and unlocked cities, start the speed offer or wipe the save
 * from one panel. InitCtrl finds the controls and gathers the template's AdminButton components,
 * and InitMsg hooks their clicks, so InitCtrl has to run first. A click reaches Run, which picks
 * the operation by the component's action name. The operations act on the game's managers
 * directly; the window itself keeps only its controls, the scene number and the plane's starting
 * height.
 */
#include "ui/AdminWindow.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ads/AdRewardMgr.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/BigNumber.h"
#include "framework/EngineExt.h"
#include "framework/LocalSave.h"
#include "framework/Util.h"
#include "framework/WindowMgr.h"
#include "ui/AdminButton.h"
#include "ui/TipWindow.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(AdminWindow)

namespace {

// A whole number typed into a field (blanks around it allowed); nothing for anything else.
std::optional<int64_t> WholeNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // from_chars stops at the first character that does not fit, so the end check rejects "12a",
  // while " 42 " gives 42. A leading minus is accepted, a leading plus is not, and a number too
  // large for 64 bits comes back as an error.
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

void AdminWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  txtScene.Reset(EngineExt::NeedChildControl<engine::Text>(root, "scroll/plane/txtScene", "AdminWindow", "Text"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "btnClose", "AdminWindow", "Button"));
  levelInput.Reset(EngineExt::NeedChildControl<engine::InputField>(root, "scroll/plane/level/InputField", "AdminWindow",
                                                                   "InputField"));
  goldInput.Reset(EngineExt::NeedChildControl<engine::InputField>(root, "scroll/plane/gold/InputField", "AdminWindow",
                                                                  "InputField"));
  colorPrefab.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "scroll/plane/color/grass", "AdminWindow"));
  plane.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "scroll/plane", "AdminWindow"));
  if (engine::GameObject* p = plane.Get()) {
    // Reading the anchored position settles the template placement into the local position first.
    if (auto* rt = p->GetComponent<engine::RectTransform>()) rt->anchoredPosition();
    // The height as built; OnPreOpen puts the plane back here, so a plane moved during the last
    // visit starts from its original place.
    planePosY = p->transform().localPosition.y;
  }
  WindowKit::SetActive(colorPrefab.Get(), false);
  std::vector<AdminButton*> found;
  root->GetComponentsInChildren(found, true);
  for (AdminButton* b : found) bindings_.emplace_back(b);
}

void AdminWindow::OnPreOpen() {
  // Read again at each opening, since the city may have changed in the meantime.
  sceneID = SceneMgr::Instance().CurSceneID();
  Util::SetText(txtScene.Get(), "Scene_" + std::to_string(sceneID));
  if (engine::GameObject* p = plane.Get()) EngineExt::SetPosY(&p->transform(), planePosY);
}

void AdminWindow::InitMsg() {
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
  for (auto& w : bindings_) {
    AdminButton* binding = w.Get();
    if (!binding) continue;
    // The handler holds a weak reference because the button may be destroyed while the handler
    // still exists.
    engine::Weak<AdminButton> weak(binding);
    WindowKit::Hook(binding->GetComponent<engine::Button>(), this, [this, weak] {
      if (AdminButton* b = weak.Get()) Run(*b);
    });
  }
}

// Undoes InitMsg hook by hook, with this window as the owner both times.
void AdminWindow::ClearMsg() {
  WindowKit::Unhook(btnClose.Get(), this);
  for (auto& w : bindings_)
    if (AdminButton* b = w.Get()) WindowKit::Unhook(b->GetComponent<engine::Button>(), this);
}

void AdminWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
}

// The amount comes from the template, and AddLevel drops its fraction: 2.7 adds 2 levels. An
// action that matches nothing only plays the click.
void AdminWindow::Run(const AdminButton& binding) {
  WindowKit::PlayClick();
  const std::string& a = binding.action;
  if (a == "AddLevel")
    AddLevel(static_cast<int>(binding.value));
  else if (a == "AddGold")
    AddGold(binding.value);
  else if (a == "SetLevel")
    SetLevel();
  else if (a == "SetGold")
    SetGold();
  else if (a == "AllScene")
    AllScene();
  else if (a == "SpeedReward")
    SpeedReward();
  else if (a == "ClearAll")
    ClearAll();
}

void AdminWindow::AddLevel(int value) {
  GradeMgr& grades = GradeMgr::Instance();
  // Added in 64 bits so the sum cannot overflow before it is clamped: grade 3 with -5 gives -2 and
  // ends as 1, and a sum above INT32_MAX ends as INT32_MAX.
  const int64_t level = static_cast<int64_t>(grades.CurGrade()) + value;
  grades.CurGrade(static_cast<int>(level < 1 ? 1 : level > INT32_MAX ? INT32_MAX : level));
}

void AdminWindow::AddGold(double value) {
  // Written as a negation so that NaN is refused too. A template button without a "value" keeps 0
  // and adds nothing.
  if (!(value > 0)) return;
  CurrencyMgr::Instance().AddGold(BigNumber(value));
}

void AdminWindow::SetLevel() {
  engine::InputField* field = levelInput.Get();
  // An empty field is ignored without a warning.
  if (!field || field->text().empty()) return;
  std::optional<int64_t> level = WholeNumber(field->text());
  // The upper bound makes the later cast to int lossless.
  if (!level || *level < 1 || *level > INT32_MAX) {
    engine::log::Warn("AdminWindow: level '" + field->text() + "' is not a whole number of at least 1");
    return;
  }
  GradeMgr::Instance().CurGrade(static_cast<int>(*level));
  // Reached only when the level was applied, so the emptied field tells the user it was accepted.
  field->SetText("");
}

void AdminWindow::SetGold() {
  engine::InputField* field = goldInput.Get();
  if (!field || field->text().empty()) return;
  std::optional<int64_t> gold = WholeNumber(field->text());
  // Unlike a level, zero is allowed here.
  if (!gold || *gold < 0) {
    engine::log::Warn("AdminWindow: gold '" + field->text() + "' is not a whole number");
    return;
  }
  // Whole numbers up to 2^53 convert exactly; larger ones may be rounded.
  CurrencyMgr::Instance().SetGold(static_cast<double>(*gold));
  field->SetText("");
}

void AdminWindow::AllScene() {
  // Sets the flag on each city in the list, including those already unlocked.
  for (auto& info : SceneMgr::Instance().infoList) info->IsUnlock(true);
}

void AdminWindow::SpeedReward() { AdRewardMgr::Instance().ShowAD(AdRewardType::Speed); }

// The managers hold the cleared values and would write them back within seconds, so the store
// keeps the rest of this session in memory and the game ends once the player has read the tip:
// the next start is a fresh game.
void AdminWindow::ClearAll() {
  LocalSave::ClearForFreshStart();
  CloseWindow();
  if (TipWindow* tip = TipWindow::Instance()) {
    // The tip gets its content before it is opened.
    tip->RefreshDate(TipType::DataCleared, "icn_setting");
    WindowMgr::Instance().OpenWindow<TipWindow>();
  }
}
