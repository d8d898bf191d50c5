#pragma once
// The automatic player (`--autoplay`): every frame it collects a waiting level-up and makes at most
// one purchase, the first that applies of: a train upgrade, an ornament, a facility, a station
// upgrade, a new city. It logs each purchase with its price and how long each city took to afford. An open announcement (TipWindow)
// is closed after a second of game time, and nothing is bought while it shows; the tutorial's
// welcome card is read on with a key press. The reward side of the player (RewardPlayer, beside
// it) holds the purchases while one of its windows has the screen.
#include <cstdint>
#include <vector>

#include "framework/BigNumber.h"
#include "framework/Singleton.h"

class TestProxy : public SingletonMonoBehavior<TestProxy> {
  ZR_COMPONENT(TestProxy)
 public:
  float time = 0;  // seconds since the last city purchase
  static constexpr float kTipReadSeconds = 1.0f;
  float tipShownFor = 0;       // game seconds the open announcement has been showing
  bool holdPurchases = false;  // a reward window has the screen: nothing is bought

  void Update() override;
  // The purchase step alone; true when something was bought.
  bool BuyOne();

 private:
  // The search itself; it notes in `prices_` every price it held the gold against.
  bool Search();
  // What a search reads besides the gold (the city, the saved levels it goes by, what can be
  // bought and what is unlocked), flattened into `out`.
  void ReadInputs(std::vector<int64_t>& out);
  // After a search that bought nothing: what it read and the prices it compared. While the reads
  // are the same and the gold reaches none of those prices, another search would buy nothing too
  // (asked every frame, a search costs far more than the reads).
  bool memoValid_ = false;
  std::vector<int64_t> memoReads_, reads_;
  std::vector<BigNumber> prices_;
};
