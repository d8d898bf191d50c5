#include "economy/SavedTime.h"

#include <charconv>

#include "engine/Log.h"
#include "framework/LocalSave.h"
#include "framework/TimeMgr.h"

namespace SavedTime {

int64_t Read(const std::string& key, int64_t defaultValue) {
  const std::string fallback = std::to_string(defaultValue);
  const std::string text = LocalSave::GetString(key, fallback);
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) {
    engine::log::Warn("saved time " + key + " is not a whole number: \"" + text + "\", using " + fallback);
    return defaultValue;
  }
  return value;
}

void Write(const std::string& key, int64_t value) { LocalSave::SetString(key, std::to_string(value)); }

int64_t Now() { return TimeMgr::GetTimeStamp(true); }

}  // namespace SavedTime
