#pragma once
// Where the record rules find the player: the facade's cached account record and the current
// level. The SDK facade sets `user` to its cache and start-up sets `level` to the level owner's
// grade; until then the rules see no account record and level 0.
#include <functional>
#include <memory>

#include "framework/Singleton.h"

namespace Vuxa {

class UserInfo;

class PlayerSource : public Vuxa::Singleton<PlayerSource> {
 public:
  std::function<std::shared_ptr<UserInfo>()> user;
  std::function<int()> level;

  // The account record, or none.
  static std::shared_ptr<UserInfo> CurrentUser();
  static int CurrentLevel();
};

}  // namespace Vuxa
