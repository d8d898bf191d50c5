/*
 * Runs the rising amount texts and passes on two of the ad offers as effect messages. ShowCoin
 * takes an object from the pool, writes its text and hands it to an EffectProxy in coinList.
 * Update then moves each proxy once a frame and gives it back to the pool when its rise is over.
 */
#include "city/EffectCtrl.h"

#include <fmt/format.h>

#include "city/PathCtrl.h"
#include "economy/IAdRewards.h"
#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Visuals.h"
#include "framework/BigNumber.h"
#include "framework/ObjectPool.h"
#include "framework/Messages.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(EffectCtrl)

void EffectCtrl::Awake() {
  SingletonMonoBehavior<EffectCtrl>::Awake();
  if (Instance() != this) return;
  subs.Listen<msg::GetADReward>(this, &EffectCtrl::GetADReward);
}

void EffectCtrl::OnDestroy() {
  if (_Instance.Get() != this) return;
  subs.Clear();
  _Instance.Reset();
}

void EffectCtrl::ShowCoin(engine::Vec3 pos, const BigNumber& amount, engine::Transform* target, bool isGold) {
  ObjectPool* pool = ObjectPool::Instance.Get();
  engine::GameObject* go = pool ? pool->GetObj(isGold ? "Effect/Cash" : "Effect/Coin") : nullptr;
  if (!go) return;
  // With a multiplier of 2, a gold amount of 50 is shown as 100, while a dollar amount of 3 stays
  // 3.
  const BigNumber shown = isGold ? amount : amount * static_cast<double>(AdRewards::Get().GoldMultiple());
  if (engine::GameObject* text = go->Find("Text"))
    if (auto* t = text->GetComponent<engine::TextMesh>()) t->text = fmt::format("+{}", shown.ToSimpleString());
  coinList.push_back(std::make_unique<EffectProxy>(go, pos, target, isGold ? 2.0f : 1.0f, isGold ? 2.0f : 1.0f));
}

void EffectCtrl::Update() {
  PathCtrl::ApplyMoves();  // the coins follow the cars where they are shown this frame
  // The index moves on only when nothing was erased, since erasing brings the next proxy to the
  // same index.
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

void EffectCtrl::GetADReward(const msg::GetADReward& m) {
  const int type = static_cast<int>(m.type);
  const bool active = m.active;
  if (type == kInCome)
    Send::SendMsg(msg::GoldFX{active});
  else if (type == kExp)
    Send::SendMsg(msg::ExpFX{active});
}
