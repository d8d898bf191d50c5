#pragma once
// The automatic player (`--autoplay`): every frame it collects a waiting level-up and makes at most
// one purchase, the first that applies of: a train upgrade, an ornament, a facility, a station
// upgrade, a new city. It logs how long each city took to afford. An open announcement (TipWindow)
// is closed after a second of game time, and nothing is bought while it shows; the tutorial's
// welcome card is read on with a key press. Once in a run it takes the survey: a second after the
// survey button shows it presses it, answers the panel and submits, and collects the reward window;
// nothing is bought meanwhile.
#include "framework/Singleton.h"

class TestProxy : public SingletonMonoBehavior<TestProxy> {
  ZR_COMPONENT(TestProxy)
 public:
  float time = 0;  // seconds since the last city purchase
  static constexpr float kTipReadSeconds = 1.0f;
  float tipShownFor = 0;  // game seconds the open announcement has been showing
  static constexpr float kSurveyStepSeconds = 1.0f;
  float surveyWait = 0;     // game seconds since the survey step last acted
  bool surveyTaken = false; // the survey button was pressed in this run
  bool surveyGetPressed = false;  // the reward window's get button was pressed in the last step

  void Update() override;
  // The purchase step alone; true when something was bought.
  bool BuyOne();
  // The survey step alone; true while the survey (panel or reward window) has the screen.
  bool TakeSurvey();
};
