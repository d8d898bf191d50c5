/*
 * Static wrappers that let the main window call services which may not have registered yet. Each
 * one takes the singleton, tests the matching std::function slot and forwards to it if filled; an
 * empty slot gives null, false, a built-in fallback or no action, so callers need no test of their
 * own.
 */
#include "ui/MainWindowHooks.h"

#include "ads/FlyRewardProxy.h"
#include "city/SceneMgr.h"
#include "economy/UpgradeMgr.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"

std::shared_ptr<Vuxa::CheckInInfo> MainWindowHooks::CheckInInfo() {
  auto& h = Instance();
  return h.checkInInfo ? h.checkInInfo() : nullptr;
}

// With an empty slot `cb` is dropped and never runs, so a caller must not wait for it.
void MainWindowHooks::UpdateUserInfo(std::function<void(std::shared_ptr<Vuxa::UserInfo>)> cb) {
  auto& h = Instance();
  if (h.updateUserInfo) h.updateUserInfo(std::move(cb));
}

void MainWindowHooks::TriggerPoint(const std::string& eventName) {
  auto& h = Instance();
  if (h.triggerPoint) {
    h.triggerPoint(eventName);
  } else if (Vuxa::PelkoSDK::HasInstance()) {
    Vuxa::PelkoSDK::Instance()->analysisCustomLog(eventName);
  }
}

bool MainWindowHooks::SurveyIsInit() {
  auto& h = Instance();
  return h.surveyIsInit && h.surveyIsInit();
}

void MainWindowHooks::StartSurvey(const std::string& userIdentifier, SurveyCallbacks callbacks) {
  auto& h = Instance();
  if (h.startSurvey) h.startSurvey(userIdentifier, std::move(callbacks));
}

void MainWindowHooks::ShowSurvey() {
  auto& h = Instance();
  if (h.showSurvey) h.showSurvey();
}

void MainWindowHooks::SetPollra(bool open) {
  auto& h = Instance();
  if (h.setPollra) h.setPollra(open);
}

// The slot wins; without it the amount is the minimum cost from the current scene's upgrade info,
// or a default BigNumber when there is no such info.
BigNumber MainWindowHooks::GetPopcornReward() {
  auto& h = Instance();
  if (h.popcornReward) return h.popcornReward();
  if (const UpgradeInfo* info = UpgradeMgr::Instance().GetUpgradeInfo(SceneMgr::Instance().CurSceneID()))
    return info->GetMinCost();
  return BigNumber();
}

void MainWindowHooks::CashEntranceShowTips(engine::GameObject* entrance, bool show) {
  auto& h = Instance();
  if (h.cashEntranceShowTips) h.cashEntranceShowTips(entrance, show);
}

void MainWindowHooks::SetFlyType(engine::GameObject* balloon, int flyType) {
  auto& h = Instance();
  if (h.setFlyType) {
    h.setFlyType(balloon, flyType);
    return;
  }
  // A null balloon skips the lookup, and one without the proxy is left as it is.
  if (FlyRewardProxy* proxy = balloon ? balloon->GetComponent<FlyRewardProxy>() : nullptr)
    proxy->flyType = static_cast<FlyType>(flyType);
}
