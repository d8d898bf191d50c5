#pragma once
// The remotely tuned timings of the ad rewards and the limits of the PayPal-card ("PP") balance,
// as the SDK's "getOnlineParams" answer carries them. Members are read by name, each on its own;
// keys the record does not list are skipped and missing members stay empty (none, or 0 for
// numbers), so a partial document reads as far as it goes. A member of the wrong type stays empty
// too, except the daily PP limits: unreadable limits are the built-in ones, never no limit at all.
// `OnlineControl` is the only reader.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The daily PP limits that stand in for limits the document names but that cannot be read.
inline const std::vector<int> kFallbackDayLimits = {54, 109, 162};

struct GameControl {
  int duration = 0;   // seconds
  int countDown = 0;  // seconds
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("duration", s.duration);
    v("countDown", s.countDown);
  }
};

struct PPLimitConf {
  int withdrawAmount = 0;  // the limit passed to the PayPal-card mall
  // The most PP that may be collected on day 0, 1, … since the first start; later days are unlimited.
  std::optional<std::vector<int>> dayLimits;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("withdrawAmount", s.withdrawAmount);
    v("dayLimits", s.dayLimits);
  }
  static void Unreadable(PPLimitConf& s, std::string_view member) {
    if (member == "dayLimits") s.dayLimits = kFallbackDayLimits;
  }
};

struct OnlineParams {
  std::optional<GameControl> doubleCoin;   // the double-gold boost offered while none runs
  std::optional<GameControl> doubleCoin2;  // the longer one offered while a boost runs
  std::optional<GameControl> balloonShow;
  std::optional<GameControl> ppTool;
  std::optional<GameControl> randomTool;  // the timed x2 offers
  std::optional<PPLimitConf> ppLimitConf;
  std::optional<std::vector<std::string>> revolvingMsg;

  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("doubleCoin", s.doubleCoin);
    v("doubleCoin2", s.doubleCoin2);
    v("balloonShow", s.balloonShow);
    v("ppTool", s.ppTool);
    v("randomTool", s.randomTool);
    v("ppLimitConf", s.ppLimitConf);
    v("revolvingMsg", s.revolvingMsg);
  }
  static void Unreadable(OnlineParams& s, std::string_view member) {
    if (member == "ppLimitConf") s.ppLimitConf = PPLimitConf{0, kFallbackDayLimits};
  }
};
