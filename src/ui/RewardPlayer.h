#pragma once
// The reward side of the automatic player (`--autoplay`, beside TestProxy, which buys). Like a
// player it takes the reward offers, each window read for a moment before its button is pressed:
// once a day it checks in (CheckInStep); it taps a shown x2 offer and the flying balloon after a few
// seconds; it collects
// an open PayPal-card reward offer (RewardCollect) or cash offer (RandomCashWindow); it empties the
// city's bank once it holds some dollars; and once in a run it takes the survey (presses the survey
// button, answers the panel, submits and collects the reward window); it closes a showing web
// advertisement once its close button appears; and once in a run, when its cash covers the cheapest
// gift card of the mall, it redeems that card (RedeemCard). While a bank, cash, survey, web
// advertisement or cash-out window has the screen, TestProxy buys nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// A button found by its path under a root, kept while the objects along the path keep the children
// and components they had (names are given as objects are made), so the player's look-ups every
// frame do not walk the children by name; anything else finds it afresh.
class KeptButton {
 public:
  // The object at `path` under `root` (what GameObject::Find gives) and its Button, or nullptrs.
  engine::GameObject* Find(engine::GameObject* root, std::string_view path);
  engine::Button* button() const { return button_; }

 private:
  struct Step {
    const engine::GameObject* go;
    uint64_t structure;
  };
  bool StillHolds(const engine::GameObject* root, std::string_view path) const;
  std::string path_;
  std::vector<Step> steps_;  // the root and every object found under it, the last the result
  engine::GameObject* found_ = nullptr;
  engine::Button* button_ = nullptr;
};

class RewardPlayer : public SingletonMonoBehavior<RewardPlayer> {
  ZR_COMPONENT(RewardPlayer)
 public:
  static constexpr float kOfferNoticeSeconds = 3.0f;
  float offerShownFor = 0;    // game seconds the x2 offer button has been up
  float balloonShownFor = 0;  // game seconds the balloon has been flying
  static constexpr float kOfferReadSeconds = 1.0f;
  float rewardOfferShownFor = 0;  // game seconds the open reward offer has been showing

  static constexpr float kSignInPressSeconds = 2.0f;
  float signInWait = 0;  // game seconds before the next press in the sign-in step
  static constexpr float kSurveyStepSeconds = 1.0f;
  float surveyWait = 0;           // game seconds since the survey step last acted
  bool surveyTaken = false;       // the survey button was pressed in this run
  bool surveyGetPressed = false;  // the reward window's get button was pressed in the last step

  static constexpr int kBankCollectAt = 5;  // dollars in the bank worth a visit (or a full bank)
  static constexpr float kWindowReadSeconds = 1.0f;
  float bankShownFor = 0;  // game seconds the bank window has been showing since its last press
  float cashShownFor = 0;  // the same for the cash offer

  void Update() override;

  // While today is not checked in, or the sign-in window is open: opens the window with the main
  // window's sign-in button, presses its sign-in button (the simulated ad decides whether it pays)
  // and, once today is collected, its close button. One press every kSignInPressSeconds.
  void CheckInStep();
  // Taps the x2 offer button of the main screen once it has been up for kOfferNoticeSeconds; true
  // when it was tapped.
  bool TakeX2Offer();
  // Taps the flying balloon once it has been up for kOfferNoticeSeconds (a cash balloon opens the
  // cash offer, a PayPal-card balloon the reward offer, a money balloon plays its ad); true when it
  // was tapped.
  bool TapBalloon();
  // Presses the collect button of a reward offer that has shown for kOfferReadSeconds; true when
  // it pressed.
  bool CollectRewardOffer();
  // Opens the bank from the main window's bank button and collects it; true while it is busy with
  // the bank.
  bool CollectBank();
  // Presses the collect button of an open cash offer; true while the offer shows.
  bool CollectCashOffer();
  // The survey step alone; true while the survey (panel or reward window) has the screen.
  bool TakeSurvey();
  // Closes a showing web advertisement once its close button appears; true while one shows.
  bool CloseWebAd();

  // Once in a run, when the cash covers the cheapest card the mall offers: presses the cash
  // entrance, the cheapest card of the mall and Redeem; in the confirmation it types kRedeemAddress,
  // has a code sent (and reads and closes the message), types the code, ticks the terms and
  // confirms; then it opens the card's history from the card window (at once: the exchange's
  // refresh closes the card window), reads it once its lines came and closes it and the mall.
  // While the history's newest line says "Redeeming", it comes back every kRedeemRecheckSeconds
  // (the cash entrance, then the card's face in the mall, which opens its history whatever the
  // card's stock) until the line shows how the withdrawal ended, at most kRedeemRechecks times.
  // One press every kRedeemStepSeconds; true while the cash-out windows have the screen.
  bool RedeemCard();
  static constexpr const char* kRedeemAddress = "player@example.com";
  static constexpr const char* kRedeemCode = "123456";
  static constexpr float kRedeemStepSeconds = 1.5f;
  static constexpr float kRedeemGiveUpSeconds = 600.0f;  // a window that waits this long is closed
  static constexpr float kRedeemRecheckSeconds = 30.0f;
  static constexpr int kRedeemRechecks = 40;
  enum class RedeemStage { Waiting, Mall, Card, Confirm, Confirmed, History, Leaving, Settling, Recheck, Done };
  RedeemStage redeemStage = RedeemStage::Waiting;
  float redeemWait = 0;          // game seconds since the redeem step last acted
  float redeemStuck = 0;         // game seconds the current stage has waited for an answer
  std::string redeemTaskId;      // the card exchanged
  std::string redeemStatus;      // the status its history showed last ("" before it was read)
  int redeemRechecks = 0;        // visits of the history after the first
  bool redeemCodeAsked = false;  // the confirmation's send button was pressed

 private:
  KeptButton offerButton_, surveyButton_;
};
