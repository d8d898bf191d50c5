#include "sdk/SDKJson.h"

#include <array>
#include <charconv>
#include <cstdint>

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
  // The depth check keeps recursive walks (reading, writing back) far from the stack's limit. A
  // document the direct reader read tells its depth (the brackets' count); any other text is
  // measured before nlohmann's parser reads it.
  Json j;
  int deepest = 0;
  if (engine::ReadPlainJson(text, j, deepest)) {
    if (deepest > kMaxJsonDepth) return fail(DecodeFault::TooDeep);
  } else {
    if (JsonNestingDepth(text) > kMaxJsonDepth) return fail(DecodeFault::TooDeep);
    j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  }
  if (j.is_discarded()) return fail(DecodeFault::NotJson);
  if (fault) *fault = DecodeFault::None;
  return j;
}

namespace {

template <class J>
std::string LibraryDump(const J& j) {
  return j.dump(-1, ' ', false, J::error_handler_t::replace);
}

// A string of printable ASCII is written with its quotes and backslashes escaped, as the library
// writes it; any other (control characters, bytes beyond ASCII) is left to the library.
template <class J>
void WriteString(const std::string& s, std::string& out) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) {
      out += LibraryDump(J(s));
      return;
    }
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '"' || s[i] == '\\') {
      out.append(s, from, i - from);
      out += '\\';
      out += s[i];
      from = i + 1;
    }
  out.append(s, from, std::string::npos);
  out += '"';
}

// The library's compact form, written without its per-character text checks where the text is
// plain; floating numbers and rarer values are still written by the library.
template <class J>
void Write(const J& j, std::string& out) {
  switch (j.type()) {
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ',';
        first = false;
        WriteString<J>(it.key(), out);
        out += ':';
        Write(it.value(), out);
      }
      out += '}';
      return;
    }
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : j) {
        if (!first) out += ',';
        first = false;
        Write(e, out);
      }
      out += ']';
      return;
    }
    case nlohmann::json::value_t::string: WriteString<J>(j.template get_ref<const std::string&>(), out); return;
    case nlohmann::json::value_t::boolean: out += j.template get<bool>() ? "true" : "false"; return;
    case nlohmann::json::value_t::null: out += "null"; return;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: {
      char buf[24];
      const auto r = j.is_number_unsigned() ? std::to_chars(buf, buf + sizeof buf, j.template get<uint64_t>())
                                            : std::to_chars(buf, buf + sizeof buf, j.template get<int64_t>());
      out.append(buf, r.ptr);
      return;
    }
    default: out += LibraryDump(j); return;
  }
}

}  // namespace

std::string DumpJson(const Json& j) {
  std::string out;
  Write(j, out);
  return out;
}

std::string DumpJson(const OrderedJson& j) {
  std::string out;
  Write(j, out);
  return out;
}

}  // namespace Vuxa
