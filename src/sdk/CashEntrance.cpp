/*
 * Shows the cash balance button and keeps it current. Awake finds the controls and hides the
 * button; Update then polls each frame until the SDK data is ready, announces this, shows the
 * button and fills it through Refresh. From then on messages drive it: a cash change updates the
 * balance, with a floating amount if one is given, and an exchange update reloads the SDK data
 * after a delay. Delayed steps hold weak references, since the component may be gone when they
 * run.
 */
#include "sdk/CashEntrance.h"

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefRead.h"
#include "engine/Prefs.h"
#include "engine/Tween.h"
#include "framework/EngineExt.h"
#include "framework/WindowMgr.h"
#include "sdk/CashExchange.h"
#include "sdk/ExtendBaseShopItem.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(CashEntrance)

CashEntrance* CashEntrance::Find() {
  static engine::Weak<CashEntrance> known;
  if (alive_ == 0) return nullptr;
  // The remembered entrance is trusted only while it is the sole one alive; with several, another
  // might come first in the scene. It must also be active and not about to be destroyed, itself or
  // through a parent, or the scene is searched again.
  if (CashEntrance* e = known.Get(); e && alive_ == 1) {
    const engine::GameObject* go = e->gameObject();
    if (!e->pendingDestroy() && go->activeInHierarchy() && !go->pendingDestroyInHierarchy()) return e;
  }
  CashEntrance* found = engine::Engine::Get().scene().FindObjectOfType<CashEntrance>();
  known.Reset(found);
  return found;
}

namespace {

// HasInstance is asked first, so Instance is reached only when there is one. User and shop must
// both be present, as Refresh reads both.
bool SDKReady() {
  return PelkoSDK::HasInstance() && PelkoSDK::Instance()->showPPEntrance() && GameSDK::initSucc() && GameSDK::user() &&
         GameSDK::shopData();
}

}  // namespace

void CashEntrance::Awake() {
  engine::GameObject* root = gameObject();
  btnCash.Reset(EngineExt::NeedChildControl<engine::Button>(root, "btnCash", "CashEntrance", "Button"));
  txtCashAmount.Reset(EngineExt::NeedChildControl<engine::Text>(root, "btnCash/txtCashAmount", "CashEntrance", "Text"));
  txtAdd.Reset(EngineExt::NeedChildControl<engine::Text>(root, "btnCash/txtAdd", "CashEntrance", "Text"));
  addAnimator.Reset(EngineExt::NeedChildControl<engine::Animator>(root, "btnCash/txtAdd", "CashEntrance", "Animator"));
  imgRedTip.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "btnCash/imgRedTip", "CashEntrance", "object"));
  finger.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "btnCash/Finger", "CashEntrance", "object"));
  // Remembers the authored position before any float moves the text; each float starts from here.
  if (engine::Text* add = txtAdd.Get()) addRest_ = add->transform().localPosition;
  if (engine::Button* b = btnCash.Get()) {
    // The hidden state doubles as the "not ready yet" flag that Update tests through ButtonShown.
    b->gameObject()->SetActive(false);
    SdkWindowKit::Hook(b, this, [this] { OnClickCash(); });
  }
  engine::GameObject::DontDestroyOnLoad(root);
}

void CashEntrance::Start() {
  subs.Listen<msg::CashChange>(this, &CashEntrance::OnCashChange);
  subs.Listen<msg::UpdateExchangeView>(this, &CashEntrance::OnUpdateExchangeView);
}

// Undoes the subscriptions from Start and the click hook from Awake, both of which refer to this
// component.
void CashEntrance::OnDestroy() {
  subs.Clear();
  SdkWindowKit::Unhook(btnCash.Get(), this);
}

void CashEntrance::Update() {
  // Once the button is shown, the first test ends each later frame cheaply, and InitSDKFinish is
  // not sent again while it stays visible.
  if (ButtonShown() || !SDKReady()) return;
  Send::SendMsg(msg::InitSDKFinish{true});
  SdkWindowKit::SetActive(btnCash.Get() ? btnCash.Get()->gameObject() : nullptr, true);
  SdkWindowKit::LogPlaces("CashEntrance", {SdkWindowKit::PlaceOf("btnCash", btnCash.Get())});
  Refresh();
}

