#pragma once
// What the PayPal-card windows ask of the game: whether today's collection limit still allows a
// reward, the booking of a collected reward in the day's tally, and the card to be won (the
// withdrawal limit, in cents). The game's online parameters own these rules and install them at
// start-up; until then every reward may be collected, nothing is booked and the card is 0, each
// with a warning.
#include <functional>

namespace Vuxa {

class PPRules {
 public:
  virtual ~PPRules() = default;
  virtual bool IsPPCanCollect() const = 0;
  virtual void CollectPP(int price) = 0;
  virtual int GetPPMaxLimit() const = 0;

  // From now on the rules are the ones `source` gives (asked at every use); empty uninstalls.
  static void Install(std::function<PPRules*()> source);
  // The installed rules, else the stand-in described above.
  static PPRules& Get();
};

}  // namespace Vuxa
