#pragma once
// The SDK layer's bus messages: one record per message, its arguments as fields in order.
#include <optional>
#include <tuple>
#include <utility>

#include "framework/SendType.h"

namespace Vuxa::msg {

struct UpdateUserInfo {
  static constexpr Vuxa::SendType kType = Vuxa::SendType::UpdateUserInfo;
};
struct ProcessSDKEvent {
  static constexpr Vuxa::SendType kType = Vuxa::SendType::ProcessSDKEvent;
};
struct UpdateTasks {
  static constexpr Vuxa::SendType kType = Vuxa::SendType::UpdateTasks;
};
struct Exchanged {
  static constexpr Vuxa::SendType kType = Vuxa::SendType::Exchanged;
};
struct UpdateExchangeView {
  static constexpr Vuxa::SendType kType = Vuxa::SendType::UpdateExchangeView;
};
struct CashChange {
  static constexpr Vuxa::SendType kType = Vuxa::SendType::CashChange;
  int cash;                                 // new cash balance
  std::optional<int> added = std::nullopt;  // amount just added, when known
  auto Fields() const { return std::tie(cash, added); }
};
struct InitSDKFinish {
  static constexpr Vuxa::SendType kType = Vuxa::SendType::InitSDKFinish;
  bool shown;  // cash-out program shown
  auto Fields() const { return std::tie(shown); }
};

// Every record in id order (0 to 6).
using All =
    std::tuple<UpdateUserInfo, ProcessSDKEvent, UpdateTasks, Exchanged, UpdateExchangeView, CashChange, InitSDKFinish>;

static_assert(
    std::tuple_size_v<All> ==
        7 &&[]<size_t... I>(std::index_sequence<I...>) {
          return ((static_cast<size_t>(std::tuple_element_t<I, All>::kType) == I) && ...);
        }(std::make_index_sequence<7>{}),
    "one record per SDK-bus message, in id order");

}  // namespace Vuxa::msg
