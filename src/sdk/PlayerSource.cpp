/*
 * Each query calls the installed function anew and keeps no copy of its result.
 */
#include "sdk/PlayerSource.h"

#include "sdk/SDKRecords.h"

namespace Vuxa {

std::shared_ptr<UserInfo> PlayerSource::CurrentUser() {
  auto& s = Instance();
  return s.user ? s.user() : nullptr;
}

int PlayerSource::CurrentLevel() {
  auto& s = Instance();
  return s.level ? s.level() : 0;
}

}  // namespace Vuxa
