#pragma once
// The persistent start-up component: prepares the framework, loads the tables, initialises the
// managers in their fixed order, enters the current city and switches to the main state. It also
// forwards going to the background, returning and quitting to the income bookkeeping.
#include "engine/Routine.h"
#include "framework/Singleton.h"

class Launch : public SingletonMonoBehavior<Launch> {
  ZR_COMPONENT(Launch)
 public:
  bool init = false;
  bool useGM = false;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Set by the program before the scene loads (the administrator window's switch).
  static inline bool gmFromCommandLine = false;

 private:
  engine::Routine StartUp();
  void InitLogic();
};
