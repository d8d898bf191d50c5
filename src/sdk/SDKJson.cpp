#include "sdk/SDKJson.h"

#include <array>

#include "engine/JsonText.h"

namespace Vuxa {

std::string_view FaultName(DecodeFault f) {
  static constexpr std::array<std::string_view, kDecodeFaultCount> kNames = {
      "none",    "empty",      "not JSON", "nested too deep", "not an object",
      "no code", "code not 0", "no data",  "wrong type"};
  size_t i = static_cast<size_t>(f);
  return i < kNames.size() ? kNames[i] : "unknown";
}

bool IsMalformed(DecodeFault f) {
  switch (f) {
    case DecodeFault::NotJson:
    case DecodeFault::TooDeep:
    case DecodeFault::NotObject:
    case DecodeFault::NoCode:
    case DecodeFault::NoData:
    case DecodeFault::WrongType: return true;
    default: return false;
  }
}

int JsonNestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > deepest) deepest = depth;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

std::optional<Json> ParseJson(std::string_view text, DecodeFault* fault) {
  auto fail = [fault](DecodeFault f) -> std::optional<Json> {
    if (fault) *fault = f;
    return std::nullopt;
  };
  if (text.empty()) return fail(DecodeFault::Empty);
  // The depth check keeps recursive walks (reading, writing back) far from the stack's limit.
  if (JsonNestingDepth(text) > kMaxJsonDepth) return fail(DecodeFault::TooDeep);
  Json j = engine::ParseJson(text);
  if (j.is_discarded()) return fail(DecodeFault::NotJson);
  if (fault) *fault = DecodeFault::None;
  return j;
}

std::string DumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DumpJson(const OrderedJson& j) { return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

}  // namespace Vuxa
