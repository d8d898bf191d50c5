#pragma once
// The UI root: four layer canvases that windows are placed under by their WindowType.
//
// Template fields: "normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas" — paths of the layer
// objects relative to the root's own object (default "NormalCanvas", "ModalCanvas", "TipCanvas",
// "SystemCanvas"). The first root to wake becomes Instance and is kept across scene loads; a later
// one logs " UIRoot2D Already Awaked !!! " and removes its own object.
#include <array>
#include <string>

#include "engine/Object.h"
#include "framework/WindowInfo.h"

template <class Self>
class BasicUIRootTwoD : public engine::Component {
 public:
  static Self* Instance() { return instance_.Get(); }

  engine::Weak<engine::GameObject> normalCanvas;
  engine::Weak<engine::GameObject> modalCanvas;
  engine::Weak<engine::GameObject> tipCanvas;
  engine::Weak<engine::GameObject> systemCanvas;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // The layer object of a window type, or nothing (a value outside 0..3, or a layer not found).
  engine::GameObject* Layer(WindowType type) const;
  // Re-parents `window` (keeping its local coordinates) under the canvas of `type`; a value outside
  // 0..3 leaves it where it is.
  void SortWindow(engine::Transform& window, WindowType type);

 private:
  static inline engine::Weak<Self> instance_;
  std::array<std::string, 4> paths_{"NormalCanvas", "ModalCanvas", "TipCanvas", "SystemCanvas"};
};

class UIRootTwoD : public BasicUIRootTwoD<UIRootTwoD> {
  ZR_COMPONENT(UIRootTwoD)
};

namespace Vuxa {
class UIRootTwoD : public ::BasicUIRootTwoD<Vuxa::UIRootTwoD> {
 public:
  static constexpr const char* kTypeName = "Vuxa.UIRootTwoD";
  const char* TypeName() const override { return kTypeName; }
};
}  // namespace Vuxa
