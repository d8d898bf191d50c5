#pragma once
// Masks the player's private members before a call or an answer is written to the log: the e-mail
// address ("account") keeps its first two characters and its domain, a verification code
// ("captcha") is hidden whole. Members are found at every depth, also inside a string member that
// holds JSON text itself (an answer envelope carries its data so). The call itself is sent unmasked.
#include <string>
#include <string_view>

#include "sdk/SDKJson.h"

namespace Vuxa {

// "alice@example.com" -> "al***@example.com"; without "@": "al***". Empty stays empty.
std::string MaskAccount(std::string_view account);
// Any non-empty code -> "***".
std::string MaskCaptcha(std::string_view captcha);
// The parameter object as JSON text with "account" and "captcha" masked at every depth.
std::string MaskedParamsText(const OrderedJson& params);
// `text` with those members masked when it is JSON holding any of them; any other text as it is.
std::string MaskedLogText(std::string_view text);

}  // namespace Vuxa
