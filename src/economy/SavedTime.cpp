/*
 * Keeps 64-bit times in the preferences as text: Write stores the decimal form, Read parses it
 * back within the caller's bounds, and Now takes the current time from TimeMgr.
 */
#include "economy/SavedTime.h"

#include "engine/PrefRead.h"
#include "engine/Prefs.h"
#include "framework/LocalSave.h"
#include "framework/TimeMgr.h"

namespace SavedTime {

int64_t Read(const std::string& key, int64_t lo, int64_t hi, int64_t defaultValue) {
  return engine::ReadInt64TextIn(engine::Prefs(), key, lo, hi, defaultValue);
}

void Write(const std::string& key, int64_t value) { LocalSave::SetString(key, std::to_string(value)); }

int64_t Now() { return TimeMgr::GetTimeStamp(true); }

}  // namespace SavedTime
