/*
 * Keeps the remaining seconds in one float that Update lowers and TimeText turns into the shown
 * text. SetTimer starts a countdown and replaces the callback; Finish cuts it short through that
 * same callback.
 */
#include "sdk/TimeCountDownText.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(TimeCountDownText)

void TimeCountDownText::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadFloat(fields, "timeDown", timeDown);
  engine::uijson::ReadBool(fields, "needFormat", needFormat);
  engine::uijson::ReadString(fields, "format", format);
}

void TimeCountDownText::Update() {
  // Written as a negation so that a NaN stops here too. A finished countdown also stops here, so
  // Update does not run the callback again.
  if (!(timeDown > 0)) return;
  // The clamp lands on exactly 0, which the equality test below relies on.
  timeDown = std::max(0.0f, timeDown - engine::Time::deltaTime);
  if (engine::Text* t = Target()) t->SetText(TimeText(timeDown));
  if (timeDown == 0 && cb) cb();
}

void TimeCountDownText::SetTimer(float time, std::function<void()> callback) {
  // An infinite or NaN time becomes 0, so Update does not count it and the callback waits for
  // Finish.
  timeDown = std::isfinite(time) ? time : 0;
  cb = std::move(callback);
}

void TimeCountDownText::Finish() {
  timeDown = 0;
  if (cb) cb();
}

std::string TimeCountDownText::TimeText(float seconds) const {
  // Rounding up shows 1 while 0.2 s are left, and 0 at the very end.
  if (!needFormat) return std::to_string(static_cast<long long>(std::ceil(seconds)));
  const auto minutes = static_cast<long long>(std::floor(seconds / 60.0f));
  const auto secs = static_cast<long long>(std::floor(std::fmod(seconds, 60.0f)));
  // The format comes from the template or from code, so a bad one is shown as it stands instead of
  // throwing out of Update.
  try {
    return fmt::format(fmt::runtime(format), minutes, secs);
  } catch (const fmt::format_error& e) {
    engine::log::Warn("TimeCountDownText: format \"" + format + "\" does not format: " + e.what());
    return format;
  }
}

engine::Text* TimeCountDownText::Target() {
  // The object is searched once, even if nothing is found, so a missing Text costs no lookup per
  // frame.
  if (!text.Get() && !lookedUp_) {
    lookedUp_ = true;
    text.Reset(GetComponent<engine::Text>());
  }
  return text.Get();
}

}  // namespace Vuxa
