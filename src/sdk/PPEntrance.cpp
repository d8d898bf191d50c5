/*
 * Polls for the account record and turns a hidden balance button on once that record is held.
 * Update drives everything: it spaces out the requests, asks DataReady, and on success runs
 * OnAppear, shows the button and fills it through Refresh. The virtual steps let a derived
 * entrance keep this loop with its own data, text and click.
 */
#include "sdk/PPEntrance.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/PPRules.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(PPEntrance)

namespace {

bool ProgramOn() { return PelkoSDK::HasInstance() && PelkoSDK::Instance()->showPPEntrance() && GameSDK::initSucc(); }

}  // namespace

void PPEntrance::Awake() {
  engine::GameObject* root = gameObject();
  btnPP.Reset(EngineExt::NeedChildControl<engine::Button>(root, "btnPP", "PPEntrance", "Button"));
  txtPPAmount.Reset(EngineExt::NeedChildControl<engine::Text>(root, "btnPP/txtPPAmount", "PPEntrance", "Text"));
  imgRedTip.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "btnPP/imgRedTip", "PPEntrance", "object"));
  if (engine::Button* b = btnPP.Get()) {
    // Hidden here because the button's own active flag is the state Update tests through
    // ButtonShown.
    b->gameObject()->SetActive(false);
    SdkWindowKit::Hook(b, this, [this] { OnClickPP(); });
  }
  engine::GameObject::DontDestroyOnLoad(root);
}

void PPEntrance::Start() { subs.Listen<msg::UpdateExchangeView>(this, &PPEntrance::OnUpdateExchangeView); }

void PPEntrance::OnDestroy() {
  subs.Clear();
  SdkWindowKit::Unhook(btnPP.Get(), this);
}

void PPEntrance::Update() {
  if (!ProgramOn()) return;
  tryUpdateTime -= engine::Time::deltaTime;
  // The timer starts at 0, so the first try falls in the first frame with the program on. The
  // count rises before the test: tries 1 to 9 each set 0.2 s, the tenth and later ones 5 s.
  if (tryUpdateTime <= 0) {
    if (!GameSDK::user()) GameSDK::UpdateUserInfo();
    ++tryTimes;
    tryUpdateTime = tryTimes < kQuickTries ? kQuickRetry : TRY_UPDATE_INTVAL;
  }
  // Activating the button makes this condition false, so the appear event is not sent again in
  // later frames.
  if (DataReady() && !ButtonShown()) {
    OnAppear();
    SdkWindowKit::SetActive(btnPP.Get() ? btnPP.Get()->gameObject() : nullptr, true);
    Refresh();
    RefreshSDKData();
  }
}

bool PPEntrance::DataReady() const { return GameSDK::user() != nullptr; }

void PPEntrance::OnAppear() { GameSDK::TriggerPoint("ppEntranceAppear"); }

bool PPEntrance::ButtonShown() const {
  const engine::Button* b = btnPP.Get();
  return b && b->gameObject()->activeSelf();
}

void PPEntrance::Refresh() {
  SdkWindowKit::SetActive(imgRedTip.Get(), false);
  if (auto user = GameSDK::user()) SdkWindowKit::SetText(txtPPAmount.Get(), SdkWindowKit::PPAmountText(user->ppCoin));
}

void PPEntrance::RefreshSDKData() {
  // The callback holds a weak handle because the entrance may be destroyed before the SDK data
  // arrives.
  engine::Weak<PPEntrance> self(this);
  GameSDK::UpdateSDKData([self] {
    if (PPEntrance* e = self.Get()) e->Refresh();
  });
}

void PPEntrance::OnClickPP() {
  SdkWindowKit::PlayClick();
  WindowMgr::Instance().OpenWindow("PPMain", MsgArgs::Of(PPRules::Get().GetPPMaxLimit()));
  GameSDK::TriggerPoint("openPPMall");
}

void PPEntrance::OnUpdateExchangeView() {
  Refresh();
  engine::Weak<PPEntrance> self(this);
  EngineExt::DelayCall(
      this,
      [self] {
        if (PPEntrance* e = self.Get()) e->RefreshSDKData();
      },
      kRefreshDelay);
}

}  // namespace Vuxa