bool CashEntrance::ButtonShown() const {
  const engine::Button* b = btnCash.Get();
  return b && b->gameObject()->activeSelf();
}

void CashEntrance::ShowTips(bool isShow) { SdkWindowKit::SetActive(finger.Get(), isShow); }

void CashEntrance::SetBalance(int cash) { SdkWindowKit::SetText(txtCashAmount.Get(), fmt::format("${0}", cash)); }

void CashEntrance::Refresh() {
  auto shop = GameSDK::shopData();
  auto user = GameSDK::user();
  // Either record may be absent, for instance when a message arrives before the SDK data; the
  // display then stays as it was.
  if (!shop || !user) return;
  SetBalance(user->cashCoin);
  SdkWindowKit::SetActive(imgRedTip.Get(), ExtendBaseShopItem::CanBuy(CashExchange::ListableGroups(*shop), *user));
}

void CashEntrance::OnClickCash() {
  SdkWindowKit::PlayClick();
  engine::GameObject* tips = finger.Get();
  // The hint counts as used only if the finger was visible at the click. Opening the mall without
  // it leaves the flag unset, so the hint can still be shown later.
  if (!engine::ReadFlag(engine::Prefs(), CASH_TIPS_KEY, false) && tips && tips->activeSelf()) {
    engine::Prefs().SetInt(CASH_TIPS_KEY, 1);
    tips->SetActive(false);
  }
  WindowMgr::Instance().OpenWindow("CashExchange");
  GameSDK::TriggerPoint("openCashMall");
  if (PelkoSDK::HasInstance()) PelkoSDK::Instance()->dismissBannerAds();
}

void CashEntrance::OnCashChange(const msg::CashChange& m) {
  // Runs first because it also updates the red dot. The balance it writes comes from the account
  // record; the amount carried by the message replaces it below, at once or after the delay.
  Refresh();
  engine::log::Info("OnCashChange " + std::to_string(m.cash));
  if (!m.added) {
    SetBalance(m.cash);
    return;
  }
  if (engine::Text* add = txtAdd.Get()) {
    add->SetText(fmt::format("+{0}", *m.added));
    add->gameObject()->SetActive(true);
    FloatAdded(*add);
  }
  if (engine::Animator* anim = addAnimator.Get()) anim->Play("FloatCash", 0, 0);
  engine::Weak<CashEntrance> self(this);
  // The amount is copied because the message is only a reference and may not outlive this call.
  const int cash = m.cash;
  EngineExt::DelayCall(
      this,
      [self, cash] {
        if (CashEntrance* e = self.Get()) e->SetBalance(cash);
      },
      kBalanceDelay);
}

void CashEntrance::FloatAdded(engine::Text& add) {
  // Running tweens are stopped before the reset; otherwise an earlier fade could hide the new
  // amount when it ends. Restoring the position and full alpha keeps quick successive amounts from
  // drifting upward or starting half faded.
  engine::Tweens::Kill(add.gameObject());
  engine::Tweens::Kill(&add);
  add.transform().localPosition = addRest_;
  add.color.a = 1;
  engine::DOLocalMove(add.transform(), addRest_ + engine::Vec3{0, kFloatRise, 0}, kBalanceDelay);
  engine::Weak<engine::Text> text(&add);
  // Hides the object at the end of the fade, the same moment the delayed balance is due, since
  // both use kBalanceDelay.
  engine::DOFade(add, 0, kBalanceDelay).SetEase(engine::Ease::InQuad).OnComplete([text] {
    if (engine::Text* t = text.Get()) t->gameObject()->SetActive(false);
  });
}

void CashEntrance::OnUpdateExchangeView() {
  engine::Weak<CashEntrance> self(this);
  EngineExt::DelayCall(
      this,
      [self] {
        // The component is checked twice: when the delay ends, before data is requested, and again
        // when the data callback runs, as it may be destroyed in either wait.
        if (!self.Get()) return;
        GameSDK::UpdateSDKData([self] {
          if (CashEntrance* e = self.Get()) e->Refresh();
        });
      },
      kRefreshDelay);
}

}  // namespace Vuxa
