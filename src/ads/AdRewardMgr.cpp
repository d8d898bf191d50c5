/*
 * Steps five independent timers from Update() and turns their expiry into messages or SDK
 * requests, each request carrying the game state. An x2 or PP offer goes from the wait to Show()
 * on its record and on to RestartWait(), with showAD and showADPP barring a second offer in
 * between. PP and balloon offers come through TriggerExci(), whose reply may arrive later. Init()
 * must run first: it loads the double-gold state, builds the records and registers the handlers.
 * After that, the double-gold setters save each change as they make it.
 */
#include "ads/AdRewardMgr.h"

#include <algorithm>

#include "ads/AdEvents.h"

#include "city/SceneMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OnlineControl.h"
#include "economy/UpgradeMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"

namespace {

constexpr const char* kPPCoin = "ppCoin";
constexpr const char* kCashCoin = "cashCoin";
constexpr const char* kNormalAds = "normalAds";
constexpr const char* kRewardVideo = "rewardVideo";
// A rewarded video that is still loading.
constexpr int kLoadingCode = 202;

bool PPProgramOn() { return Vuxa::PelkoSDK::HasInstance() && Vuxa::PelkoSDK::Instance()->showPPEntrance(); }

}  // namespace

AdRewardMgr::~AdRewardMgr() { AdRewards::Uninstall(*this); }

// ---- Lifecycle ----

void AdRewardMgr::Init() {
  showFly = false;
  x2OffersShown = 0;
  // 1: plain gold, 2: doubled.
  m_doubleGold = LocalSave::GetIntIn(DOUBLE_GOLD_KEY, 1, 2, 1);
  m_showDouble = LocalSave::GetBool(SHOW_DOUBLE_KEY, false);
  m_doubleTime = LocalSave::GetFloatIn(DOUBLE_TIME_KEY, 0, kMaxSavedDoubleTime, 0);
  m_double15 = LocalSave::GetBool(DOUBLE_15_KEY, false);
  InitList();
  subs.Listen<msg::GetDoubleGold>(this, &AdRewardMgr::GetDoubleGold);
  subs.Listen<msg::HideFlyBtn>(this, &AdRewardMgr::HideFlyBtn);
  subs.Listen<msg::CheckAD>(this, &AdRewardMgr::CheckAD);
  showTime = static_cast<float>(OnlineControl::Instance().GetRandomToolDurationTime());
}

void AdRewardMgr::Clear() {
  subs.Clear();
  AdRewards::Uninstall(*this);
}

void AdRewardMgr::Update() { Update(engine::Time::deltaTime); }

void AdRewardMgr::Update(float delta) {
  UpdateOffers(delta);
  UpdatePP(delta);
  UpdateDoubleCheck(delta);
  UpdateDoubleTime(delta);
  UpdateFly(delta);
}

// ---- Offers ----

void AdRewardMgr::InitList() {
  // Frees the old records, so pointers from GetRewardInfo() do not outlive this call. The order
  // set below is also that of the timer views in AdRewardPlane, which pair up by index.
  adList.clear();
  for (AdRewardType t : {AdRewardType::Exp, AdRewardType::InCome, AdRewardType::Speed})
    adList.push_back(std::make_unique<AdRewardInfo>(t, this));
  ppInfo = std::make_unique<AdRewardInfo>(AdRewardType::PP, this);
}

AdRewardInfo* AdRewardMgr::GetRewardInfo(AdRewardType type) const {
  for (const auto& info : adList)
    if (info->type == type) return info.get();
  // PP ends here too, since its record sits in ppInfo and not in adList; ShowAD(PP) therefore does
  // nothing.
  return nullptr;
}

void AdRewardMgr::RestartWait(AdRewardType type) {
  if (type == AdRewardType::PP) {
    curTimePP = 0;
    showADPP = false;
  } else {
    curTime = 0;
    showAD = false;
  }
}

