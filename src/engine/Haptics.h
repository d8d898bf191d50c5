#pragma once
// Short vibrations. The kinds follow the usual phone haptics set; the desktop has no motor, so
// there every request only reaches the listener (tests and tools watch it) and is otherwise dropped.
#include <functional>
#include <optional>

namespace engine {

enum class HapticTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6
};

class Haptics {
 public:
  // A pattern of the given kind.
  static void Haptic(HapticTypes type);
  // The device's plain default vibration.
  static void Vibrate();

  // Receives every request: a kind, or nothing for the plain vibration. Returns the previous one.
  using Listener = std::function<void(std::optional<HapticTypes>)>;
  static Listener SetListener(Listener listener);
};

}  // namespace engine
