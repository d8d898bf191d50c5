/*
 * Builds the switch rows once by cloning a template and repaints them from storage before the
 * window opens. InitMsg and ClearMsg hook and unhook just the close button, as each row handles
 * its own click.
 */
#include "ui/SettingWindow.h"

#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(SettingWindow)

namespace {
// The rows are created in this order; a type listed here gets a row.
constexpr SettingType kSettingTypes[] = {SettingType::Vibrate, SettingType::Sound};
}

void SettingWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  prefab.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "setting/plane/prefab", "SettingWindow"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "setting/bt_close", "SettingWindow", "Button"));
  engine::GameObject* row = prefab.Get();
  if (!row) return;
  // The template itself stays hidden; the SettingButton constructor switches each copy on.
  row->SetActive(false);
  for (SettingType type : kSettingTypes) {
    engine::GameObject* copy = engine::GameObject::Instantiate(row, row->parent());
    if (!copy) continue;
    copy->name = std::string(EnumName(type));
    buttonList.push_back(std::make_unique<SettingButton>(copy, type));
  }
}

void SettingWindow::OnPreOpen() {
  for (auto& b : buttonList) b->Refresh();
}

void SettingWindow::InitMsg() {
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void SettingWindow::ClearMsg() { WindowKit::Unhook(btnClose.Get(), this); }

void SettingWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
  WindowKit::TriggerAd("closeWindow");
}

// Returns null if no row exists for the type, as when the template was not found. The row still
// belongs to buttonList.
SettingButton* SettingWindow::GetButton(SettingType type) const {
  for (auto& b : buttonList)
    if (b->type == type) return b.get();
  return nullptr;
}