void AdRewardMgr::ShowAD(AdRewardType type) {
  AdRewardInfo* info = GetRewardInfo(type);
  if (showAD || !info || info->state != AdState::Ready) return;
  showAD = true;
  // This is the wait after the present offer, not the offer's stay, which is the record's own
  // showTime.
  showTime = static_cast<float>(OnlineControl::Instance().GetRandomToolDurationTime());
  info->Show();
}

void AdRewardMgr::UpdateOffers(float delta) {
  for (const auto& info : adList) info->m_update(delta);
  if (showAD) return;
  curTime += delta;
  if (curTime < showTime) return;
  std::vector<AdRewardInfo*> ready;
  for (const auto& info : adList)
    if (info->state == AdState::Ready) ready.push_back(info.get());
  // With all records busy, curTime stays past showTime, so the check repeats at each step and an
  // offer comes as soon as one is Ready.
  if (ready.empty()) return;
  // Relies on Range() leaving out its upper bound: two Ready records must give 0 or 1.
  AdRewardInfo* pick = ready[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ready.size())))];
  showAD = true;
  showTime = static_cast<float>(OnlineControl::Instance().GetRandomToolDurationTime());
  pick->Show();
}

void AdRewardMgr::UpdatePP(float delta) {
  if (!PPProgramOn() || !ppInfo) return;
  ppInfo->m_update(delta);
  if (showADPP) return;
  curTimePP += delta;
  if (curTimePP < showTimePP) return;
  engine::log::Info("zorp update");
  if (ppInfo->state != AdState::Ready) return;
  // Raised before the request, so later steps do not ask again and a refusal that arrives within
  // the call can still lower it.
  showADPP = true;
  TriggerExci(
      AdEvent::randomPPTool, [this](std::shared_ptr<Vuxa::ShowAdCbData> offer) { OnPPOffer(offer); }, false);
}

void AdRewardMgr::OnPPOffer(const std::shared_ptr<Vuxa::ShowAdCbData>& offer) {
  engine::log::Info("zorp TriggerExci");
  if (offer && offer->code == 0 && offer->rewardName == kPPCoin && ppInfo) {
    // Stored before Show(), which sends ShowADBtn: the plane copies both values from here when it
    // handles that message.
    ppAdId = offer->id;
    ppPrice = offer->price;
    showTimePP = static_cast<float>(OnlineControl::Instance().GetPPToolDurationTime());
    ppInfo->Show();
    return;
  }
  // A refusal or another kind of reward starts the wait from zero again, with showTimePP
  // unchanged.
  curTimePP = 0;
  showADPP = false;
}

// ---- Double gold ----

void AdRewardMgr::doubleGold(int value) {
  m_doubleGold = value;
  LocalSave::SetInt(DOUBLE_GOLD_KEY, value);
}

void AdRewardMgr::showDouble(bool value) {
  m_showDouble = value;
  LocalSave::SetBool(SHOW_DOUBLE_KEY, value);
}

void AdRewardMgr::doubleTime(float value) {
  m_doubleTime = value;
  LocalSave::SetFloat(DOUBLE_TIME_KEY, value);
}

void AdRewardMgr::double_15(bool value) {
  m_double15 = value;
  LocalSave::SetBool(DOUBLE_15_KEY, value);
}

float AdRewardMgr::maxDoubleTime() const { return static_cast<float>(OnlineControl::Instance().GetMaxDoubleTime()); }

float AdRewardMgr::maxDoubleTime_15() const {
  return static_cast<float>(OnlineControl::Instance().GetMaxDoubleTime15());
}

void AdRewardMgr::UpdateDoubleCheck(float delta) {
  checkTime += delta;
  if (checkTime < maxTime) return;
  checkTime = 0;
  // An undoubled player is offered the first boost, a doubled one the extension; once double_15 is
  // set nothing is announced here until the boost ends.
  if (m_doubleGold == 1) {
    showDouble(true);
    Send::SendMsg(msg::ShowGoldADBtn{true, maxDoubleTime()});
  } else if (!m_double15) {
    Send::SendMsg(msg::ShowGoldADBtn{true, maxDoubleTime_15()});
  }
}

