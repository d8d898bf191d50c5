#pragma once
// Masks the player's private parameters before a call is written to the log: the e-mail address
// ("account") keeps its first two characters and its domain, a verification code ("captcha") is
// hidden whole. The call itself is sent unmasked.
#include <string>
#include <string_view>

#include "sdk/SDKJson.h"

namespace Vuxa {

// "alice@example.com" -> "al***@example.com"; without "@": "al***". Empty stays empty.
std::string MaskAccount(std::string_view account);
// Any non-empty code -> "***".
std::string MaskCaptcha(std::string_view captcha);
// The parameter object as JSON text with "account" and "captcha" masked.
std::string MaskedParamsText(const OrderedJson& params);

}  // namespace Vuxa
