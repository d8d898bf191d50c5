#pragma once
// Times of the player's record saved as decimal text (64-bit Unix seconds do not fit the store's
// int). A stored time outside [lo, hi] reads as the nearest bound and text that is not a whole
// number as the default, each logged, so a damaged value never stops the game.
#include <cstdint>
#include <string>

namespace SavedTime {
int64_t Read(const std::string& key, int64_t lo, int64_t hi, int64_t defaultValue);
void Write(const std::string& key, int64_t value);
// The Unix time in whole seconds that every saved time is measured in.
int64_t Now();
}  // namespace SavedTime
