#pragma once
// JSON mapping of the SDK layer's records by member name, without exceptions.
//
// A record lists its members once:
//   template <class S, class V> static void Fields(S& s, V&& v) { v("code", s.code); v("data", s.data); }
// (a derived record calls its base's Fields first). Reading fills every listed member that is
// present and not null, ignores members it does not list, and fails as a whole with `WrongType`
// when a present member has another type than the field (a number with a fraction for an int,
// a string for a number, ...). Member types: int, int64_t, bool, double, float, std::string,
// records, std::optional<T>, std::shared_ptr<T> (none = null) and std::vector<T>.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vuxa {

using Json = nlohmann::json;
// Writing keeps members in the order they were added.
using OrderedJson = nlohmann::ordered_json;

// How an answer failed to decode. `Empty` and `CodeNotZero` are the ordinary failures the plug-in
// means; the others are answers that do not have the agreed form.
enum class DecodeFault : uint8_t {
  None,
  Empty,        // missing or zero-length text
  NotJson,      // not valid JSON text
  TooDeep,      // nested deeper than kMaxJsonDepth
  NotObject,    // valid JSON, but not an object where one is required
  NoCode,       // the member "code" is missing
  CodeNotZero,  // the answer reports a failure
  NoData,       // success without the member "data"
  WrongType,    // a member has another type than the record's field
  Count
};
constexpr size_t kDecodeFaultCount = static_cast<size_t>(DecodeFault::Count);
std::string_view FaultName(DecodeFault f);
// True for the faults that mean a malformed answer (not an ordinary failure).
bool IsMalformed(DecodeFault f);

constexpr int kMaxJsonDepth = 64;

// Nesting depth of arrays and objects in `text`, counted outside strings.
int JsonNestingDepth(std::string_view text);
// Parses without exceptions. Empty text gives `Empty`, invalid text `NotJson`, too deep `TooDeep`.
std::optional<Json> ParseJson(std::string_view text, DecodeFault* fault = nullptr);
// Writes compact JSON; never throws (invalid UTF-8 in strings is replaced).
std::string DumpJson(const Json& j);
std::string DumpJson(const OrderedJson& j);

namespace json_detail {
struct NullVisitor {
  template <class T>
  void operator()(const char*, T&) const {}
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace json_detail

template <class T>
concept JsonRecord = requires(T& t) {
  T::Fields(t, json_detail::NullVisitor{});
};

template <class T>
bool ReadValue(const Json& j, T& out);

namespace json_detail {
inline bool ReadInt64(const Json& j, int64_t lo, int64_t hi, int64_t& out) {
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
  }
  if (j.is_number_float()) {
    // A whole number written with a fraction part (3.0) is still that number.
    double d = j.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    if (d < static_cast<double>(lo) || d >= -static_cast<double>(std::numeric_limits<int64_t>::min())) return false;
    int64_t v = static_cast<int64_t>(d);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
  }
  return false;
}

struct Reader {
  const Json& obj;
  bool ok = true;
  template <class T>
  void operator()(const char* name, T& field) {
    if (!ok) return;
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    if constexpr (IsOptional<T>::value || IsShared<T>::value) {
      if (!ReadValue(*it, field)) ok = false;
    } else {
      // Read into a fresh value so a failed member never leaves the field half-written.
      T fresh{};
      if (ReadValue(*it, fresh))
        field = std::move(fresh);
      else
        ok = false;
    }
  }
};
}  // namespace json_detail

template <class T>
bool ReadValue(const Json& j, T& out) {
  using namespace json_detail;
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    int64_t v = 0;
    if (!ReadInt64(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return false;
    out = static_cast<T>(j.get<double>());
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    out = j.get_ref<const std::string&>();
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type v{};
    if (!ReadValue(j, v)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (IsShared<T>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    auto v = std::make_shared<typename T::element_type>();
    if (!ReadValue(j, *v)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return false;
    T list;
    list.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type v{};
      if (!ReadValue(e, v)) return false;
      list.push_back(std::move(v));
    }
    out = std::move(list);
    return true;
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) return false;
    Reader r{j};
    T::Fields(out, r);
    return r.ok;
  } else {
    static_assert(sizeof(T) == 0, "type cannot be read from JSON");
  }
}

template <class T>
OrderedJson WriteValue(const T& v) {
  using namespace json_detail;
  if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return OrderedJson(v);
  } else if constexpr (IsOptional<T>::value || IsShared<T>::value) {
    return v ? WriteValue(*v) : OrderedJson(nullptr);
  } else if constexpr (IsVector<T>::value) {
    OrderedJson a = OrderedJson::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  } else if constexpr (JsonRecord<T>) {
    OrderedJson o = OrderedJson::object();
    T::Fields(v, [&o](const char* name, const auto& field) { o[name] = WriteValue(field); });
    return o;
  } else {
    static_assert(sizeof(T) == 0, "type cannot be written to JSON");
  }
}

namespace json_detail {
template <class T>
struct RecordOf {
  using type = T;
};
template <class T>
struct RecordOf<std::optional<T>> {
  using type = T;
};

// A record may say what a member that cannot be read stands for instead of its default:
//   static void Unreadable(Record& s, std::string_view member);
template <class T>
concept HasUnreadable = requires(T& t) {
  T::Unreadable(t, std::string_view());
};

template <JsonRecord T>
void ReadByField(const Json& obj, T& out, const std::string& prefix, std::vector<std::string>& unreadable);

struct FieldReader {
  const Json& obj;
  const std::string& prefix;
  std::vector<std::string>& unreadable;
  template <class Owner, class T>
  void Read(Owner& owner, const char* name, T& field) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    using R = typename RecordOf<T>::type;
    if constexpr (JsonRecord<R>) {
      // A nested record reads member by member too; only a value that is no object at all fails.
      if (it->is_object()) {
        R fresh{};
        ReadByField(*it, fresh, prefix + name + ".", unreadable);
        field = std::move(fresh);
        return;
      }
    } else {
      T fresh{};
      if (ReadValue(*it, fresh)) {
        field = std::move(fresh);
        return;
      }
    }
    unreadable.push_back(prefix + name);
    if constexpr (HasUnreadable<Owner>) Owner::Unreadable(owner, name);
  }
};
}  // namespace json_detail

// Reads the members of `T` from the JSON object one by one: a member that is missing or of the
// wrong type keeps its default (or what the record's `Unreadable` puts there), and the unreadable
// ones are named in `unreadable` by their path ("ppLimitConf.dayLimits"). Lists read whole.
template <JsonRecord T>
void json_detail::ReadByField(const Json& obj, T& out, const std::string& prefix,
                              std::vector<std::string>& unreadable) {
  FieldReader r{obj, prefix, unreadable};
  T::Fields(out, [&](const char* name, auto& field) { r.Read(out, name, field); });
}

// Reads `T` from the JSON object text. On any fault `out` is left as it was.
template <JsonRecord T>
DecodeFault ReadRecordText(std::string_view text, T& out) {
  DecodeFault f = DecodeFault::None;
  auto j = ParseJson(text, &f);
  if (!j) return f;
  if (!j->is_object()) return DecodeFault::NotObject;
  T fresh{};
  if (!ReadValue(*j, fresh)) return DecodeFault::WrongType;
  out = std::move(fresh);
  return DecodeFault::None;
}

template <class T>
std::string ToJsonText(const T& v) {
  return DumpJson(WriteValue(v));
}

}  // namespace Vuxa
