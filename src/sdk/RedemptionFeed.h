#pragma once
// The other players' redemptions that the exchange mall's ticker shows. The game's online
// parameters own the list and install their source at start-up; until then the ticker gets an
// empty line, with a warning.
#include <functional>
#include <string>

namespace Vuxa {

class RedemptionFeed {
 public:
  // From now on the lines are the ones `source` gives (asked at every use); empty uninstalls.
  static void Install(std::function<std::string()> source);
  // One line from the installed source, else empty.
  static std::string GetRandomRecord();
};

}  // namespace Vuxa
