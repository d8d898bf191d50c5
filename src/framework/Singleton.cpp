/*
 * Keeps the registered resets and runs them newest first.
 */
#include "framework/Singleton.h"

namespace singleton_detail {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetAll() {
  // Moved out first, so a reset that registers another cannot disturb the loop.
  auto resets = std::move(Resets());
  Resets().clear();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}
}  // namespace singleton_detail
