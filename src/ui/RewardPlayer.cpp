/*
 * Plays the reward side of the game without a person when autoplay is on. Update runs the steps in
 * a fixed order; they look for open windows and shown buttons, count game time until a press is
 * due, and then act. Steps that need the screen report it, and Update passes that to TestProxy so
 * that purchases wait. The card redemption is a stage machine that spans many frames and keeps its
 * progress in the redeem fields, while KeptButton spares the repeated look-ups by path.
 */
#include "ui/RewardPlayer.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "ads/BankWindow.h"
#include "ads/RandomCashWindow.h"
#include "city/SceneMgr.h"
#include "city/TestProxy.h"
#include "economy/SignInWindow.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Engine.h"
#include "engine/SurveyWallPanel.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "framework/EngineExt.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/WindowMgr.h"
#include "sdk/CashEntrance.h"
#include "sdk/CashExchange.h"
#include "sdk/CashRedeem.h"
#include "sdk/Confirm.h"
#include "sdk/ExchangeWindows.h"
#include "sdk/ExtendBaseShopItem.h"
#include "sdk/GameSDK.h"
#include "sdk/RewardCollect.h"
#include "sdk/SdkWindowKit.h"
#include "sdk/WebAd.h"
#include "ui/MainWindow.h"

ZR_REGISTER_COMPONENT(RewardPlayer)

namespace {

// `--autoplay` adds the reward side of the automatic player beside the purchases (TestProxy).
const bool kAutoplayHook = [] {
  // Only the registration happens during static initialisation; the player object is made later,
  // when the hook is called with autoplay set.
  GameBoot::AddAfterLoad([](const BootOptions& options) {
    if (!options.autoplay) return;
    engine::GameObject* go = engine::GameObject::Create("RewardPlayer");
    go->AddComponent<RewardPlayer>();
  });
  return true;
}();

}  // namespace

// Holds only for the same root and the same path text. The first step is compared with the
// caller's root before any kept pointer is followed, and a failed search left no steps, so it does
// not hold either.
bool KeptButton::StillHolds(const engine::GameObject* root, std::string_view path) const {
  if (steps_.empty() || steps_.front().go != root || path_ != path) return false;
  // From the root down: an object whose children are unchanged still holds the next one.
  for (const Step& s : steps_)
    if (s.go->structureVersion() != s.structure || s.go->pendingDestroy()) return false;
  return true;
}

// Gives the kept object while its path still holds; otherwise walks down by name and records each
// object with its structure version. A null root returns at once and leaves the kept steps
// untouched.
engine::GameObject* KeptButton::Find(engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  if (StillHolds(root, path)) return found_;
  // Copied before the walk, which cuts path down to nothing.
  path_ = path;
  steps_.clear();
  button_ = nullptr;
  found_ = nullptr;
  engine::GameObject* cur = root;
  steps_.push_back({cur, cur->structureVersion()});
  // The walk of GameObject::Find, noting each object it went through.
  while (!path.empty() && cur) {
    // For "ingame/bt_tpr" the first turn takes "ingame" and leaves "bt_tpr"; the second finds no
    // slash, takes the rest and empties path, which ends the loop.
    const size_t slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // A leading or doubled slash gives an empty segment, which stays on the same object.
    if (seg.empty()) continue;
    engine::GameObject* next = nullptr;
    // The first child with the name wins; one about to be destroyed is passed over, so a
    // replacement of the same name can be found.
    for (const auto& ch : cur->children())
      if (ch->name == seg && !ch->pendingDestroy()) {
        next = ch.get();
        break;
      }
    cur = next;
    if (cur) steps_.push_back({cur, cur->structureVersion()});
  }
  if (!cur) {
    steps_.clear();  // nothing to keep: found again next time
    return nullptr;
  }
  found_ = cur;
  // Null when the object has no Button, so callers check button() even after a successful Find.
  button_ = cur->GetComponent<engine::Button>();
  return found_;
}

