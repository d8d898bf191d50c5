/*
 * Turns loosely typed opening arguments into checked values: a reader returns the value, or logs
 * the reason through Refuse and returns nothing, which leaves the decision to the window.
 */
#include "ads/RewardWindowArgs.h"

#include <fmt/format.h>

#include "engine/Log.h"

std::optional<std::string> RewardWindowArgs::Str(size_t i, std::string_view what) const {
  if (Has(i))
    if (const auto* s = std::get_if<std::string>(&parms_[i])) return *s;
  Refuse(i, what, "is missing or not a string");
  return std::nullopt;
}

std::optional<int> RewardWindowArgs::Cash(size_t i, std::string_view what) const {
  // Held in 64 bits until the range is checked; cast to int first, 4294967301 would pass as 5.
  std::optional<int64_t> value;
  if (Has(i)) {
    if (const auto* v = std::get_if<int32_t>(&parms_[i])) value = *v;
    if (const auto* v = std::get_if<int64_t>(&parms_[i])) value = *v;
  }
  if (!value) {
    Refuse(i, what, "is missing or not an integer");
    return std::nullopt;
  }
  // Both ends are allowed, so an offer of 0 is accepted.
  if (*value < 0 || *value > kMaxCash) {
    Refuse(i, what, fmt::format("{0} is outside 0..{1}", *value, kMaxCash));
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

void RewardWindowArgs::Refuse(size_t i, std::string_view what, std::string_view why) const {
  engine::log::Error(fmt::format("{0}: opening argument {1} ({2}) {3}; nothing is paid", window_, i, what, why));
}
