#pragma once
// Decoding of the plug-in's answers (the envelope's `data` string), one function per answer
// shape. Every decoder is pure and never throws; a failed decode yields the shape's failure
// value together with the fault that caused it. Answers that are not JSON, lack "code" or carry
// members of the wrong type fail like an empty answer of the same shape.
//
//   shape                      operations                                          failure
//   code and data by member    getUserInfo, getOnlineParams, exchangeList,         none
//                              getTaskList (an empty list)
//   whole answer, BaseReturn   getShopData, increaseProperty, getCheckInList,      none
//                              checkIn
//   whole answer, one record   trigger, showAds, sendCaptcha (any code passes)     none
//   code only                  exchange, exchangeOldVersion                        -2
//   code with default          getAdsStatus                                        -1
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SDKJson.h"
#include "sdk/SDKRecords.h"

namespace Vuxa {

template <class T>
struct Decoded {
  T value{};
  DecodeFault fault = DecodeFault::None;
  bool ok() const { return fault == DecodeFault::None; }
};

namespace decode_detail {
// Parses `data` as an object with an integer member "code".
DecodeFault ReadCoded(std::string_view data, Json& doc, int& code);
// The member "data" of an answer whose "code" is 0; none with the fault otherwise.
inline const Json* CodeZeroData(std::string_view data, Json& doc, DecodeFault& fault) {
  int code = 0;
  fault = ReadCoded(data, doc, code);
  if (fault != DecodeFault::None) return nullptr;
  if (code != 0) {
    fault = DecodeFault::CodeNotZero;
    return nullptr;
  }
  auto it = doc.find("data");
  if (it == doc.end() || it->is_null()) {
    fault = DecodeFault::NoData;
    return nullptr;
  }
  return &*it;
}
}  // namespace decode_detail

// "code" 0 and "data" one record of T.
template <JsonRecord T>
Decoded<std::optional<T>> DecodeCodeAndData(std::string_view data) {
  Decoded<std::optional<T>> out;
  Json doc;
  const Json* it = decode_detail::CodeZeroData(data, doc, out.fault);
  if (!it) return out;
  T record{};
  if (!it->is_object() || !ReadValue(*it, record)) {
    out.fault = DecodeFault::WrongType;
    return out;
  }
  out.value = std::move(record);
  return out;
}

// "code" 0 and "data" one record of T read member by member: a member of the wrong type keeps its
// default and is named in `unreadable`, the others still read. Only "data" that is no object fails.
template <JsonRecord T>
Decoded<std::optional<T>> DecodeCodeAndDataByField(std::string_view data, std::vector<std::string>& unreadable) {
  Decoded<std::optional<T>> out;
  Json doc;
  const Json* it = decode_detail::CodeZeroData(data, doc, out.fault);
  if (!it) return out;
  if (!it->is_object()) {
    out.fault = DecodeFault::WrongType;
    return out;
  }
  T record{};
  json_detail::ReadByField(*it, record, "", unreadable);
  out.value = std::move(record);
  return out;
}

// "code" 0 and "data" an array, each element one record of T (one bad element fails the whole).
template <JsonRecord T>
Decoded<std::optional<std::vector<T>>> DecodeCodeAndDataList(std::string_view data) {
  Decoded<std::optional<std::vector<T>>> out;
  Json doc;
  const Json* it = decode_detail::CodeZeroData(data, doc, out.fault);
  if (!it) return out;
  std::vector<T> list;
  if (!ReadValue(*it, list)) {
    out.fault = DecodeFault::WrongType;
    return out;
  }
  out.value = std::move(list);
  return out;
}

// The whole answer as BaseReturn<T>: code 0 and its `data`.
template <class T>
Decoded<std::optional<T>> DecodeBaseReturn(std::string_view data) {
  Decoded<std::optional<T>> out;
  Json doc;
  int code = 0;
  out.fault = decode_detail::ReadCoded(data, doc, code);
  if (out.fault != DecodeFault::None) return out;
  BaseReturn<T> ret;
  if (!ReadValue(doc, ret)) {
    out.fault = DecodeFault::WrongType;
    return out;
  }
  if (ret.code != 0) {
    out.fault = DecodeFault::CodeNotZero;
    return out;
  }
  if (!ret.data) {
    out.fault = DecodeFault::NoData;
    return out;
  }
  out.value = std::move(ret.data);
  return out;
}

// The whole answer as one record, whatever its code (the caller judges it).
template <JsonRecord T>
Decoded<std::optional<T>> DecodeWholeRecord(std::string_view data) {
  Decoded<std::optional<T>> out;
  Json doc;
  int code = 0;
  out.fault = decode_detail::ReadCoded(data, doc, code);
  if (out.fault != DecodeFault::None) return out;
  T record{};
  if (!ReadValue(doc, record)) {
    out.fault = DecodeFault::WrongType;
    return out;
  }
  out.value = std::move(record);
  return out;
}

// The code of an ExchangeReturn; -2 when the answer is empty or unreadable.
Decoded<int> DecodeExchangeCode(std::string_view data);
// The member "code" of a JSON object; -1 otherwise.
Decoded<int> DecodeAdsStatus(std::string_view data);
// The integer "code" of the start answer, or none.
Decoded<std::optional<int>> DecodeInitCode(std::string_view data);
// The answer envelope. A missing or null `data` reads as empty; `data` of another type than a
// string gives NoData with the identifier filled in (the call still gets an empty answer); an
// identifier that is not a string gives WrongType (nothing can be delivered).
Decoded<AsyncMessageReturn> DecodeEnvelope(std::string_view text);

}  // namespace Vuxa
