#pragma once
// The automatic player (`--autoplay`): every frame it collects a waiting level-up and makes at most
// one purchase, the first that applies of: a train upgrade, an ornament, a facility, a station
// upgrade, a new city. It logs how long each city took to afford. An open announcement (TipWindow)
// is closed after a second of game time, and nothing is bought while it shows; the tutorial's
// welcome card is read on with a key press. Like a player it also takes the reward offers, each
// window read for a moment before its button is pressed: once a day it checks in (CheckInStep); it
// taps a shown x2 offer after a few seconds; it collects an open PayPal-card reward offer
// (RewardCollect) or cash offer (RandomCashWindow); it empties the city's bank once it holds some
// dollars; and once in a run it takes the survey (presses the survey button, answers the panel,
// submits and collects the reward window). Nothing is bought while a bank, cash or survey window
// has the screen.
#include "framework/Singleton.h"

class TestProxy : public SingletonMonoBehavior<TestProxy> {
  ZR_COMPONENT(TestProxy)
 public:
  float time = 0;  // seconds since the last city purchase
  static constexpr float kTipReadSeconds = 1.0f;
  float tipShownFor = 0;  // game seconds the open announcement has been showing
  static constexpr float kOfferNoticeSeconds = 3.0f;
  float offerShownFor = 0;  // game seconds the x2 offer button has been up
  static constexpr float kOfferReadSeconds = 1.0f;
  float rewardOfferShownFor = 0;  // game seconds the open reward offer has been showing

  static constexpr float kSignInPressSeconds = 2.0f;
  float signInWait = 0;  // game seconds before the next press in the sign-in step
  static constexpr float kSurveyStepSeconds = 1.0f;
  float surveyWait = 0;     // game seconds since the survey step last acted
  bool surveyTaken = false; // the survey button was pressed in this run
  bool surveyGetPressed = false;  // the reward window's get button was pressed in the last step

  static constexpr int kBankCollectAt = 5;  // dollars in the bank worth a visit (or a full bank)
  static constexpr float kWindowReadSeconds = 1.0f;
  float bankShownFor = 0;  // game seconds the bank window has been showing since its last press
  float cashShownFor = 0;  // the same for the cash offer

  void Update() override;
  // The purchase step alone; true when something was bought.
  bool BuyOne();
  // While today is not checked in, or the sign-in window is open: opens the window with the main
  // window's sign-in button, presses its sign-in button (the simulated ad decides whether it pays)
  // and, once today is collected, its close button. One press every kSignInPressSeconds.
  void CheckInStep();
  // Taps the x2 offer button of the main screen once it has been up for kOfferNoticeSeconds; true
  // when it was tapped.
  bool TakeX2Offer();
  // Presses the collect button of a reward offer that has shown for kOfferReadSeconds; true when
  // it pressed.
  bool CollectRewardOffer();
  // The survey step alone; true while the survey (panel or reward window) has the screen.
  bool TakeSurvey();
  // Opens the bank from the main window's bank button and collects it; true while it is busy with
  // the bank (nothing else is done then).
  bool CollectBank();
  // Presses the collect button of an open cash offer; true while the offer shows.
  bool CollectCashOffer();
  // Presses the close button of a showing web advertisement once it appears; true while the
  // advertisement has the screen.
  bool CloseWebAd();
};
