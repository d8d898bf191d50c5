#include "city/TestProxy.h"

#include <string>

#include "ads/BankWindow.h"
#include "ads/RandomCashWindow.h"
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
#include "framework/EngineExt.h"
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
  if (CollectCashOffer() || CollectBank()) return;
  BuyOne();
}

namespace {

// Presses `main` once the window has been read long enough (the close button when `main` cannot
// be pressed), counting the reading time in `shownFor`.
void PressAfterReading(engine::Button* main, engine::Button* close, float& shownFor) {
  shownFor += engine::Time::deltaTime;
  if (shownFor < TestProxy::kWindowReadSeconds) return;
  if ((main && main->Click()) || (close && close->Click())) shownFor = 0;
}

}  // namespace

bool TestProxy::CollectBank() {
  WindowMgr& windows = WindowMgr::Instance();
  if (windows.IsOpen("BankWindow")) {
    BankWindow* bank = windows.GetWindow<BankWindow>();
    if (bank && !bank->adPending) PressAfterReading(bank->btnCollect.Get(), bank->btnClose.Get(), bankShownFor);
    return true;
  }
  bankShownFor = 0;
  SceneMgr& scenes = SceneMgr::Instance();
  const int dollars = scenes.GetBankCount();
  if (dollars <= 0 || scenes.IsBankPaying() || (dollars < kBankCollectAt && !scenes.IsBankFull())) return false;
  if (!windows.IsOpen("MainWindow")) return false;
  auto* button =
      EngineExt::GetChildControl<engine::Button>(windows.GetWindow("MainWindow")->gameObject(), "ingame/bt_bank");
  return button && button->Click();  // hidden while the cash-out program is off
}

bool TestProxy::CollectCashOffer() {
  WindowMgr& windows = WindowMgr::Instance();
  if (!windows.IsOpen("RandomCashWindow")) {
    cashShownFor = 0;
    return false;
  }
  RandomCashWindow* offer = windows.GetWindow<RandomCashWindow>();
  if (offer && !offer->adPending) PressAfterReading(offer->btnCollect.Get(), offer->btnClose.Get(), cashShownFor);
  return true;
}

bool TestProxy::BuyOne() {
  SceneMgr& scenes = SceneMgr::Instance();
  const int city = scenes.CurSceneID();
  const BigNumber& gold = CurrencyMgr::Instance().CurGold();
  if (UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(city))
    for (UpgradeType t : kUpgradeTypes)
      if (!up->IsMax(t) && gold >= up->GetCost(t)) {
        up->LvUp(t);
        return true;
      }
  if (const auto* list = OrnamentMgr::Instance().GetInfoList(city))
    for (const auto& o : *list)
      if (o->CanBuy() && o->CanUnlock()) {
        o->UnLock();
        return true;
      }
  if (const auto* list = FacilityMgr::Instance().GetInfoList(city))
    for (const auto& f : *list)
      if (f->CanBuy() && f->CanUnlock()) {
        f->UnLock();
        return true;
      }
  auto& stations = StationMgr::Instance().infoDic;
  if (auto it = stations.find(city); it != stations.end())
    for (StationType t : kStationTypes)
      if (it->second->CanLvUp(t)) {
        it->second->LvUp(t);
        return true;
      }
  for (const auto& info : scenes.infoList)
    if (info->CanBuy() && !info->IsUnlock() && info->CanUnlock()) {
      const int id = info->Index();
      info->UnLock();
      engine::log::Error("TestProxy: city " + std::to_string(id) + " bought after " + std::to_string(time) + " s");
      time = 0;
      return true;
    }
  return false;
}
