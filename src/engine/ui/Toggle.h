#pragma once
// An on/off switch: a click flips isOn and calls onValueChanged(isOn). The graphic (the check mark)
// is shown while on, through its tint's alpha.
// Template fields: those of Selectable, "isOn" (false), "graphic" (child path).
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable {
  ZR_COMPONENT(Toggle)
 public:
  UIEvent<bool> onValueChanged;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;

  bool isOn() const { return isOn_; }
  // Calls onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  Graphic* graphic() const;
  void SetGraphic(Graphic* g);

 protected:
  void OnClick(PointerEventData& data) override;

 private:
  void ShowGraphic() const;
  bool isOn_ = false;
  std::string graphicPath_;
  mutable bool graphicResolved_ = false;
  mutable Weak<Graphic> graphic_;
};

}  // namespace engine
