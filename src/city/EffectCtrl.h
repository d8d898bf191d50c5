#pragma once
// The floating "+amount" texts over the cars, and the gold and experience looks of the income and
// experience offers.
#include <memory>
#include <vector>

#include "city/EffectProxy.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class BigNumber;

class EffectCtrl : public SingletonMonoBehavior<EffectCtrl> {
  ZR_COMPONENT(EffectCtrl)
 public:
  static constexpr int kInCome = 0;  // AdRewardType values
  static constexpr int kExp = 2;

  std::vector<std::unique_ptr<EffectProxy>> coinList;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // A gold-passenger (dollar) amount shows unchanged on "Effect/Cash"; gold shows on "Effect/Coin"
  // multiplied by the fare multiplier of the ad offers, as booked.
  void ShowCoin(engine::Vec3 pos, const BigNumber& amount, engine::Transform* target, bool isGold);
  // `GetADReward` (type, active): the income offer turns the cars gold, the experience offer the
  // level bar.
  void GetADReward(const msg::GetADReward&);

 private:
  Subscriptions subs;
};
