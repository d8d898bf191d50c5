#pragma once
// Every timed ad-funded boost of the game, and the one gateway through which the game asks the
// SDK for an advertisement or a reward offer:
//   - three x2 offers (income, speed, experience), one at a time in random order, 30 s each;
//   - the PP offer, requested at intervals while the cash-out program is on;
//   - the double-gold boost, announced every 5 s, extendable once, surviving restarts;
//   - the flying balloons, whose kind the SDK's reward offer decides;
//   - TriggerAd / TriggerExci with the game state attached as JSON.
// It holds the multipliers the simulation reads. The timers advance in Update(), which the battle
// controller calls at every fixed step, so they stop while the app is paused and never count
// offline time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdRewardInfo.h"
#include "ads/AdRewardTypes.h"
#include "economy/IAdRewards.h"
#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/MsgArgs.h"
#include "framework/Send.h"
#include "framework/Singleton.h"
#include "sdk/SDKJson.h"
#include "sdk/SDKRecords.h"

class AdRewardMgr : public Singleton<AdRewardMgr>, public IAdRewards {
 public:
  static constexpr const char* DOUBLE_GOLD_KEY = "DoubleGold";
  static constexpr const char* SHOW_DOUBLE_KEY = "ShowDouble";
  static constexpr const char* DOUBLE_TIME_KEY = "DoubleTime";
  // The most doubled-gold time a record may hold (a day: far more ads than a player watches).
  static constexpr float kMaxSavedDoubleTime = 24 * 60 * 60;
  static constexpr const char* DOUBLE_15_KEY = "Double15";
  // Shown by the SDK layer's floating tip when a rewarded video is still loading.
  static constexpr const char* kLoadingTip = "Advertisement loading";
  static constexpr int kMaskGold = 1, kMaskCash = 2, kMaskPP = 4;

  using Action = std::function<void()>;
  using ExciCallback = std::function<void(std::shared_ptr<Vuxa::ShowAdCbData>)>;
  // What a reward popup reports when it closes: 0 collected, -1 closed without collecting.
  using PopupClose = std::function<void(int result)>;

  AdRewardMgr() = default;
  ~AdRewardMgr() override;

  // ---- Lifecycle ----
  // Reads the saved double-gold state, builds the offers, registers the handlers, draws the wait
  // before the first x2 offer. The city and the economy reach it as AdRewards (installed in
  // Launch::InitLogic).
  void Init();
  // Stops hearing the bus and leaves the city and the economy (it is no longer AdRewards).
  void Clear();
  // The five timers of one fixed step (the engine's step delta).
  void Update() override;
  void Update(float delta);

  // ---- Offers ----
  void InitList();
  std::vector<std::unique_ptr<AdRewardInfo>> adList;  // Exp, InCome, Speed
  std::unique_ptr<AdRewardInfo> ppInfo;
  // First record of adList with that type, or nothing.
  AdRewardInfo* GetRewardInfo(AdRewardType type) const;
  // Offers that x2 kind at once when no x2 offer is up and the record is Ready (admin window).
  void ShowAD(AdRewardType type);
  // The wait for the next offer of that kind starts again (PP: the PP wait; others: the x2 wait).
  void RestartWait(AdRewardType type);

  float curTime = 0;
  float showTime = 15;
  float curTimePP = 0;
  float showTimePP = 60;
  bool showAD = false;
  bool showADPP = false;
  // The pending PP offer, for the plane that shows it.
  std::string ppAdId;
  int ppPrice = 0;
  // x2 offers that appeared on the main screen in this run (the run report shows it).
  int x2OffersShown = 0;

  // ---- Multipliers ----
  float exp_Multiple = 1;
  int speed_Multiple = 1;
  float goldRewardMul = 1;
  // Fares: goldRewardMul × doubleGold (1, 2 or 4).
  float gold_Multiple() const { return goldRewardMul * static_cast<float>(m_doubleGold); }
  int ExpMultiple() const override { return static_cast<int>(exp_Multiple); }
  float GoldMultiple() const override { return gold_Multiple(); }
  int SpeedMultiple() const override { return speed_Multiple; }

  // ---- Double gold ----
  float checkTime = 0;
  float maxTime = 5;
  int doubleGold() const { return m_doubleGold; }
  void doubleGold(int value);
  bool showDouble() const { return m_showDouble; }
  void showDouble(bool value);
  float doubleTime() const { return m_doubleTime; }
  void doubleTime(float value);
  bool double_15() const { return m_double15; }
  void double_15(bool value);
  float maxDoubleTime() const;
  float maxDoubleTime_15() const;

  // ---- Balloons ----
  bool showFly = false;
  float flyTime = 0;
  float flyMaxTime = 30;
  float durationTime() const;
  std::map<FlyType, std::shared_ptr<Vuxa::ShowAdCbData>> adCache;
  // The cached balloon offer of that kind, or nothing.
  std::shared_ptr<Vuxa::ShowAdCbData> GetAdDataByFlyType(FlyType flyType) const;
  // The gold of a money balloon: the cheapest next train upgrade of the current city.
  BigNumber GetPopcornReward() const;

  // ---- Requests to the SDK ----
  // code 0 calls `succ`; a rewarded video still loading (202) shows the loading tip, then `fail`;
  // anything else calls `fail`.
  void TriggerAd(const std::string& eventName, Action succ = {}, Action fail = {});
  // Asks for a reward offer. With `callback` the offer goes to it (none when refused); without,
  // the offer's popup opens here.
  void TriggerExci(const std::string& eventName, ExciCallback callback, bool isDelay = false);
  // The offer opens its own popup.
  void TriggerExci(const std::string& eventName) override { TriggerExci(eventName, ExciCallback{}); }
  // The JSON object sent with every request: the current city, the level, the unlocked cities,
  // then the extra keys, which travel with this one request only.
  std::string GetGlobalParam();
  // Adds a key for the next request. A key already waiting keeps its place and takes the new value.
  void AddExtraParam(const std::string& key, Vuxa::OrderedJson value);
  void AddExtraParam(const std::string& key, bool value) override { AddExtraParam(key, Vuxa::OrderedJson(value)); }
  const std::vector<std::pair<std::string, Vuxa::OrderedJson>>& extraParam() const { return extraParam_; }
  // The close action of a reward popup: 0 sends `ShowCoin` [mask], -1 asks for `closeEvent`'s ad.
  PopupClose PopupCloseAction(int mask, const std::string& closeEvent);

  // ---- Handlers ----
  void GetDoubleGold(const msg::GetDoubleGold& m);
  void HideFlyBtn(const msg::HideFlyBtn&);
  void CheckAD(const msg::CheckAD&);

 private:
  void UpdateOffers(float delta);
  void UpdatePP(float delta);
  void UpdateDoubleCheck(float delta);
  void UpdateDoubleTime(float delta);
  void UpdateFly(float delta);
  void OnPPOffer(const std::shared_ptr<Vuxa::ShowAdCbData>& offer);
  void OnFlyOffer(const std::shared_ptr<Vuxa::ShowAdCbData>& offer);
  void OpenRewardPopup(const Vuxa::ShowAdCbData& offer);
  Subscriptions subs;

  int m_doubleGold = 1;
  bool m_showDouble = false;
  float m_doubleTime = 0;
  bool m_double15 = false;
  std::vector<std::pair<std::string, Vuxa::OrderedJson>> extraParam_;
};
