#pragma once
// Reads the online parameters for the rest of the game: each accessor gives the remote value when
// the SDK facade holds a record with that member above 0, and a built-in fallback otherwise (the
// random fallbacks are drawn anew at every call). It also keeps the per-day tally of collected PP
// under "ppCollect_" + the whole days since the first start; these PayPal-card rules are the ones
// the SDK layer's windows ask through Vuxa::PPRules.
#include <memory>
#include <string>

#include "economy/OnlineParams.h"
#include "framework/Singleton.h"
#include "sdk/PPRules.h"

class OnlineControl : public Singleton<OnlineControl>, public Vuxa::PPRules {
 public:
  static constexpr const char* KEY_PRE = "ppCollect_";

  static constexpr int kMaxDoubleTime = 300;
  static constexpr int kMaxDoubleTime15 = 900;
  static constexpr int kRandomToolCountDown = 30;
  static constexpr int kPPToolCountDown = 30;
  static constexpr int kPPMaxLimit = 20000;

  int GetMaxDoubleTime() const;            // doubleCoin.countDown, else 300
  int GetMaxDoubleTime15() const;          // doubleCoin2.countDown, else 900
  int GetBalloonDurationTime() const;      // balloonShow.duration, else 15..19
  int GetRandomToolDurationTime() const;   // randomTool.duration, else 10..11
  int GetRandomToolCountDownTime() const;  // randomTool.countDown, else 30
  int GetPPToolDurationTime() const;       // ppTool.duration, else 25..34
  int GetPPToolCountDownTime() const;      // ppTool.countDown, else 30
  int GetPPMaxLimit() const override;      // ppLimitConf.withdrawAmount, else 20000
  // A uniformly chosen line of revolvingMsg; empty when there is none.
  std::string GetRandomRecord() const;

  // Whether PP may still be collected today (true without limits or past the listed days).
  bool IsPPCanCollect() const override;
  // Books `price` PP as collected today.
  void CollectPP(int price) override;
  // PP collected on `day` so far.
  static int Collected(int day);
  static std::string CollectKey(int day) { return KEY_PRE + std::to_string(day); }

  // The facade's current record, or none.
  static std::shared_ptr<OnlineParams> Params();
};
