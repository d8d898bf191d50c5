#pragma once
// The two message buses. A send calls every listener of the message synchronously, in
// registration order, over a snapshot of the list: a listener removed during the dispatch is
// still called in it, one added during it is first called by the next send, and a send from
// inside a handler is dispatched completely before the outer one goes on.
//
// The snapshot costs no copy: a dispatch shares the current list, and a registration change made
// while a dispatch holds it writes a new list instead (copy on write).
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "framework/MsgArgs.h"
#include "framework/SendType.h"
#include "framework/Singleton.h"

// A callable bound to one receiver and one of its handler methods; two callbacks are equal when
// both are the same. `Tag` keeps the two buses' callback types apart. A receiver that is a
// component is watched: once it is destroyed its callback does nothing (a component that forgot to
// unregister costs a stale entry, not a crash), and a new receiver at the same address is not
// mistaken for it.
template <int Tag>
class BasicBroadcastCallBack {
 public:
  BasicBroadcastCallBack() = default;

  // `receiver` may be of a class derived from the handler's.
  template <class Obj, class R>
    requires std::is_base_of_v<R, Obj>
  BasicBroadcastCallBack(Obj* receiver, void (R::*method)(const MsgArgs&)) : receiver_(static_cast<R*>(receiver)) {
    static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
    std::memcpy(method_.data(), &method, sizeof(method));
    thunk_ = [](void* recv, const unsigned char* m, const MsgArgs& args) {
      void (R::*fn)(const MsgArgs&);
      std::memcpy(&fn, m, sizeof(fn));
      (static_cast<R*>(recv)->*fn)(args);
    };
    if constexpr (std::is_base_of_v<engine::Component, Obj>) {
      if (receiver) {
        life_ = receiver->Token();
        watched_ = true;
      }
    }
  }

  void operator()(const MsgArgs& args) const {
    if (!thunk_ || Dead()) return;
    thunk_(receiver_, method_.data(), args);
  }
  bool operator==(const BasicBroadcastCallBack& o) const {
    return receiver_ == o.receiver_ && thunk_ == o.thunk_ && method_ == o.method_;
  }
  const void* receiver() const { return receiver_; }
  // The receiver was a component and has been destroyed.
  bool Dead() const { return watched_ && life_.expired(); }

 private:
  void* receiver_ = nullptr;
  std::array<unsigned char, 16> method_{};
  void (*thunk_)(void*, const unsigned char*, const MsgArgs&) = nullptr;
  std::weak_ptr<engine::LifeToken> life_;
  bool watched_ = false;
};

using BroadcastCallBack = BasicBroadcastCallBack<0>;

// The listeners of one message in registration order, shared with the dispatches under way.
template <class C>
class CallbackList {
 public:
  using List = std::vector<C>;
  size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  typename List::const_iterator begin() const { return list_ ? list_->cbegin() : Empty().cbegin(); }
  typename List::const_iterator end() const { return list_ ? list_->cend() : Empty().cend(); }
  const C& operator[](size_t i) const { return (*list_)[i]; }
  bool Contains(const C& cb) const {
    for (const C& c : *this)
      if (c == cb && !c.Dead()) return true;
    return false;
  }

  // Appends unless an equal live callback is there already.
  void Add(const C& cb) {
    if (Contains(cb)) return;
    List& l = Writable();
    std::erase_if(l, [&](const C& c) { return c.Dead(); });
    l.push_back(cb);
  }
  // Removes the equal callback (and entries of destroyed receivers).
  void Remove(const C& cb) {
    if (!list_) return;
    bool found = false, dead = false;
    for (const C& c : *list_) {
      found = found || c == cb;
      dead = dead || c.Dead();
    }
    if (!found && !dead) return;
    List& l = Writable();
    std::erase_if(l, [](const C& c) { return c.Dead(); });
    for (auto it = l.begin(); it != l.end(); ++it)
      if (*it == cb) {
        l.erase(it);
        break;
      }
  }
  // What a dispatch iterates: the list as it is now, unaffected by later changes.
  std::shared_ptr<const List> Snapshot() const { return list_; }

 private:
  static const List& Empty() {
    static const List empty;
    return empty;
  }
  List& Writable() {
    if (!list_)
      list_ = std::make_shared<List>();
    else if (list_.use_count() > 1)
      list_ = std::make_shared<List>(*list_);  // a dispatch holds the old list
    return *list_;
  }
  std::shared_ptr<List> list_;
};

template <class K, class C, class Base = ISingleton>
class BaseSend : public SingletonOf<BaseSend<K, C, Base>, Base> {
 public:
  std::map<K, CallbackList<C>> broadcastTable;

  void BaseRegisterMsg(K type, const C& cb) { broadcastTable[type].Add(cb); }

  void BaseUnregisterMsg(K type, const C& cb) {
    auto it = broadcastTable.find(type);
    if (it != broadcastTable.end()) it->second.Remove(cb);
  }

  void BaseSendMsg(K type, const MsgArgs& args) {
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end()) return;
    const auto snap = it->second.Snapshot();
    if (!snap) return;
    for (const C& c : *snap) c(args);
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