namespace {

// Presses `main` once the window has been read long enough (the close button when `main` cannot
// be pressed), counting the reading time in `shownFor`.
void PressAfterReading(engine::Button* main, engine::Button* close, float& shownFor) {
  // The close button is tried only when main is missing or its click fails. If neither takes the
  // click, the time stays past the limit and the next call tries again; a successful click starts
  // a new reading time, so a window that stays open is pressed again later.
  shownFor += engine::Time::deltaTime;
  if (shownFor < RewardPlayer::kWindowReadSeconds) return;
  if ((main && main->Click()) || (close && close->Click())) shownFor = 0;
}

}  // namespace

void RewardPlayer::Update() {
  (void)kAutoplayHook;
  if (!Launch::HasInstance() || !Launch::Instance()->init) return;  // the managers are not up yet
  // Runs even under a web advertisement or an open tip, and its result does not count as busy.
  CollectRewardOffer();
  // An open announcement is the purchases' business (TestProxy reads and closes it).
  bool busy = CloseWebAd();
  // An open tip stops the steps below, but busy stays false, so it does not hold the purchases.
  if (!busy && !WindowMgr::Instance().IsOpen("TipWindow")) {
    CheckInStep();
    TakeX2Offer();
    TapBalloon();
    // The first step that has the screen keeps the later ones from running in this frame, so their
    // timers stand still meanwhile.
    busy = CollectCashOffer() || CollectBank() || TakeSurvey() || RedeemCard();
  }
  // Written on each pass, so the hold ends with the first pass in which no step is busy.
  if (TestProxy* buyer = TestProxy::HasInstance() ? TestProxy::Instance() : nullptr) buyer->holdPurchases = busy;
}

void RewardPlayer::CheckInStep() {
  std::shared_ptr<Vuxa::CheckInInfo> info = Vuxa::GameSDK::checkInInfo();
  const bool open = WindowMgr::Instance().IsOpen("SignInWindow");
  // With today collected and the window closed there is nothing to do; with the window still open
  // the step goes on, to close it.
  if (!info || (!open && info->todayHasCheckIn)) return;
  signInWait -= engine::Time::deltaTime;  // stands still while an ad pauses the game
  if (signInWait > 0) return;
  // Set before the press, so a press that fails also waits the full time before the next try.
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
    if (auto* main = MainWindow::Instance()) go = offerButton_.Find(main->gameObject(), kOfferButton);
  // button() is read only after Find gave an object in this frame; before that it could belong to
  // an earlier search.
  auto* button = go && go->activeInHierarchy() ? offerButton_.button() : nullptr;
  if (!button || !button->interactable()) {
    // Hidden or disabled for one frame starts the count again, so the notice time must be
    // unbroken.
    offerShownFor = 0;
    return false;
  }
  offerShownFor += engine::Time::deltaTime;
  if (offerShownFor < kOfferNoticeSeconds) return false;
  // Cleared before the click, so a refused click waits another three seconds.
  offerShownFor = 0;
  return button->Click();
}

bool RewardPlayer::CloseWebAd() {
  Vuxa::WebAd* web = Vuxa::WebAd::HasInstance() ? Vuxa::WebAd::Instance() : nullptr;
  if (!web || web->webStatus == Vuxa::WebStatus::NONE) return false;
  engine::Button* close = web->btnClose.Get();
  // The click event is invoked directly here, not through Click().
  if (close && close->gameObject()->activeInHierarchy()) close->onClick.Invoke();
  // Also true before the close button appears, so the other steps and the purchases wait for the
  // whole advertisement.
  return true;
}

