/*
 * Connects one stored on/off value to a switch row. The type picks the storage key, the title and
 * the icon. Refresh copies the stored value into open and paints it; OnClick stores the opposite
 * of open and refreshes again, so the picture follows the storage and not the click. The
 * constructor paints nothing, so a new row needs a Refresh.
 */
#include "ui/SettingButton.h"

#include "engine/Tween.h"
#include "framework/EngineExt.h"
#include "framework/LocalSave.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "ui/WindowKit.h"

SettingButton::SettingButton(engine::GameObject* row, SettingType type) : go(row), type(type) {
  imgIcon.Reset(EngineExt::NeedChildControl<engine::Image>(row, "imgIcon", "SettingButton", "Image"));
  txtTitle.Reset(EngineExt::NeedChildControl<engine::Text>(row, "txtTitle", "SettingButton", "Text"));
  button.Reset(EngineExt::NeedChildControl<engine::Button>(row, "button", "SettingButton", "Button"));
  imgToggle.Reset(EngineExt::NeedChildControl<engine::Image>(row, "button/toggle", "SettingButton", "Image"));
  WindowKit::Hook(button.Get(), this, [this] { OnClick(); });
  if (row) row->SetActive(true);
}

// The click handler captures this, so it has to be unhooked before the object goes.
SettingButton::~SettingButton() { WindowKit::Unhook(button.Get(), this); }

const char* SettingButton::Key() const {
  return type == SettingType::Sound ? SettingsMgr::MUSIC_KEY : SettingsMgr::VIRBATE_KEY;
}

// A setting that was never saved counts as on.
bool SettingButton::Saved() const { return LocalSave::GetBool(Key(), true); }

void SettingButton::Refresh() {
  open = Saved();
  ToolMgr::SetSprite(imgIcon.Get(), type == SettingType::Sound ? "sound" : "vibration");
  Util::SetText(txtTitle.Get(), std::string(EnumName(type)));
  if (engine::Button* b = button.Get())
    if (auto* img = b->GetComponent<engine::Image>()) img->color = ToolMgr::HtmlToColor(open ? kOnColor : kOffColor);
  if (engine::Image* knob = imgToggle.Get()) {
    engine::Transform& t = knob->transform();
    // Stops a slide still running from an earlier refresh, which would pull the knob elsewhere.
    // Just x changes: 30 for on and -30 for off with the default offset.
    engine::Tweens::Kill(knob->gameObject());
    engine::Vec3 to = t.localPosition;
    to.x = open ? openOffset : -openOffset;
    // Real time: the switch answers also while the game clock stands still.
    engine::DOLocalMove(t, to, kKnobTime).SetUpdate(true);
  }
}

void SettingButton::OnClick() {
  WindowKit::PlayClick();
  LocalSave::SetBool(Key(), !open);
  Refresh();
}
