#pragma once
// The automatic player (`--autoplay`): every frame it collects a waiting level-up and makes at most
// one purchase, the first that applies of: a train upgrade, an ornament, a facility, a station
// upgrade, a new city. It logs how long each city took to afford. An open announcement (TipWindow)
// is closed after a second of game time, and nothing is bought while it shows; the tutorial's
// welcome card is read on with a key press. Like a player it also empties the city's bank once it
// holds some dollars, and collects a cash offer that pops up; each window is read for a second
// before its button is pressed.
#include "framework/Singleton.h"

class TestProxy : public SingletonMonoBehavior<TestProxy> {
  ZR_COMPONENT(TestProxy)
 public:
  float time = 0;  // seconds since the last city purchase
  static constexpr float kTipReadSeconds = 1.0f;
  float tipShownFor = 0;  // game seconds the open announcement has been showing

  static constexpr int kBankCollectAt = 5;  // dollars in the bank worth a visit (or a full bank)
  static constexpr float kWindowReadSeconds = 1.0f;
  float bankShownFor = 0;  // game seconds the bank window has been showing since its last press
  float cashShownFor = 0;  // the same for the cash offer

  void Update() override;
  // The purchase step alone; true when something was bought.
  bool BuyOne();
  // Opens the bank from the main window's bank button and collects it; true while it is busy with
  // the bank (nothing else is done then).
  bool CollectBank();
  // Presses the collect button of an open cash offer; true while the offer shows.
  bool CollectCashOffer();
};