bool RewardPlayer::TapBalloon() {
  MainWindow* main = WindowMgr::Instance().IsOpen("MainWindow") ? MainWindow::Instance() : nullptr;
  engine::Button* balloon = main ? main->btnFly.Get() : nullptr;
  // As with the x2 offer, a balloon that leaves or is disabled loses the time counted so far.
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
  // The SDK has a window manager of its own, apart from the game's WindowMgr, and the reward offer
  // is looked up there.
  auto& sdkWindows = Vuxa::WindowMgr::Instance();
  auto* offer = sdkWindows.IsOpen("RewardCollect") ? sdkWindows.GetWindow<Vuxa::RewardCollect>() : nullptr;
  // Waiting for an ad clears the count, so the offer is read afresh once the ad is over.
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
  // A pending ad stops the count but keeps its value, and the offer still counts as busy.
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
  // With kBankCollectAt at 5, a bank of 3 dollars is visited only when it is full, and one of 5 or
  // more in either case. An empty bank or one already paying is left alone.
  if (dollars <= 0 || scenes.IsBankPaying() || (dollars < kBankCollectAt && !scenes.IsBankFull())) return false;
  if (!windows.IsOpen("MainWindow")) return false;
  // The window is used without a null check, which relies on the IsOpen test just before.
  auto* button = EngineExt::GetChildControl<engine::Button>(windows.GetWindow("MainWindow")->gameObject(),
                                                            "ingame/bt_bank");
  return button && button->Click();  // hidden while the cash-out program is off
}

bool RewardPlayer::TakeSurvey() {
  // Presses the button at a path only if it is shown; a null root, a missing object or a refused
  // click gives false.
  auto pressed = [](engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* button = go && go->activeInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  };
  WindowMgr& windows = WindowMgr::Instance();
  // Asked every frame: the walk over the whole scene only while a panel exists at all.
  auto* panel = engine::SurveyWallPanel::Alive() > 0
                    ? engine::Engine::Get().scene().FindObjectOfType<engine::SurveyWallPanel>()
                    : nullptr;
  // A panel about to be destroyed counts as closed, so its questions are not answered again.
  if (panel && panel->gameObject()->pendingDestroy()) panel = nullptr;
  const bool rewardShown = windows.IsOpen("CashWindow");
  // Forgotten once the window is gone, so the next reward window gets its own press.
  if (!rewardShown) surveyGetPressed = false;
  MainWindow* mainWindow = windows.IsOpen("MainWindow") ? MainWindow::Instance() : nullptr;
  engine::GameObject* main = mainWindow ? mainWindow->gameObject() : nullptr;
  engine::GameObject* button = main ? surveyButton_.Find(main, "ingame/bt_tpr") : nullptr;
  const bool offered = !surveyTaken && button && button->activeInHierarchy();
  if (!panel && !rewardShown && !offered) {
    surveyWait = 0;
    return false;
  }
  surveyWait += engine::Time::deltaTime;
  // Still true between steps, so the purchases stay held while the survey waits.
  if (surveyWait < kSurveyStepSeconds) return true;
  surveyWait = 0;
  // The reward window goes before the panel, and the panel before the button that starts the
  // survey.
  if (rewardShown) {
    // A reward window still open a step after its get button was pressed (its payment was
    // refused, or its button could not be pressed) is closed, so the player is not held up.
    if (!surveyGetPressed && pressed(windows.GetWindow("CashWindow")->gameObject(), "imgBg/#btnGet")) {
      surveyGetPressed = true;
    } else {
      windows.CloseWindow("CashWindow");
      surveyGetPressed = false;
    }
  } else if (panel) {
    // Only questions without a choice are answered, with the option number taken round: question
    // index 4 with 3 options gets option 1. The lower bound of 1 avoids a division by zero when a
    // question has no options.
    for (int q = 0; q < panel->QuestionCount(); ++q)
      if (panel->Choice(q) < 0) panel->Choose(q, q % std::max(1, panel->OptionCount(q)));
    pressed(panel->gameObject(), "Card/btnSubmit");
  } else {
    surveyTaken = true;  // once: a wall that does not open must not hold the player up again
    pressed(main, "ingame/bt_tpr");
  }
  return true;
}

