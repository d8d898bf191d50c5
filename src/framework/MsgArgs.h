#pragma once
// An ordered list of type-tagged values read by position: a window's opening parameters, and a
// bus message's values as a tap hears them (ToArgs in framework/Send.h). Up to eight values live
// inside the list itself, so building one allocates nothing beyond what its strings need.
#include <any>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"

class BigNumber;

using MsgValue = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string, engine::Vec3,
                              std::vector<int>, const BigNumber*, std::any>;

class MsgArgs {
 public:
  static constexpr size_t kInline = 8;

  MsgArgs() = default;
  MsgArgs(const MsgArgs& o) {
    Reserve(o.size_);
    for (size_t i = 0; i < o.size_; ++i) Emplace(o[i]);
  }
  MsgArgs(MsgArgs&& o) noexcept { TakeFrom(o); }
  MsgArgs& operator=(const MsgArgs& o) {
    if (this != &o) {
      MsgArgs copy(o);
      Clear();
      TakeFrom(copy);
    }
    return *this;
  }
  MsgArgs& operator=(MsgArgs&& o) noexcept {
    if (this != &o) {
      Clear();
      TakeFrom(o);
    }
    return *this;
  }
  ~MsgArgs() { Clear(); }

  template <class... Ts>
  static MsgArgs Of(Ts&&... values) {
    MsgArgs a;
    a.Reserve(sizeof...(Ts));
    (a.Push(std::forward<Ts>(values)), ...);
    return a;
  }

  // Stores a value with the tag its type calls for: enumerators and integers up to 32 bits as
  // int32, wider integers as int64, text as string, a BigNumber (lvalue) or BigNumber pointer as a
  // reference; anything else (object references) as std::any.
  template <class T>
  MsgArgs& Push(T&& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_enum_v<D>) {
      Emplace(static_cast<int32_t>(v));
    } else if constexpr (std::is_same_v<D, bool>) {
      Emplace(v);
    } else if constexpr (std::is_integral_v<D>) {
      if constexpr (sizeof(D) < sizeof(int32_t) || (sizeof(D) == sizeof(int32_t) && std::is_signed_v<D>))
        Emplace(static_cast<int32_t>(v));
      else
        Emplace(static_cast<int64_t>(v));
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
      Emplace(v);
    } else if constexpr (std::is_array_v<D> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<D>>, char>) {
      Emplace(std::in_place_type<std::string>, v);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
      Emplace(std::in_place_type<std::string>, v ? v : "");
    } else if constexpr (std::is_same_v<D, std::string_view>) {
      Emplace(std::in_place_type<std::string>, v);
    } else if constexpr (std::is_same_v<D, BigNumber>) {
      static_assert(std::is_lvalue_reference_v<T>, "a BigNumber travels by reference: pass a named value");
      Emplace(static_cast<const BigNumber*>(&v));
    } else if constexpr (std::is_same_v<D, BigNumber*> || std::is_same_v<D, const BigNumber*>) {
      Emplace(static_cast<const BigNumber*>(v));
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, engine::Vec3> ||
                         std::is_same_v<D, std::vector<int>> || std::is_same_v<D, std::monostate>) {
      Emplace(std::forward<T>(v));
    } else if constexpr (std::is_same_v<D, std::any>) {
      Emplace(std::in_place_type<std::any>, std::forward<T>(v));
    } else if constexpr (std::is_same_v<D, MsgValue>) {
      Emplace(std::forward<T>(v));
    } else {
      Emplace(std::in_place_type<std::any>, std::decay_t<T>(std::forward<T>(v)));  // object references
    }
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const MsgValue& operator[](size_t i) const { return Data()[i]; }
  const MsgValue* begin() const { return Data(); }
  const MsgValue* end() const { return Data() + size_; }

