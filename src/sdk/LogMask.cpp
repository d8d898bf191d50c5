#include "sdk/LogMask.h"

namespace Vuxa {
namespace {

// Bytes of the first `n` characters of UTF-8 text.
size_t PrefixBytes(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

constexpr int kMaxMaskDepth = 8;  // JSON text within JSON text, as deep as answers nest it

bool MaskIn(OrderedJson& j, int textDepth);

// A string that is itself a JSON object or array with a member to mask is masked and written back.
bool MaskInText(std::string& s, int textDepth) {
  if (textDepth >= kMaxMaskDepth || s.size() < 2 || (s.front() != '{' && s.front() != '[')) return false;
  // A member name inside JSON text within JSON text is escaped (\"account\"): look for the bare word.
  if (s.find("account") == std::string::npos && s.find("captcha") == std::string::npos) return false;
  if (JsonNestingDepth(s) > kMaxJsonDepth) return false;
  OrderedJson inner = OrderedJson::parse(s.begin(), s.end(), nullptr, false);
  if (inner.is_discarded() || !MaskIn(inner, textDepth + 1)) return false;
  s = DumpJson(inner);
  return true;
}

// Masks the members in place at every depth; true when anything changed.
bool MaskIn(OrderedJson& j, int textDepth) {
  bool changed = false;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      OrderedJson& v = it.value();
      if (v.is_string() && (it.key() == "account" || it.key() == "captcha")) {
        auto& s = v.get_ref<std::string&>();
        std::string masked = it.key() == "account" ? MaskAccount(s) : MaskCaptcha(s);
        changed |= masked != s;
        s = std::move(masked);
      } else {
        changed |= MaskIn(v, textDepth);
      }
    }
  } else if (j.is_array()) {
    for (auto& e : j) changed |= MaskIn(e, textDepth);
  } else if (j.is_string()) {
    changed |= MaskInText(j.get_ref<std::string&>(), textDepth);
  }
  return changed;
}

}  // namespace

std::string MaskAccount(std::string_view account) {
  if (account.empty()) return {};
  size_t at = account.rfind('@');
  std::string_view local = at == std::string_view::npos ? account : account.substr(0, at);
  std::string out(local.substr(0, PrefixBytes(local, 2)));
  out += "***";
  if (at != std::string_view::npos) out += account.substr(at);
  return out;
}

std::string MaskCaptcha(std::string_view captcha) { return captcha.empty() ? std::string() : std::string("***"); }

std::string MaskedParamsText(const OrderedJson& params) {
  OrderedJson masked = params;
  MaskIn(masked, 0);
  return DumpJson(masked);
}

std::string MaskedLogText(std::string_view text) {
  std::string s(text);
  // Only a text whose JSON held a member to mask is written anew; any other keeps its spelling.
  if (!MaskInText(s, 0)) return std::string(text);
  return s;
}

}  // namespace Vuxa
