#pragma once
// The description every window template carries on its root: layer, animations, exclusivity
// group, mask and close-on-empty. The values come from the template, never from code.
//
// Template fields: "windowType" ("Normal", "Modal", "Tips", "System" or 0..3), "animType" and
// "closeAnimType" ("None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom" or 0..5),
// "animTime" (0.3), "closeOnEmpty", "mask", "defaultPos" and "openPos" ([x, y, z]), "group" (0).
// The SDK layer's twin has no "closeAnimType": its windows close with their opening animation.
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };
enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };
std::string_view EnumName(WindowType t);
std::string_view EnumName(OpenAnimType t);

// The fields both twins share.
class WindowInfoBase : public engine::Component {
 public:
  WindowType windowType = WindowType::Normal;
  OpenAnimType animType = OpenAnimType::None;
  float animTime = 0.3f;
  bool closeOnEmpty = false;
  bool mask = false;
  engine::Vec3 defaultPos{0, 0, 0};
  engine::Vec3 openPos{0, 0, 0};
  int group = 0;

  void Deserialize(const nlohmann::json& fields) override;
  // The animation a closing window plays.
  virtual OpenAnimType CloseAnim() const = 0;
};

class WindowInfo : public WindowInfoBase {
  ZR_COMPONENT(WindowInfo)
 public:
  OpenAnimType closeAnimType = OpenAnimType::None;
  void Deserialize(const nlohmann::json& fields) override;
  OpenAnimType CloseAnim() const override { return closeAnimType; }
};

namespace Vuxa {
using ::OpenAnimType;
using ::WindowType;

class WindowInfo : public ::WindowInfoBase {
 public:
  static constexpr const char* kTypeName = "Vuxa.WindowInfo";
  const char* TypeName() const override { return kTypeName; }
  OpenAnimType CloseAnim() const override { return animType; }
};
}  // namespace Vuxa
