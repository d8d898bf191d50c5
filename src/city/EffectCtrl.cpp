#include "city/EffectCtrl.h"

#include "economy/AdHooks.h"
#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Visuals.h"
#include "framework/BigNumber.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(EffectCtrl)

void EffectCtrl::Awake() {
  SingletonMonoBehavior<EffectCtrl>::Awake();
  if (Instance() != this) return;
  Send::RegisterMsg(SendType::GetADReward, BroadcastCallBack(this, &EffectCtrl::GetADReward));
}

void EffectCtrl::OnDestroy() {
  if (_Instance.Get() != this) return;
  Send::UnregisterMsg(SendType::GetADReward, BroadcastCallBack(this, &EffectCtrl::GetADReward));
  _Instance.Reset();
}

void EffectCtrl::ShowCoin(engine::Vec3 pos, const BigNumber& amount, engine::Transform* target, bool isGold) {
  ObjectPool* pool = ObjectPool::Instance.Get();
  engine::GameObject* go = pool ? pool->GetObj(isGold ? "Effect/Cash" : "Effect/Coin") : nullptr;
  if (!go) return;
  const BigNumber shown = isGold ? amount : amount * static_cast<double>(AdHooks::GoldMultiple());
  if (engine::GameObject* text = go->Find("Text"))
    if (auto* t = text->GetComponent<engine::TextMesh>()) t->text = "+" + shown.ToSimpleString();
  coinList.push_back(std::make_unique<EffectProxy>(go, pos, target, isGold ? 2.0f : 1.0f, isGold ? 2.0f : 1.0f));
}

void EffectCtrl::Update() {
  for (size_t i = 0; i < coinList.size();) {
    EffectProxy& p = *coinList[i];
    p.Follow();
    if (p.Tick(engine::Time::deltaTime)) {
      p.Recycle();
      coinList.erase(coinList.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void EffectCtrl::GetADReward(const MsgArgs& args) {
  const int type = args.Int(0);
  const bool active = args.Bool(1);
  if (type == kInCome)
    Send::SendMsgWith(SendType::GoldFX, active);
  else if (type == kExp)
    Send::SendMsgWith(SendType::ExpFX, active);
}