namespace {

// Whether the cash covers a card of the mall that can be exchanged and whose requirements are met.
bool CashCoversACard() {
  // Missing shop or user data counts as not covered, so the redemption keeps waiting.
  auto shop = Vuxa::GameSDK::shopData();
  auto user = Vuxa::GameSDK::user();
  if (!shop || !user) return false;
  // One fitting card in any group is enough; the first entry of its consumes is compared with the
  // user's cash.
  for (const auto& group : Vuxa::CashExchange::ListableGroups(*shop))
    for (const auto& item : group.taskList)
      if (item.CanExchange(group.taskList) && !item.reviewing && item.consumes.front().value <= user->cashCoin &&
          Vuxa::ExtendBaseShopItem::CanRedeem(item))
        return true;
  return false;
}

// The exchange button of the mall's cheapest card that can be pressed, read from its price.
engine::Button* CheapestCard(Vuxa::CashExchange& mall) {
  engine::GameObject* list = mall.content.Get();
  if (!list) return nullptr;
  std::vector<engine::Button*> buttons;
  list->GetComponentsInChildren(buttons);
  engine::Button* best = nullptr;
  int bestCost = INT_MAX;
  for (engine::Button* b : buttons) {
    // Disabled buttons are left out here, so the cheapest card is chosen among those that can be
    // pressed.
    if (b->gameObject()->name != "btnExchange" || !b->interactable()) continue;
    engine::GameObject* cash = b->gameObject()->Find("imgCash");
    auto* price = cash ? cash->GetComponentInChildren<engine::Text>() : nullptr;
    if (!price) continue;
    const std::string& text = price->text;
    int cost = 0;
    // Only leading digits are read: "50 coins" gives 50, while text that starts with another
    // character is skipped.
    if (std::from_chars(text.data(), text.data() + text.size(), cost).ec != std::errc{}) continue;
    // The strict comparison keeps the first of several cards with the same price.
    if (cost < bestCost) {
      best = b;
      bestCost = cost;
    }
  }
  return best;
}

// False for a missing or hidden button as well as for a refused click, so a caller can keep its
// stage and try again.
bool Press(engine::Button* b) { return b && b->gameObject()->activeInHierarchy() && b->Click(); }

// The status text of the history's newest (first) line; empty without lines.
std::string NewestStatus(const Vuxa::CashExchangeStatus& history) {
  const engine::GameObject* list = history.content.Get();
  if (!list || list->children().empty()) return {};
  // A line without this text gives an empty status, which the Leaving stage treats like one not
  // yet read.
  const engine::Text* status = Vuxa::SdkWindowKit::TextIn(list->children().front().get(), "txtStatus");
  return status ? status->text : std::string();
}

}  // namespace

