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
  if (!params.is_object() || (!params.contains("account") && !params.contains("captcha"))) return DumpJson(params);
  OrderedJson masked = params;
  if (auto it = masked.find("account"); it != masked.end() && it->is_string())
    *it = MaskAccount(it->get_ref<const std::string&>());
  if (auto it = masked.find("captcha"); it != masked.end() && it->is_string())
    *it = MaskCaptcha(it->get_ref<const std::string&>());
  return DumpJson(masked);
}

}  // namespace Vuxa
