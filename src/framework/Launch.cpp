/*
 * Starts the game in two stages: Awake readies this object at once, then Start hands CoDelegator a
 * coroutine that waits for the tables before it sets up the managers. The init flag is raised as
 * the very last step and keeps the pause handler idle until then.
 */
#include "framework/Launch.h"

#include <nlohmann/json.hpp>

#include "ads/AdRewardMgr.h"
#include "ads/GameSDKStart.h"
#include "ads/GameServices.h"
#include "city/LeaveMgr.h"
#include "city/MovePointMgr.h"
#include "city/PeopleMgr.h"
#include "city/SceneMgr.h"
#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/InComeMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/ScoreMgr.h"
#include "economy/StationMgr.h"
#include "economy/TaskMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/UIJson.h"
#include "framework/CoDelegator.h"
#include "framework/GameStateMgr.h"
#include "framework/SettingsMgr.h"
#include "framework/SoundMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"

ZR_REGISTER_COMPONENT(Launch)

void Launch::Deserialize(const nlohmann::json& fields) {
  useGM = false;
  engine::uijson::ReadBool(fields, "useGM", useGM);
}

void Launch::Awake() {
  engine::log::Info(" Launch Awake Begin......");
  _Instance.Reset(this);
  // The command line can only switch this on: a useGM that is already true stays true without it.
  if (gmFromCommandLine) useGM = true;
  // Added only when absent, so an object that already carries them does not get a second one.
  if (!gameObject()->GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
  if (!gameObject()->GetComponent<SoundMgr>()) gameObject()->AddComponent<SoundMgr>();
  engine::GameObject::DontDestroyOnLoad(gameObject());
  GameSDKStart::Run();
}

void Launch::Start() { CoDelegator::Coroutine(StartUp(), "StartUp"); }

engine::Routine Launch::StartUp() {
  RefDataMgr::Instance().InitBasic();
  // Entered before the first wait, so the game is already in Loading while the table routine runs.
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  co_await CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
  InitLogic();
}

void Launch::InitLogic() {
  // The interfaces through which economy, city and ui call into ads/ (see docs/ARCHITECTURE.md).
  AdRewards::Install(AdRewardMgr::Instance());
  GameServices::InstallAll();
  BattleMgr::Instance().Init();
  GradeMgr::Instance().Init();
  CurrencyMgr::Instance().Init();
  ScoreMgr::Instance().Init();
  TaskMgr::Instance().Init();
  SettingsMgr::Instance().Init();
  SceneMgr::Instance().Init();
  UpgradeMgr::Instance().Init();
  OrnamentMgr::Instance().InitList();
  OrnamentMgr::Instance().InitMsg();
  FacilityMgr::Instance().Init();
  StationMgr::Instance().Init();
  PeopleMgr::Instance().Init();
  MovePointMgr::Instance().InitMsg();
  MovePointMgr::Instance().InitList();
  LeaveMgr::Instance().InitMsg();
  LeaveMgr::Instance().InitList();
  AdRewardMgr::Instance().Init();
  InComeMgr::Instance().Init();
  // The scene changes once the managers above are initialised, and Main comes after it, so the
  // state stays Loading through the set-up.
  SceneMgr::Instance().ChangeScene(SceneMgr::Instance().CurSceneID());
  RefLanguage::CurLang(RefLanguage::kChinese);
  GameStateMgr::Instance().SwitchState(GameState::Main);
  init = true;
}

// Going to the background makes the same income call as quitting. On return GetOffTime runs before
// the offline window is opened.
void Launch::OnApplicationPause(bool paused) {
  if (!init) return;
  if (paused) {
    InComeMgr::Instance().OnQuitGame();
    return;
  }
  InComeMgr::Instance().GetOffTime();
  BattleMgr::Instance().OpenOfflineWindow();
}

void Launch::OnApplicationQuit() { InComeMgr::Instance().OnQuitGame(); }
