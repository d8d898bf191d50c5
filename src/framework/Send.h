#pragma once
// The two message buses. A send calls every listener of the message synchronously, in
// registration order, over a snapshot of the list: a listener removed during the dispatch is
// still called in it, one added during it is first called by the next send, and a send from
// inside a handler is dispatched completely before the outer one goes on.
#include <array>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "framework/MsgArgs.h"
#include "framework/SendType.h"
#include "framework/Singleton.h"

// A callable bound to one receiver and one of its handler methods; two callbacks are equal when
// both are the same. `Tag` keeps the two buses' callback types apart.
template <int Tag>
class BasicBroadcastCallBack {
 public:
  BasicBroadcastCallBack() = default;

  template <class R>
  BasicBroadcastCallBack(R* receiver, void (R::*method)(const MsgArgs&)) : receiver_(receiver) {
    static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
    std::memcpy(method_.data(), &method, sizeof(method));
    thunk_ = [](void* recv, const unsigned char* m, const MsgArgs& args) {
      void (R::*fn)(const MsgArgs&);
      std::memcpy(&fn, m, sizeof(fn));
      (static_cast<R*>(recv)->*fn)(args);
    };
  }

  void operator()(const MsgArgs& args) const { thunk_(receiver_, method_.data(), args); }
  bool operator==(const BasicBroadcastCallBack& o) const {
    return receiver_ == o.receiver_ && thunk_ == o.thunk_ && method_ == o.method_;
  }
  const void* receiver() const { return receiver_; }

 private:
  void* receiver_ = nullptr;
  std::array<unsigned char, 16> method_{};
  void (*thunk_)(void*, const unsigned char*, const MsgArgs&) = nullptr;
};

using BroadcastCallBack = BasicBroadcastCallBack<0>;

template <class K, class C, class Base = ISingleton>
class BaseSend : public SingletonOf<BaseSend<K, C, Base>, Base> {
 public:
  std::map<K, std::vector<C>> broadcastTable;

  void BaseRegisterMsg(K type, const C& cb) {
    auto& list = broadcastTable[type];
    for (auto& c : list)
      if (c == cb) return;
    list.push_back(cb);
  }

  void BaseUnregisterMsg(K type, const C& cb) {
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end()) return;
    auto& list = it->second;
    for (auto c = list.begin(); c != list.end(); ++c)
      if (*c == cb) {
        list.erase(c);
        return;
      }
  }

  void BaseSendMsg(K type, const MsgArgs& args) {
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end() || it->second.empty()) return;
    // Snapshot: small lists stay on the stack.
    const auto& list = it->second;
    const size_t n = list.size();
    if (n <= 16) {
      std::array<C, 16> snap;
      std::copy(list.begin(), list.end(), snap.begin());
      for (size_t i = 0; i < n; ++i) snap[i](args);
    } else {
      std::vector<C> snap(list);
      for (const auto& c : snap) c(args);
    }
  }
};

class Send {
 public:
  using Bus = BaseSend<SendType, BroadcastCallBack>;
  static void RegisterMsg(SendType type, const BroadcastCallBack& cb) { Bus::Instance().BaseRegisterMsg(type, cb); }
  static void UnregisterMsg(SendType type, const BroadcastCallBack& cb) {
    Bus::Instance().BaseUnregisterMsg(type, cb);
  }
  static void SendMsg(SendType type, const MsgArgs& args = {}) { Bus::Instance().BaseSendMsg(type, args); }
  template <class... Ts>
  static void SendMsgWith(SendType type, Ts&&... values) {
    SendMsg(type, MsgArgs::Of(std::forward<Ts>(values)...));
  }
};

namespace Vuxa {

using BroadcastCallBack = BasicBroadcastCallBack<1>;
template <class K, class C>
using BaseSend = ::BaseSend<K, C, Vuxa::ISingleton>;

class Send {
 public:
  using Bus = BaseSend<Vuxa::SendType, Vuxa::BroadcastCallBack>;
  static void RegisterMsg(Vuxa::SendType type, const BroadcastCallBack& cb) {
    Bus::Instance().BaseRegisterMsg(type, cb);
  }
  static void UnregisterMsg(Vuxa::SendType type, const BroadcastCallBack& cb) {
    Bus::Instance().BaseUnregisterMsg(type, cb);
  }
  static void SendMsg(Vuxa::SendType type, const MsgArgs& args = {}) { Bus::Instance().BaseSendMsg(type, args); }
  template <class... Ts>
  static void SendMsgWith(Vuxa::SendType type, Ts&&... values) {
    SendMsg(type, MsgArgs::Of(std::forward<Ts>(values)...));
  }
};

}  // namespace Vuxa
