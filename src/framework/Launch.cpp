#include "framework/Launch.h"

#include <nlohmann/json.hpp>

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/ScoreMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/CoDelegator.h"
#include "framework/GameStateMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"

ZR_REGISTER_COMPONENT(Launch)

void Launch::Deserialize(const nlohmann::json& fields) {
  auto it = fields.find("useGM");
  useGM = it != fields.end() && it->is_boolean() && it->get<bool>();
}

void Launch::Awake() {
  engine::log::Info(" Launch Awake Begin......");
  _Instance.Reset(this);
  if (gmFromCommandLine) useGM = true;
  if (!gameObject()->GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void Launch::Start() { CoDelegator::Coroutine(StartUp(), "StartUp"); }

engine::Routine Launch::StartUp() {
  RefDataMgr::Instance().InitBasic();
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  co_await CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
  InitLogic();
}

void Launch::InitLogic() {
  GradeMgr::Instance().Init();
  CurrencyMgr::Instance().Init();
  ScoreMgr::Instance().Init();
  SceneMgr::Instance().Init();
  UpgradeMgr::Instance().Init();
  OrnamentMgr::Instance().InitList();
  OrnamentMgr::Instance().InitMsg();
  FacilityMgr::Instance().Init();
  StationMgr::Instance().Init();
  SceneMgr::Instance().ChangeScene(SceneMgr::Instance().CurSceneID());
  RefLanguage::CurLang(RefLanguage::kChinese);
  GameStateMgr::Instance().SwitchState(GameState::Main);
  init = true;
}

void Launch::OnApplicationPause(bool /*paused*/) {
  if (!init) return;
}

void Launch::OnApplicationQuit() {}
