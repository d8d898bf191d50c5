#pragma once
// The automatic player (`--autoplay`): every frame it collects a waiting level-up and makes at most
// one purchase, the first that applies of: a train upgrade, an ornament, a facility, a station
// upgrade, a new city. It logs how long each city took to afford. An open announcement (TipWindow)
// is closed after a second of game time, and nothing is bought while it shows; the tutorial's
// welcome card is read on with a key press. Once a day it checks in (CheckInStep); a shown x2 offer
// is tapped once it has been up for a few seconds; an open PayPal-card reward offer (RewardCollect)
// is collected by pressing its collect button after a second. Once in a run it takes the survey: a
// second after the survey button shows it presses it, answers the panel and submits, and collects
// the reward window; nothing is bought meanwhile.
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
};
