#pragma once
// Checked reads of saved values. A saved file can hold anything (an old version's value, a damaged
// byte, a hand edit), so every value the game uses is checked when it is read: a number outside
// its range is clamped into it, a value of another type is refused (the default is used), and
// either case writes one warning that names the key, the stored value and the value used. The
// value used is then stored in place of the bad one, so the warning comes once, not at every read
// of a value the game reads often (levels). A key that is not there reads as its default without
// a word and stays absent: that is a new game.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/PrefStore.h"

namespace engine {

// The stored value as the log shows it: `17`, `2.5f`, `"text"`, or `nothing`.
std::string DescribePref(const PrefStore& store, const std::string& key);

// A whole number in [lo, hi]; `defaultValue` is returned as it is (the caller's own choice).
int32_t ReadIntIn(PrefStore& store, const std::string& key, int32_t lo, int32_t hi, int32_t defaultValue);
// A flag kept as 1/0: 1 reads true; any other whole number is refused and reads false.
bool ReadFlag(PrefStore& store, const std::string& key, bool defaultValue);
// A finite float in [lo, hi]; NaN and infinities are refused.
float ReadFloatIn(PrefStore& store, const std::string& key, float lo, float hi, float defaultValue);
// A text; a number stored under the key is refused.
std::string ReadText(PrefStore& store, const std::string& key, const std::string& defaultValue);
// A 64-bit whole number kept as decimal text (times), clamped to [lo, hi]; text that is not a
// whole number is refused.
int64_t ReadInt64TextIn(PrefStore& store, const std::string& key, int64_t lo, int64_t hi, int64_t defaultValue);

}  // namespace engine
