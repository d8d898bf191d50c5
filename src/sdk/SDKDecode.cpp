/*
 * Decodes the answers that carry only a code, and the envelope around every answer. The three code
 * decoders share ReadCoded and differ only in the value they hold when it reports a fault.
 * DecodeEnvelope stands apart, since an envelope needs no "code".
 */
#include "sdk/SDKDecode.h"

namespace Vuxa {

namespace decode_detail {
// A null "code" counts as missing. 3 and 3.0 both read as 3, while 2.5 or "3" gives WrongType.
// `doc` is filled only on success.
DecodeFault ReadCoded(std::string_view data, Json& doc, int& code) {
  DecodeFault f = DecodeFault::None;
  auto parsed = ParseJson(data, &f);
  if (!parsed) return f;
  if (!parsed->is_object()) return DecodeFault::NotObject;
  auto it = parsed->find("code");
  if (it == parsed->end() || it->is_null()) return DecodeFault::NoCode;
  if (!ReadValue(*it, code)) return DecodeFault::WrongType;
  doc = std::move(*parsed);
  return DecodeFault::None;
}
}  // namespace decode_detail

Decoded<int> DecodeExchangeCode(std::string_view data) {
  Decoded<int> out;
  // Set before decoding, so every fault leaves -2 in place. A non-zero code is no fault here:
  // {"code":5} yields 5.
  out.value = -2;
  Json doc;
  int code = 0;
  out.fault = decode_detail::ReadCoded(data, doc, code);
  if (out.fault == DecodeFault::None) out.value = code;
  return out;
}

Decoded<int> DecodeAdsStatus(std::string_view data) {
  Decoded<int> out;
  out.value = -1;
  Json doc;
  int code = 0;
  out.fault = decode_detail::ReadCoded(data, doc, code);
  if (out.fault == DecodeFault::None) out.value = code;
  return out;
}

Decoded<std::optional<int>> DecodeInitCode(std::string_view data) {
  Decoded<std::optional<int>> out;
  Json doc;
  int code = 0;
  out.fault = decode_detail::ReadCoded(data, doc, code);
  if (out.fault == DecodeFault::None) out.value = code;
  return out;
}

Decoded<AsyncMessageReturn> DecodeEnvelope(std::string_view text) {
  Decoded<AsyncMessageReturn> out;
  // ParseJson sets the fault to None on success, so the code below writes it only on failure.
  auto doc = ParseJson(text, &out.fault);
  if (!doc) return out;
  if (!doc->is_object()) {
    out.fault = DecodeFault::NotObject;
    return out;
  }
  // The identifier must be read before `data`, because the NoData return below has to carry it
  // already.
  if (auto it = doc->find("id"); it != doc->end() && !it->is_null()) {
    if (!it->is_string()) {
      out.fault = DecodeFault::WrongType;
      return out;
    }
    out.value.id = it->get_ref<const std::string&>();
  }
  if (auto it = doc->find("data"); it != doc->end() && !it->is_null()) {
    if (!it->is_string()) {
      out.fault = DecodeFault::NoData;
      return out;
    }
    out.value.data = it->get_ref<const std::string&>();
  }
  return out;
}

}  // namespace Vuxa
