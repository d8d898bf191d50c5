/*
 * Adds an on/off state to Selectable and shows it through the tint alpha of a graphic found by
 * path or set by code. Clicks flip the state through SetIsOn, which notifies listeners only on a
 * real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Toggle)

void Toggle::Deserialize(const nlohmann::json& f) {
  Selectable::Deserialize(f);
  uijson::ReadBool(f, "isOn", isOn_);
  uijson::ReadString(f, "graphic", graphicPath_);
}

void Toggle::Awake() { ShowGraphic(); }

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // The graphic is updated first, so listeners already see the new state.
  ShowGraphic();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

Graphic* Toggle::graphic() const {
  if (!graphicResolved_ && gameObject()) {
    graphicResolved_ = true;
    GameObject* holder = graphicPath_.empty() ? nullptr : gameObject()->Find(graphicPath_);
    graphic_.Reset(holder ? holder->GetComponent<Graphic>() : nullptr);
  }
  return graphic_.Get();
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_.Reset(g);
  graphicPath_.clear();
  graphicResolved_ = true;
  ShowGraphic();
}

void Toggle::OnClick(PointerEventData& /*data*/) { SetIsOn(!isOn_); }

void Toggle::ShowGraphic() const {
  // Only alpha changes, so the tint's colour is kept.
  if (Graphic* g = graphic()) g->tint.a = isOn_ ? 1.0f : 0.0f;
}

}  // namespace engine
