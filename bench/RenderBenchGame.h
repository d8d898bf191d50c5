#pragma once
// The booted game the render benchmarks draw: the starting city (seed 11) after a few seconds of
// play, and the busy city (every upgrade of city 1 at its maximum, road level 5, a minute of
// play, a window open over it).
#include "city/SceneInfo.h"
#include "city/SceneMgr.h"
#include "economy/StationInfo.h"
#include "economy/UpgradeInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"

namespace renderbench {

// Boots the game once for all benchmarks and lets the city run for a few seconds, so that cars,
// passengers and the bus are out and the HUD is open.
inline void BootOnce() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  BootOptions b;
  b.seed = 11;
  GameBoot::Start(b);
  auto& eng = engine::Engine::Get();
  for (int i = 0; i < 600 && !(Launch::HasInstance() && Launch::Instance()->init); ++i) eng.Frame(1.0 / 30);
  eng.RunFor(4.0);
}

inline void SetRoadLevel(int lv) {
  if (SceneInfo* info = SceneMgr::Instance().GetCurInfo(); info && info->RoadLv() != lv) {
    if (lv > info->RoadLv()) info->RefreshRoadLv(lv, false);
    engine::Engine::Get().RunFor(1.0);
  }
}

// City 1 with every train and station upgrade at its maximum, road level 5, a minute of play so
// that the cars and passengers fill the loop, and the settings window open over it.
inline void MakeCityBusy() {
  static bool busy = false;
  if (busy) return;
  busy = true;
  BootOnce();
  constexpr int kCity = 1;
  const UpgradeInfo upgrades(kCity);
  for (UpgradeType t : kUpgradeTypes) LocalSave::SetInt(upgrades.LevelKey(t), GetUpgradeRule(t).maxLevel);
  const StationInfo stations(kCity);
  for (StationType t : kStationTypes) LocalSave::SetInt(stations.LevelKey(t), GetStationRule(t).maxLevel);
  Send::SendMsg(msg::Upgrade{kCity, UpgradeType::Train});
  Send::SendMsg(msg::StationLvUp{kCity});
  if (SceneInfo* info = SceneMgr::Instance().GetInfo(kCity); info && info->RoadLv() < 5) info->RefreshRoadLv(5, false);
  engine::Engine::Get().RunFor(60.0);
  WindowMgr::Instance().OpenWindow("SettingWindow");
  engine::Engine::Get().RunFor(1.0);  // the opening animation has finished
}

}  // namespace renderbench