void AdRewardMgr::UpdateDoubleTime(float delta) {
  if (!(m_doubleTime > 0) || !m_showDouble) return;
  doubleTime(m_doubleTime - delta);
  // With 0.01 s left, a step of 0.02 s gives -0.01: the multiplier returns to 1, the time is set
  // to exactly 0 and the extension becomes available again. The message below then carries 0.
  if (m_doubleTime <= 0) {
    doubleGold(1);
    doubleTime(0);
    double_15(false);
    Send::SendMsg(msg::ShowGoldADBtn{true, maxDoubleTime()});
  }
  Send::SendMsg(msg::DoubleGoldTime{m_doubleTime, m_showDouble});
}

void AdRewardMgr::GetDoubleGold(const msg::GetDoubleGold& m) {
  const float seconds = m.seconds;
  checkTime = 0;
  showDouble(true);
  // Time adds up to the ceiling: 100 s left plus 600 gives 700, but 86000 plus 600 stops at 86400.
  doubleTime(std::min(m_doubleTime + seconds, kMaxSavedDoubleTime));
  doubleGold(2);
  // The length alone tells that the extension was taken, by exact comparison, so the sender has to
  // pass the announced number unchanged.
  if (seconds == maxDoubleTime_15()) double_15(true);
}

void AdRewardMgr::CheckAD(const msg::CheckAD&) {
  // A running boost keeps showDouble; without it UpdateDoubleTime() would stop counting while the
  // gold stayed doubled.
  if (m_doubleGold != 2) showDouble(false);
  for (const auto& info : adList) info->Reset();
}

// ---- Balloons ----

float AdRewardMgr::durationTime() const {
  return static_cast<float>(OnlineControl::Instance().GetBalloonDurationTime());
}

void AdRewardMgr::HideFlyBtn(const msg::HideFlyBtn&) { showFly = false; }

std::shared_ptr<Vuxa::ShowAdCbData> AdRewardMgr::GetAdDataByFlyType(FlyType flyType) const {
  auto it = adCache.find(flyType);
  return it == adCache.end() ? nullptr : it->second;
}

BigNumber AdRewardMgr::GetPopcornReward() const {
  const int city = SceneMgr::Instance().CurSceneID();
  if (UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(city)) return up->GetMinCost();
  engine::log::Warn("no train upgrades for city " + std::to_string(city) + ": a money balloon pays nothing");
  return BigNumber();
}

void AdRewardMgr::UpdateFly(float delta) {
  // The wait stands still while a balloon is up or its request is pending; HideFlyBtn() or a
  // refusal lets it run again from 0.
  if (flyTime >= flyMaxTime || showFly) return;
  flyTime += delta;
  if (flyTime < flyMaxTime) return;
  flyTime = 0;
  flyMaxTime = durationTime();
  showFly = true;
  TriggerExci(
      AdEvent::FlyExci, [this](std::shared_ptr<Vuxa::ShowAdCbData> offer) { OnFlyOffer(offer); }, true);
}

void AdRewardMgr::OnFlyOffer(const std::shared_ptr<Vuxa::ShowAdCbData>& offer) {
  bool known = offer && offer->code == 0;
  FlyType kind = FlyType::Money;
  if (known) {
    // Tested before the reward name: a normalAds reply means a money balloon whatever its
    // rewardName holds.
    if (offer->type == kNormalAds)
      kind = FlyType::Money;
    else if (offer->rewardName == kCashCoin)
      kind = FlyType::Cash;
    else if (offer->rewardName == kPPCoin)
      kind = FlyType::PPReward;
    else
      known = false;
  }
  if (!known) {
    // No balloon goes up, so none will come down: the next request follows the usual wait.
    showFly = false;
    return;
  }
  adCache[kind] = offer;
  Send::SendMsg(msg::ShowFlyBtn{kind});
}

