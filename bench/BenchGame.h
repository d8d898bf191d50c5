#pragma once
// The whole booted game for the simulation benchmarks: an in-memory store, a fixed clock, and the
// loads they measure at.
#include <cstdint>

#include "city/SceneInfo.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "framework/BigNumber.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/WindowMgr.h"

namespace benchgame {

constexpr int64_t kStartMs = 1797940800000;  // 2026-12-23 12:00:00 UTC
constexpr double kFrame = 1.0 / 30.0;

// 0 = city 1 alone at its start-up upgrades, 1 = all 8 cities at their start-up upgrades,
// 2 = all 8 cities at maximum train and station upgrades.
enum Load { kOneCity = 0, kAllCities = 1, kAllCitiesMax = 2 };

inline void Reset() {
  GameBoot::Shutdown();
  engine::ResetPrefs();
  engine::Clock::SetFixedMs(kStartMs);
}

inline void Fund() { CurrencyMgr::Instance().AddGold(BigNumber(1, 100)); }

inline void MaxOut(int city) {
  if (UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(city))
    for (UpgradeType t : kUpgradeTypes)
      for (int guard = 0; !up->IsMax(t) && guard < 1000; ++guard) {
        Fund();
        up->LvUp(t);
      }
  auto& stations = StationMgr::Instance().infoDic;
  if (auto it = stations.find(city); it != stations.end())
    for (StationType t : kStationTypes)
      for (int guard = 0; !it->second->IsMax(t) && guard < 1000; ++guard) {
        Fund();
        it->second->LvUp(t);
      }
}

// Boots the game and brings it to the load, city 1 on display, then lets the stations fill and the
// trains settle into their rounds for `settleFrames`; false when start-up did not finish.
inline bool Prepare(Load load, int settleFrames = 30 * 60) {
  Reset();
  BootOptions o;
  if (!GameBoot::Start(o)) return false;
  auto& eng = engine::Engine::Get();
  for (int i = 0; i < 600 && !(Launch::HasInstance() && Launch::Instance()->init); ++i) eng.Frame(kFrame);
  if (!(Launch::HasInstance() && Launch::Instance()->init)) return false;
  SceneMgr& scenes = SceneMgr::Instance();
  if (load != kOneCity)
    for (const auto& info : scenes.infoList)
      if (!info->IsUnlock()) {
        Fund();
        info->UnLock();
      }
  if (load == kAllCitiesMax)
    for (const auto& info : scenes.infoList) MaxOut(info->Index());
  scenes.ChangeScene(1);
  WindowMgr::Instance().CloseWindow("TipWindow");
  for (int i = 0; i < settleFrames; ++i) eng.Frame(kFrame);
  return true;
}

}  // namespace benchgame
