#pragma once
// Reads the opening arguments of the cash reward windows. A missing argument or one of another
// type is logged with the window's name and the argument's meaning and yields nothing, so the
// window can refuse to open instead of paying a default; an amount outside 0..kMaxCash is refused
// the same way.
#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/MsgArgs.h"

class RewardWindowArgs {
 public:
  // More cash than any offer or survey pays: a larger amount is a fault of its sender.
  static constexpr int kMaxCash = 1'000'000;

  RewardWindowArgs(const MsgArgs& parms, std::string_view window) : parms_(parms), window_(window) {}

  bool Has(size_t i) const { return i < parms_.size(); }
  std::optional<std::string> Str(size_t i, std::string_view what) const;
  // A cash amount (an int of either width) within 0..kMaxCash.
  std::optional<int> Cash(size_t i, std::string_view what) const;
  // An object passed as T.
  template <class T>
  std::optional<T> Obj(size_t i, std::string_view what) const {
    if (Has(i))
      if (const auto* a = std::get_if<std::any>(&parms_[i]))
        if (const T* t = std::any_cast<T>(a)) return *t;
    Refuse(i, what, "is missing or of another type");
    return std::nullopt;
  }

  // Logs why the window does not open with these arguments.
  void Refuse(size_t i, std::string_view what, std::string_view why) const;

 private:
  const MsgArgs& parms_;
  std::string_view window_;
};
