#include "framework/Launch.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/CoDelegator.h"
#include "framework/GameStateMgr.h"

ZR_REGISTER_COMPONENT(Launch)

void Launch::Deserialize(const nlohmann::json& fields) { useGM = fields.value("useGM", false); }

void Launch::Awake() {
  engine::log::Info(" Launch Awake Begin......");
  _Instance.Reset(this);
  if (gmFromCommandLine) useGM = true;
  if (!gameObject()->GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void Launch::Start() { CoDelegator::Coroutine(StartUp(), "StartUp"); }

engine::Routine Launch::StartUp() {
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  co_await engine::NextFrame{};
  InitLogic();
}

void Launch::InitLogic() {
  GameStateMgr::Instance().SwitchState(GameState::Main);
  init = true;
}

void Launch::OnApplicationPause(bool /*paused*/) {
  if (!init) return;
}

void Launch::OnApplicationQuit() {}
