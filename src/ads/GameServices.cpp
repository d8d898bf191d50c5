/*
 * Passes the requests of two service interfaces on to the subsystems that can answer them and
 * keeps no state of its own. SDK calls go straight through. Survey calls look up the live manager
 * first and, without one, answer false or do nothing. Widget calls look for a component on the
 * object they are given. InstallAll registers the one instance with both interfaces.
 */
#include "ads/GameServices.h"

#include "ads/AdRewardMgr.h"
#include "ads/FlyRewardProxy.h"
#include "ads/PollraMgr.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "sdk/CashEntrance.h"
#include "sdk/GameSDK.h"
#include "sdk/SDKRecords.h"

// Both interfaces were given this object by reference, so it has to leave both, or they would go
// on pointing at a destroyed adapter.
GameServices::~GameServices() {
  OfflineGate::Uninstall(*this);
  MainWindowServices::Uninstall(*this);
}

void GameServices::InstallAll() {
  GameServices& s = Instance();
  OfflineGate::Install(s);
  MainWindowServices::Install(s);
}

// ---- SDK facade ----

void GameServices::UpdateSDKData(std::function<void()> done) { Vuxa::GameSDK::UpdateSDKData(std::move(done)); }

std::shared_ptr<Vuxa::CheckInInfo> GameServices::CheckInInfo() { return Vuxa::GameSDK::checkInInfo(); }

void GameServices::UpdateUserInfo(std::function<void(std::shared_ptr<Vuxa::UserInfo>)> done) {
  Vuxa::GameSDK::UpdateUserInfo(std::move(done));
}

void GameServices::TriggerPoint(const std::string& eventName) { Vuxa::GameSDK::TriggerPoint(eventName); }

// ---- Survey wall ----

bool GameServices::IsPollra() const {
  // No live manager reads as a closed wall, so a manager that has gone cannot hold the offline
  // window back.
  const PollraMgr* wall = PollraMgr::Live();
  return wall && wall->IsPollra;
}

bool GameServices::SurveyIsInit() const {
  const PollraMgr* wall = PollraMgr::Live();
  return wall && wall->IsInit;
}

void GameServices::StartSurvey(const std::string& userIdentifier, SurveyCallbacks callbacks) {
  PollraMgr* wall = PollraMgr::Live();
  if (!wall) {
    engine::log::Warn("no survey manager is live: the survey wall is not started");
    return;
  }
  std::function<void()> reward;
  // The caller's callback takes an amount and a currency, while the manager's takes nothing, so
  // the wrapper reads both from curReward, which OnRewardReceived fills before calling back. The
  // manager is looked up again because it may be gone by then. Without a callback `reward` stays
  // empty and the manager skips it.
  if (callbacks.reward)
    reward = [r = std::move(callbacks.reward)] {
      if (const PollraMgr* w = PollraMgr::Live()) r(w->curReward.amount, w->curReward.currency);
    };
  wall->StartInit(userIdentifier, std::move(callbacks.ready), std::move(callbacks.opened), nullptr, std::move(reward));
}

void GameServices::ShowSurvey() {
  if (PollraMgr* wall = PollraMgr::Live()) wall->ShowResearch();
}

// The manager's own code only lowers this flag, when a wall closes without a reward, so raising it
// is left to callers.
void GameServices::SetPollra(bool open) {
  if (PollraMgr* wall = PollraMgr::Live()) wall->IsPollra = open;
}

// ---- Ad manager and its widgets ----

BigNumber GameServices::GetPopcornReward() const { return AdRewardMgr::Instance().GetPopcornReward(); }

void GameServices::CashEntranceShowTips(engine::GameObject* entrance, bool show) {
  // A null entrance fails this lookup and the one for the hint, and so ends at the warning below.
  if (auto* cash = entrance ? entrance->GetComponent<Vuxa::CashEntrance>() : nullptr) {
    cash->ShowTips(show);
    return;
  }
  // An entrance without its component still gets its pointing hint.
  engine::GameObject* finger = entrance ? entrance->Find(kFingerPath) : nullptr;
  if (!finger) {
    engine::log::Warn(std::string("the cash entrance has no pointing hint at ") + kFingerPath);
    return;
  }
  finger->SetActive(show);
}

void GameServices::SetFlyType(engine::GameObject* balloon, FlyType kind) {
  FlyRewardProxy* proxy = balloon ? balloon->GetComponent<FlyRewardProxy>() : nullptr;
  if (!proxy) {
    engine::log::Warn("the balloon button has no FlyRewardProxy: its kind is not set");
    return;
  }
  proxy->flyType = kind;
}