// Each call does a small piece of work and keeps the rest for later. The usual path is Waiting,
// Mall, Card, Confirm, Confirmed, History and Leaving; while the status is still open it goes
// round through Settling, Recheck, History and Leaving before Done. Waiting and Settling run on
// the main screen and give false until the entrance is pressed, so purchases can go on.
bool RewardPlayer::RedeemCard() {
  if (redeemStage == RedeemStage::Done) return false;
  auto& windows = Vuxa::WindowMgr::Instance();
  if (redeemStage == RedeemStage::Waiting || redeemStage == RedeemStage::Settling) {
    const bool settling = redeemStage == RedeemStage::Settling;
    if (settling) {
      redeemWait += engine::Time::deltaTime;
      if (redeemWait < kRedeemRecheckSeconds) return false;
    }
    auto* entrance = Vuxa::CashEntrance::Find();
    // A recheck only reads the history, so unlike the first visit it does not ask whether the cash
    // covers a card.
    if (!entrance || !entrance->ButtonShown() || !WindowMgr::Instance().IsOpen("MainWindow") ||
        (!settling && !CashCoversACard()))
      return false;
    // If the entrance does not take the press, the stage stays and the next call tries again.
    if (Press(entrance->btnCash.Get())) {
      redeemStage = settling ? RedeemStage::Recheck : RedeemStage::Mall;
      redeemWait = redeemStuck = 0;
      engine::log::Info(fmt::format("RewardPlayer: gift-card redemption opens the mall{0} at game second {1:.1f}",
                                    settling ? " for the card's history" : "", engine::Time::time));
    }
    return true;
  }
  // Tested before the timers grow, so loading time counts neither toward the next step nor toward
  // giving up.
  if (windows.IsOpen("Loading")) return true;  // the SDK is answering
  redeemWait += engine::Time::deltaTime;
  redeemStuck += engine::Time::deltaTime;
  auto* mall = windows.IsOpen("CashExchange") ? windows.GetWindow<Vuxa::CashExchange>() : nullptr;
  auto* card = windows.IsOpen("CashRedeem") ? windows.GetWindow<Vuxa::CashRedeem>() : nullptr;
  auto* confirm = windows.IsOpen("CashConfirm") ? windows.GetWindow<Vuxa::CashConfirm>() : nullptr;
  auto* history = windows.IsOpen("CashExchangeStatus") ? windows.GetWindow<Vuxa::CashExchangeStatus>() : nullptr;
  auto* message = windows.IsOpen("Confirm") ? windows.GetWindow<Vuxa::Confirm>() : nullptr;
  // Changes the stage and restarts only redeemStuck; redeemWait goes on pacing the presses across
  // stages.
  auto next = [this](RedeemStage stage) {
    redeemStage = stage;
    redeemStuck = 0;
    // Indexed by the stage's number, so the names must keep the order of RedeemStage: Settling is
    // 7 and finds "settling".
    static constexpr const char* kNames[] = {"waiting", "mall",    "card",     "confirmation", "confirmed",
                                             "history", "leaving", "settling", "recheck",      "done"};
    engine::log::Info(fmt::format("RewardPlayer: gift-card redemption: {0} at game second {1:.1f}",
                                  kNames[static_cast<int>(stage)], engine::Time::time));
  };
  // The exchange's refresh closes the card window soon after the confirmation closed: the
  // history is opened at once.
  if (redeemStage == RedeemStage::Confirmed && !confirm) {
    // Stands before the step wait, so the press need not wait for the next 1.5 seconds.
    if (card && Press(card->btnHistory.Get()))
      next(RedeemStage::History);
    else if (!card)
      next(RedeemStage::Leaving);  // already closed: its history cannot be reached
    return true;
  }
  if (redeemWait < kRedeemStepSeconds) return true;
  redeemWait = 0;
  // Measured within one stage, since each stage change starts redeemStuck again.
  if (redeemStuck > kRedeemGiveUpSeconds) {
    engine::log::Warn("RewardPlayer: the gift-card redemption waited too long; its windows are closed");
    for (const char* name : {"Confirm", "CashExchangeStatus", "CashConfirm", "CashRedeem", "CashExchange"})
      if (windows.IsOpen(name)) windows.CloseWindow(name);
    next(RedeemStage::Done);
    return true;
  }
  // A message is answered before the stage's own work, such as the one that follows the sending of
  // a code.
  if (message) {
    Press(message->btnOk.Get());
    return true;
  }
  switch (redeemStage) {
    case RedeemStage::Mall:
      if (card) {
        next(RedeemStage::Card);
      } else if (mall) {
        // The press does not change the stage; the card window, seen at a later step, does. With
        // no card to press for more than 1.5 * 4 = 6 seconds, the mall is left.
        if (engine::Button* b = CheapestCard(*mall))
          Press(b);
        else if (redeemStuck > kRedeemStepSeconds * 4)
          next(RedeemStage::Leaving);  // nothing to press
      }
      return true;
    case RedeemStage::Card:
      // Looked at first, because the card window may still be open when the confirmation appears.
      if (confirm) {
        next(RedeemStage::Confirm);
      } else if (!card) {
        next(RedeemStage::Leaving);
      } else if (engine::Button* redeem = card->btnRedeem.Get(); redeem && redeem->interactable()) {
        Press(redeem);
      } else {
        Press(card->btnClose.Get());  // requirements not met
        next(RedeemStage::Leaving);
      }
      return true;
    case RedeemStage::Confirm: {
      if (!confirm) {
        next(RedeemStage::Leaving);
        return true;
      }
      engine::InputField* account = confirm->inAccount.Get();
      engine::InputField* code = confirm->inVerification.Get();
      engine::Toggle* terms = confirm->toggle.Get();
      // One action a step: each branch tests what the form still lacks, so the next step goes on
      // where this one ended. A field that does not exist is passed over.
      if (account && account->text().empty()) {
        account->SetText(kRedeemAddress);
      } else if (code && code->text().empty() && !redeemCodeAsked) {
        // Set only when the press succeeds, so a refused press is repeated; after that the next
        // step types the code.
        redeemCodeAsked = Press(confirm->btnSend.Get());
      } else if (code && code->text().empty()) {
        code->SetText(kRedeemCode);
      } else if (terms && !terms->isOn()) {
        terms->SetIsOn(true);
      } else if (Press(confirm->btnConfirm.Get())) {
        // Kept because a recheck finds the card in the mall by this id after the confirmation has
        // closed.
        redeemTaskId = confirm->taskId;
        next(RedeemStage::Confirmed);
      }
      return true;
    }
    // Reached only with the confirmation still open; the closed case is handled before the switch.
    case RedeemStage::Confirmed: return true;  // waiting for the answer
    case RedeemStage::History:
      if (!history) {
        next(RedeemStage::Leaving);
      } else if (history->LineCount() > 0) {
        // Read only once a line exists; an open history without lines keeps the stage and is
        // looked at again at the next step.
        redeemStatus = NewestStatus(*history);
        engine::log::Info(
            fmt::format("RewardPlayer: gift-card redemption: the history shows \"{0}\" at game second {1:.1f}",
                        redeemStatus, engine::Time::time));
        Press(history->btnOk.Get());
        next(RedeemStage::Leaving);
      }
      return true;
    case RedeemStage::Recheck:
      if (history) {
        next(RedeemStage::History);
      } else if (const auto* shown = mall ? mall->CardOf(redeemTaskId) : nullptr) {
        // The history this opens is seen at a later step, which then changes the stage.
        Press(shown->face.Get());
      } else if (mall && redeemStuck > kRedeemStepSeconds * 4) {
        engine::log::Warn("RewardPlayer: the mall does not show the redeemed card " + redeemTaskId);
        // An empty status alone would make Leaving start another recheck; the count set to its
        // limit on the next line prevents that.
        redeemStatus.clear();
        redeemRechecks = kRedeemRechecks;  // nothing more to look at
        next(RedeemStage::Leaving);
      } else if (!mall) {
        next(RedeemStage::Leaving);
      }
      return true;
    case RedeemStage::Leaving:
      // One window is closed a step, and the stage stays until none of the four is open. Only then
      // is it decided whether to come back or to finish.
      if (history)
        Press(history->btnOk.Get());
      else if (confirm)
        Press(confirm->btnClose.Get());
      else if (card)
        Press(card->btnClose.Get());
      else if (mall)
        Press(mall->btnClose.Get());
      else if (!redeemTaskId.empty() && (redeemStatus.empty() || redeemStatus == "Redeeming") &&
               redeemRechecks < kRedeemRechecks) {
        // Counted when the wait begins, so 40 rounds of 30 seconds make at least 20 minutes of
        // waiting before the redemption ends with the status still open.
        ++redeemRechecks;
        redeemWait = 0;
        next(RedeemStage::Settling);
        // The screen is free again, so purchases can go on until the recheck.
        return false;
      } else {
        next(RedeemStage::Done);
      }
      return true;
    // These stages return before the switch: Done at the top, the other two in the entrance block.
    case RedeemStage::Waiting:
    case RedeemStage::Settling:
    case RedeemStage::Done: break;
  }
  return false;
}