// ---- Requests to the SDK ----

std::string AdRewardMgr::GetGlobalParam() {
  Vuxa::OrderedJson p = Vuxa::OrderedJson::object();
  p["currentCountry"] = SceneMgr::Instance().CurSceneID();
  p["gameLevel"] = GradeMgr::Instance().CurGrade();
  p["unlockCountryNum"] = SceneMgr::Instance().GetUnlockNum();
  // Extras go in last, so one named `gameLevel` would replace the value above. Building the string
  // uses them up, so call this once per request.
  for (auto& [key, value] : extraParam_) p[key] = std::move(value);
  extraParam_.clear();
  return Vuxa::DumpJson(p);
}

void AdRewardMgr::AddExtraParam(const std::string& key, Vuxa::OrderedJson value) {
  for (auto& entry : extraParam_)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  extraParam_.emplace_back(key, std::move(value));
}

void AdRewardMgr::TriggerAd(const std::string& eventName, Action succ, Action fail) {
  // The reply handler holds the two actions but not the manager. A null reply counts as a failure.
  Vuxa::GameSDK::TriggerAd(eventName, GetGlobalParam(),
                           [succ = std::move(succ), fail = std::move(fail)](std::shared_ptr<Vuxa::ShowAdCbData> r) {
                             if (r && r->code == 0) {
                               if (succ) succ();
                               return;
                             }
                             if (r && r->code == kLoadingCode && r->type == kNormalAds && r->kind == kRewardVideo)
                               Vuxa::WindowMgr::Instance().ShowFloatTip(kLoadingTip);
                             if (fail) fail();
                           });
}

void AdRewardMgr::TriggerExci(const std::string& eventName, ExciCallback callback, bool isDelay) {
  Vuxa::GameSDK::TriggerReward(
      eventName, GetGlobalParam(),
      [this, eventName, callback = std::move(callback)](std::shared_ptr<Vuxa::ShowAdCbData> r) {
        if (!r || r->code != 0) {
          // The null offer is how OnPPOffer() and OnFlyOffer() learn of a refusal and lower their
          // flags.
          if (callback) callback(nullptr);
          return;
        }
        // An offer without a reward name counts as PP, as in OpenRewardPopup(), whereas
        // OnPPOffer() accepts the exact name only.
        const bool pp = r->rewardName.empty() || r->rewardName == kPPCoin;
        Vuxa::OrderedJson tag = Vuxa::OrderedJson::object();
        tag["evTag"] = eventName + (pp ? "_pp" : "_cash");
        Vuxa::GameSDK::Trigger(AdEvent::rebatePopup, Vuxa::DumpJson(tag));
        if (callback) {
          callback(r);
          return;
        }
        OpenRewardPopup(*r);
      },
      isDelay);
}

AdRewardMgr::PopupClose AdRewardMgr::PopupCloseAction(int mask, const std::string& closeEvent) {
  return [this, mask, closeEvent](int result) {
    if (result == 0)
      Send::SendMsg(msg::ShowCoin{mask});
    else if (result == -1)
      TriggerAd(closeEvent);
  };
}

void AdRewardMgr::OpenRewardPopup(const Vuxa::ShowAdCbData& offer) {
  if (offer.rewardName.empty() || offer.rewardName == kPPCoin) {
    // This popup opens through the SDK layer's window manager, the cash popup below through the
    // game's own class of the same name.
    Vuxa::WindowMgr::Instance().OpenWindow(
        "RewardCollect", MsgArgs::Of(offer.id, offer.price, PopupCloseAction(kMaskPP, AdEvent::rebatePopup_close)));
  } else if (offer.rewardName == kCashCoin) {
    WindowMgr::Instance().OpenWindow(
        "RandomCashWindow", MsgArgs::Of(offer.id, offer.price, PopupCloseAction(kMaskCash, AdEvent::cashPopup_close)));
  } else {
    engine::log::Warn("no suitable rewardName");
  }
}
