#include "city/TestProxy.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "city/GuideMgr.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/InComeMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/BigNumber.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/WindowMgr.h"

ZR_REGISTER_COMPONENT(TestProxy)

namespace {

// `--autoplay` places the player on its own root object once the start-up scene is there.
const bool kAutoplayHook = [] {
  GameBoot::AddAfterLoad([](const BootOptions& options) {
    if (!options.autoplay) return;
    engine::GameObject* go = engine::GameObject::Create("TestProxy");
    go->AddComponent<TestProxy>();
  });
  return true;
}();

// One line per purchase with the price it took, so that a long run shows how prices grow.
void LogPurchase(const std::string& what, int city, int level, const BigNumber& cost) {
  engine::log::Info("TestProxy: bought " + what + " level " + std::to_string(level) + " in city " +
                    std::to_string(city) + " for " + cost.ToString());
}

}  // namespace

void TestProxy::Update() {
  (void)kAutoplayHook;
  if (!Launch::HasInstance() || !Launch::Instance()->init) return;  // the managers are not up yet
  time += engine::Time::deltaTime;
  if (GradeMgr::Instance().canLvUp) InComeMgr::Instance().LevelUp(1);
  // The tutorial's welcome card waits for a touch or a key: a key press reads on (space does
  // nothing else in the game).
  if (GuideMgr::HasInstance() && GuideMgr::Instance()->CurStep() == 0) engine::Input::KeyDown(' ');
  // An announcement covers the screen the way it would for a player: it is read for a second and
  // dismissed before anything else is bought, so that its closing action (the city showing what was
  // unlocked) runs and is not overwritten by the next announcement.
  if (WindowMgr::Instance().IsOpen("TipWindow")) {
    tipShownFor += engine::Time::deltaTime;
    if (tipShownFor >= kTipReadSeconds) {
      tipShownFor = 0;
      WindowMgr::Instance().CloseWindow("TipWindow");
    }
    return;
  }
  tipShownFor = 0;
  if (!holdPurchases) BuyOne();
}

bool TestProxy::BuyOne() {
  ReadInputs(reads_);
  if (memoValid_ && reads_ == memoReads_) {
    const BigNumber& gold = CurrencyMgr::Instance().CurGold();
    if (std::none_of(prices_.begin(), prices_.end(), [&](const BigNumber& p) { return gold >= p; })) return false;
  }
  memoValid_ = false;
  prices_.clear();
  if (Search()) return true;
  // Read before the search: whatever the search changes reads differently next time, which only
  // costs a search.
  memoReads_.swap(reads_);
  memoValid_ = true;
  return false;
}

namespace {

int64_t SearchInputAddress(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

}  // namespace

void TestProxy::ReadInputs(std::vector<int64_t>& out) {
  out.clear();
  SceneMgr& scenes = SceneMgr::Instance();
  const int city = scenes.CurSceneID();
  UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(city);
  auto& stations = StationMgr::Instance().infoDic;
  auto station = stations.find(city);
  StationInfo* st = station != stations.end() ? station->second.get() : nullptr;
  out.push_back(city);
  out.push_back(SearchInputAddress(up));
  out.push_back(SearchInputAddress(st));
  // The levels as the search reads them (kept by the infos; a bad saved level is told and repaired
  // on its first read, as the search's own read would).
  for (UpgradeType t : kUpgradeTypes) out.push_back(up ? up->GetLv(t) : 0);
  for (StationType t : kStationTypes) out.push_back(st ? st->GetLv(t) : 0);
  // Whether a graded info can be bought is the player's level against the info's own threshold:
  // the level is read once, the thresholds as plain fields.
  out.push_back(GradeMgr::Instance().CurGrade());
  const auto graded = [&](const auto* list) {
    out.push_back(SearchInputAddress(list));
    if (!list) return;
    out.push_back(static_cast<int64_t>(list->size()));
    for (const auto& g : *list) {
      out.push_back(g->unlockLevel);
      out.push_back(g->Grade());
    }
  };
  graded(OrnamentMgr::Instance().GetInfoList(city));
  graded(FacilityMgr::Instance().GetInfoList(city));
  out.push_back(static_cast<int64_t>(scenes.infoList.size()));
  for (const auto& info : scenes.infoList) out.push_back(int64_t{info->CanBuy()} * 2 + int64_t{info->IsUnlock()});
}

bool TestProxy::Search() {
  SceneMgr& scenes = SceneMgr::Instance();
  const int city = scenes.CurSceneID();
  const BigNumber& gold = CurrencyMgr::Instance().CurGold();
  if (UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(city))
    for (UpgradeType t : kUpgradeTypes) {
      // One read of the saved level serves the maximum and the price (asked every frame).
      const int lv = up->GetLv(t);
      if (lv >= GetUpgradeRule(t).maxLevel) continue;
      const BigNumber cost = up->CostAt(t, lv);
      prices_.push_back(cost);
      if (gold >= cost) {
        LogPurchase("train " + std::string(EnumName(t)), city, lv + 1, cost);
        up->LvUp(t);
        return true;
      }
    }
  if (const auto* list = OrnamentMgr::Instance().GetInfoList(city))
    for (const auto& o : *list) {
      if (!o->CanBuy()) continue;
      if (o->CanUnlock()) {
        LogPurchase("ornament " + o->refOrnament.OrnamentName, city, o->Grade() + 1, o->GetCost());
        o->UnLock();
        return true;
      }
      if (!o->IsMax()) prices_.push_back(o->GetCost());  // at the top the price does not count
    }
  if (const auto* list = FacilityMgr::Instance().GetInfoList(city))
    for (const auto& f : *list) {
      if (!f->CanBuy()) continue;
      if (f->CanUnlock()) {
        LogPurchase("facility " + f->refFacility.FacilityName, city, f->Grade() + 1, f->GetCost());
        f->UnLock();
        return true;
      }
      if (!f->IsMax()) prices_.push_back(f->GetCost());  // at the top the price does not count
    }
  auto& stations = StationMgr::Instance().infoDic;
  if (auto it = stations.find(city); it != stations.end())
    for (StationType t : kStationTypes) {
      if (it->second->CanLvUp(t)) {
        LogPurchase("station " + std::string(EnumName(t)), city, it->second->GetLv(t) + 1, it->second->GetCost(t));
        it->second->LvUp(t);
        return true;
      }
      if (!it->second->IsMax(t)) prices_.push_back(it->second->GetCost(t));
    }
  for (const auto& info : scenes.infoList) {
    if (!info->CanBuy() || info->IsUnlock()) continue;
    // The price SceneInfo::CanUnlock holds the gold against.
    prices_.push_back(BigNumber(static_cast<double>(info->refScene.Cost)));
    if (info->CanUnlock()) {
      const int id = info->Index();
      info->UnLock();
      engine::log::Info("TestProxy: city " + std::to_string(id) + " bought after " + std::to_string(time) + " s");
      time = 0;
      return true;
    }
  }
  return false;
}
