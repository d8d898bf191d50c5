#include "ui/RewardPlayer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "ads/BankWindow.h"
#include "ads/RandomCashWindow.h"
#include "city/SceneMgr.h"
#include "city/TestProxy.h"
#include "economy/SignInWindow.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SurveyWallPanel.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "framework/EngineExt.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/RewardCollect.h"
#include "sdk/WebAd.h"
#include "ui/MainWindow.h"

ZR_REGISTER_COMPONENT(RewardPlayer)

namespace {

// `--autoplay` adds the reward side of the automatic player beside the purchases (TestProxy).
const bool kAutoplayHook = [] {
  GameBoot::AddAfterLoad([](const BootOptions& options) {
    if (!options.autoplay) return;
    engine::GameObject* go = engine::GameObject::Create("RewardPlayer");
    go->AddComponent<RewardPlayer>();
  });
  return true;
}();

}  // namespace

namespace {

// Presses `main` once the window has been read long enough (the close button when `main` cannot
// be pressed), counting the reading time in `shownFor`.
void PressAfterReading(engine::Button* main, engine::Button* close, float& shownFor) {
  shownFor += engine::Time::deltaTime;
  if (shownFor < RewardPlayer::kWindowReadSeconds) return;
  if ((main && main->Click()) || (close && close->Click())) shownFor = 0;
}

}  // namespace

void RewardPlayer::Update() {
  (void)kAutoplayHook;
  if (!Launch::HasInstance() || !Launch::Instance()->init) return;  // the managers are not up yet
  CollectRewardOffer();
  // An open announcement is the purchases' business (TestProxy reads and closes it).
  bool busy = CloseWebAd();
  if (!busy && !WindowMgr::Instance().IsOpen("TipWindow")) {
    CheckInStep();
    TakeX2Offer();
    TapBalloon();
    busy = CollectCashOffer() || CollectBank() || TakeSurvey();
  }
  if (TestProxy* buyer = TestProxy::HasInstance() ? TestProxy::Instance() : nullptr) buyer->holdPurchases = busy;
}

void RewardPlayer::CheckInStep() {
  std::shared_ptr<Vuxa::CheckInInfo> info = Vuxa::GameSDK::checkInInfo();
  const bool open = WindowMgr::Instance().IsOpen("SignInWindow");
  if (!info || (!open && info->todayHasCheckIn)) return;
  signInWait -= engine::Time::deltaTime;  // stands still while an ad pauses the game
  if (signInWait > 0) return;
  signInWait = kSignInPressSeconds;
  if (!open) {
    MainWindow* main = MainWindow::Instance();
    if (engine::Button* b = main ? main->btnSignIn.Get() : nullptr) b->Click();
    return;
  }
  SignInWindow* win = SignInWindow::Instance();
  engine::Button* b = win ? (info->todayHasCheckIn ? win->btnClose.Get() : win->btnSignIn.Get()) : nullptr;
  if (b) b->Click();
}

bool RewardPlayer::TakeX2Offer() {
  static constexpr const char* kOfferButton = "ingame/AdRewardPlane/bt_bonus";
  WindowMgr& windows = WindowMgr::Instance();
  engine::GameObject* go = nullptr;
  if (windows.IsOpen("MainWindow"))
    if (auto* main = windows.GetWindow("MainWindow")) go = main->gameObject()->Find(kOfferButton);
  auto* button = go && go->activeInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
  if (!button || !button->interactable()) {
    offerShownFor = 0;
    return false;
  }
  offerShownFor += engine::Time::deltaTime;
  if (offerShownFor < kOfferNoticeSeconds) return false;
  offerShownFor = 0;
  return button->Click();
}

bool RewardPlayer::CloseWebAd() {
  Vuxa::WebAd* web = Vuxa::WebAd::HasInstance() ? Vuxa::WebAd::Instance() : nullptr;
  if (!web || web->webStatus == Vuxa::WebStatus::NONE) return false;
  engine::Button* close = web->btnClose.Get();
  if (close && close->gameObject()->activeInHierarchy()) close->onClick.Invoke();
  return true;
}

bool RewardPlayer::TapBalloon() {
  MainWindow* main = WindowMgr::Instance().IsOpen("MainWindow") ? MainWindow::Instance() : nullptr;
  engine::Button* balloon = main ? main->btnFly.Get() : nullptr;
  if (!balloon || !balloon->gameObject()->activeInHierarchy() || !balloon->interactable()) {
    balloonShownFor = 0;
    return false;
  }
  balloonShownFor += engine::Time::deltaTime;
  if (balloonShownFor < kOfferNoticeSeconds) return false;
  balloonShownFor = 0;
  return balloon->Click();
}

bool RewardPlayer::CollectRewardOffer() {
  auto& sdkWindows = Vuxa::WindowMgr::Instance();
  auto* offer = sdkWindows.IsOpen("RewardCollect") ? sdkWindows.GetWindow<Vuxa::RewardCollect>() : nullptr;
  if (!offer || offer->WaitingForAd()) {
    rewardOfferShownFor = 0;
    return false;
  }
  rewardOfferShownFor += engine::Time::deltaTime;
  if (rewardOfferShownFor < kOfferReadSeconds) return false;
  rewardOfferShownFor = 0;
  engine::Button* collect = offer->btnCollect.Get();
  return collect && collect->Click();
}

bool RewardPlayer::CollectCashOffer() {
  WindowMgr& windows = WindowMgr::Instance();
  if (!windows.IsOpen("RandomCashWindow")) {
    cashShownFor = 0;
    return false;
  }
  RandomCashWindow* offer = windows.GetWindow<RandomCashWindow>();
  if (offer && !offer->adPending) PressAfterReading(offer->btnCollect.Get(), offer->btnClose.Get(), cashShownFor);
  return true;
}

bool RewardPlayer::CollectBank() {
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

bool RewardPlayer::TakeSurvey() {
  auto pressed = [](engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* button = go && go->activeInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  };
  WindowMgr& windows = WindowMgr::Instance();
  auto* panel = engine::Engine::Get().scene().FindObjectOfType<engine::SurveyWallPanel>();
  if (panel && panel->gameObject()->pendingDestroy()) panel = nullptr;
  const bool rewardShown = windows.IsOpen("CashWindow");
  if (!rewardShown) surveyGetPressed = false;
  engine::GameObject* main = windows.IsOpen("MainWindow") ? windows.GetWindow("MainWindow")->gameObject() : nullptr;
  engine::GameObject* button = main ? main->Find("ingame/bt_tpr") : nullptr;
  const bool offered = !surveyTaken && button && button->activeInHierarchy();
  if (!panel && !rewardShown && !offered) {
    surveyWait = 0;
    return false;
  }
  surveyWait += engine::Time::deltaTime;
  if (surveyWait < kSurveyStepSeconds) return true;
  surveyWait = 0;
  if (rewardShown) {
    // A reward window still open a step after its get button was pressed has no logic behind the
    // button: it is closed instead.
    if (!surveyGetPressed && pressed(windows.GetWindow("CashWindow")->gameObject(), "imgBg/#btnGet")) {
      surveyGetPressed = true;
    } else {
      windows.CloseWindow("CashWindow");
      surveyGetPressed = false;
    }
  } else if (panel) {
    for (int q = 0; q < panel->QuestionCount(); ++q)
      if (panel->Choice(q) < 0) panel->Choose(q, q % std::max(1, panel->OptionCount(q)));
    pressed(panel->gameObject(), "Card/btnSubmit");
  } else {
    surveyTaken = true;  // once: a wall that does not open must not hold the player up again
    pressed(main, "ingame/bt_tpr");
  }
  return true;
}
