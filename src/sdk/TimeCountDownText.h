#pragma once
// A text that counts down on game time. While `timeDown` is above 0, every frame takes the frame
// time off (not below 0) and writes the time left: with `needFormat`, `format` filled with the
// whole minutes and whole seconds ("{0}:{1}" shows 1:5 for 65 s, no leading zeros), otherwise the
// seconds rounded up. When it reaches 0, `cb` runs once.
//
// Template fields: "timeDown" (seconds), "needFormat" (true), "format" ("{0}:{1}"). Without a text
// set from code it writes the Text on its own object.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace Vuxa {

class TimeCountDownText : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Vuxa.TimeCountDownText";
  const char* TypeName() const override { return kTypeName; }

  engine::Weak<engine::Text> text;
  float timeDown = 0;
  std::function<void()> cb;
  bool needFormat = true;
  std::string format = "{0}:{1}";

  void Deserialize(const nlohmann::json& fields) override;
  void Update() override;

  void SetTimer(float time, std::function<void()> callback);
  // Ends the countdown now and runs `cb`.
  void Finish();
  // What the text shows for `seconds` left under the current settings.
  std::string TimeText(float seconds) const;

 private:
  engine::Text* Target();
  bool lookedUp_ = false;
};

}  // namespace Vuxa
