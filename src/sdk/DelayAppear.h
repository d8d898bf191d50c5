#pragma once
// Shows an object a while after it starts: on its first frame it hides `appearObject` and waits
// `delayTime` seconds of game time, then shows it (and keeps it shown). Reset() hides the object
// and starts the wait again.
//
// Template fields: "appearObject" (path of the object under this one), "delayTime" (seconds).
#include <string>

#include "engine/Object.h"

namespace Vuxa {

class DelayAppear : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Vuxa.DelayAppear";
  const char* TypeName() const override { return kTypeName; }

  engine::Weak<engine::GameObject> appearObject;
  float delayTime = 0;
  float delayCount = 0;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void Reset();

 private:
  std::string appearPath_;
};

}  // namespace Vuxa