  // Typed reads. A missing or differently typed value logs an error and yields the default, so a
  // sender's mistake never takes the game down.
  // (The common case, a value of exactly the asked type, is answered inline.)
  int32_t Int(size_t i) const {
    if (const int32_t* p = Exact<int32_t>(i)) return *p;
    return IntSlow(i);
  }
  int64_t Long(size_t i) const;
  float Float(size_t i) const {
    if (const float* p = Exact<float>(i)) return *p;
    return FloatSlow(i);
  }
  bool Bool(size_t i) const {
    if (const bool* p = Exact<bool>(i)) return *p;
    return BoolSlow(i);
  }
  std::string Str(size_t i) const { return std::string(StrView(i)); }
  // No copy; valid while the list lives.
  std::string_view StrView(size_t i) const {
    if (const std::string* p = Exact<std::string>(i)) return *p;
    Mismatch(i, "string");
    return {};
  }
  engine::Vec3 Vec(size_t i) const {
    if (const engine::Vec3* p = Exact<engine::Vec3>(i)) return *p;
    return VecSlow(i);
  }
  std::vector<int> Ints(size_t i) const;
  const BigNumber* Big(size_t i) const;
  template <class E>
  E Enum(size_t i) const {
    return static_cast<E>(Int(i));
  }
  // An object reference passed by value of type T (pointers included).
  template <class T>
  T Obj(size_t i) const {
    if (i < size_)
      if (auto* a = std::get_if<std::any>(&Data()[i]))
        if (auto* t = std::any_cast<T>(a)) return *t;
    Mismatch(i, "object");
    return T{};
  }

 private:
  void Mismatch(size_t i, const char* want) const;
  int32_t IntSlow(size_t i) const;
  float FloatSlow(size_t i) const;
  bool BoolSlow(size_t i) const;
  engine::Vec3 VecSlow(size_t i) const;
  template <class T>
  const T* Exact(size_t i) const {
    return i < size_ ? std::get_if<T>(&Data()[i]) : nullptr;
  }

  MsgValue* Data() { return heap_ ? heap_->data() : std::launder(reinterpret_cast<MsgValue*>(inline_)); }
  const MsgValue* Data() const {
    return heap_ ? heap_->data() : std::launder(reinterpret_cast<const MsgValue*>(inline_));
  }
  void Reserve(size_t n) {
    if (n > kInline && !heap_) MoveToHeap(n);
  }
  void MoveToHeap(size_t capacity) {
    auto v = std::make_unique<std::vector<MsgValue>>();
    v->reserve(capacity);
    MsgValue* in = Data();
    for (size_t i = 0; i < size_; ++i) {
      v->push_back(std::move(in[i]));
      in[i].~MsgValue();
    }
    heap_ = std::move(v);
  }
  template <class... A>
  void Emplace(A&&... a) {
    if (heap_) {
      heap_->emplace_back(std::forward<A>(a)...);
    } else if (size_ < kInline) {
      ::new (static_cast<void*>(inline_ + size_ * sizeof(MsgValue))) MsgValue(std::forward<A>(a)...);
    } else {
      MsgValue tmp(std::forward<A>(a)...);  // built before moving, in case it refers to this list
      MoveToHeap(2 * kInline);
      heap_->push_back(std::move(tmp));
    }
    ++size_;
  }
  void TakeFrom(MsgArgs& o) noexcept {
    if (o.heap_) {
      heap_ = std::move(o.heap_);
    } else {
      MsgValue* src = o.Data();
      for (size_t i = 0; i < o.size_; ++i) {
        ::new (static_cast<void*>(inline_ + i * sizeof(MsgValue))) MsgValue(std::move(src[i]));
        src[i].~MsgValue();
      }
    }
    size_ = o.size_;
    o.size_ = 0;
  }
  void Clear() noexcept {
    if (heap_) {
      heap_.reset();
    } else {
      MsgValue* d = Data();
      for (size_t i = 0; i < size_; ++i) d[i].~MsgValue();
    }
    size_ = 0;
  }

  alignas(MsgValue) unsigned char inline_[kInline * sizeof(MsgValue)];
  size_t size_ = 0;
  std::unique_ptr<std::vector<MsgValue>> heap_;
};
