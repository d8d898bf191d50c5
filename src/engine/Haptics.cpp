/*
 * Hands each vibration request to the one listener the process shares, or drops it while none is
 * set; a plain vibration arrives as nullopt.
 */
#include "engine/Haptics.h"

#include <utility>

namespace engine {

namespace {
Haptics::Listener& CurrentListener() {
  static Haptics::Listener listener;
  return listener;
}
}  // namespace

void Haptics::Haptic(HapticTypes type) {
  if (auto& l = CurrentListener()) l(type);
}

void Haptics::Vibrate() {
  if (auto& l = CurrentListener()) l(std::nullopt);
}

Haptics::Listener Haptics::SetListener(Listener listener) {
  return std::exchange(CurrentListener(), std::move(listener));
}

}  // namespace engine
