#pragma once
// The two message buses. A message is a record (framework/Messages.h, sdk/VuxaMessages.h) that
// names its id; a send calls every listener of the message synchronously, in registration order,
// over a snapshot of the list: a listener removed during the dispatch is still called in it, one
// added during it is first called by the next send, and a send from inside a handler is dispatched
// completely before the outer one goes on. A handler that throws ends the dispatch there and the
// exception reaches the sender.
//
// The snapshot costs no copy: a dispatch walks the current list, and a registration change made
// while a dispatch walks it writes a new list instead (copy on write).
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "framework/MsgArgs.h"
#include "framework/SendType.h"
#include "framework/Singleton.h"

// A message record: its id (of one bus's key type) as `kType`.
template <class M>
concept BusMessage = std::is_enum_v<std::remove_cv_t<decltype(M::kType)>>;
// A record of the bus keyed by K.
template <class M, class K>
concept MessageOf = BusMessage<M> && std::is_same_v<std::remove_cv_t<decltype(M::kType)>, K>;

// The record's values as a positional list, in field order (for message logs and test recorders).
// A missing optional value is left out; a list of colours travels as a list of int.
template <BusMessage M>
MsgArgs ToArgs(const M& m) {
  MsgArgs a;
  if constexpr (requires { m.Fields(); }) {
    auto push = [&a]<class F>(const F& f) {
      if constexpr (requires { f.has_value(); }) {
        if (f) a.Push(*f);
      } else if constexpr (std::is_same_v<F, std::span<const int>>) {
        a.Push(std::vector<int>(f.begin(), f.end()));
      } else {
        a.Push(f);
      }
    };
    std::apply([&](const auto&... f) { (push(f), ...); }, m.Fields());
  }
  return a;
}

// What a dispatch hands every listener: the record, and how to list its values for a tap.
struct PostedMsg {
  const void* record;
  MsgArgs (*args)(const void* record);
};

// A callable bound to one receiver and one of its handler methods; two callbacks are equal when
// both are the same. The handler takes the record, or nothing, or (a tap) the record's values as a
// positional list. `Tag` keeps the two buses' callback types apart. A receiver that is a component
// is watched: once it is destroyed its callback does nothing (a component that forgot to
// unregister costs a stale entry, not a crash), and a new receiver at the same address is not
// mistaken for it.
template <int Tag>
class BasicBroadcastCallBack {
 public:
  BasicBroadcastCallBack() = default;

  // `receiver` may be of a class derived from the handler's.
  template <class Obj, class R, BusMessage M>
  requires std::is_base_of_v<R, Obj> BasicBroadcastCallBack(Obj* receiver, void (R::*method)(const M&))
      : receiver_(static_cast<R*>(receiver)) {
    Bind(receiver, method, [](void* recv, const unsigned char* m, const PostedMsg& msg) {
      void (R::*fn)(const M&);
      std::memcpy(&fn, m, sizeof(fn));
      (static_cast<R*>(recv)->*fn)(*static_cast<const M*>(msg.record));
    });
  }
  template <class Obj, class R>
  requires std::is_base_of_v<R, Obj> BasicBroadcastCallBack(Obj* receiver, void (R::*method)())
      : receiver_(static_cast<R*>(receiver)) {
    Bind(receiver, method, [](void* recv, const unsigned char* m, const PostedMsg&) {
      void (R::*fn)();
      std::memcpy(&fn, m, sizeof(fn));
      (static_cast<R*>(recv)->*fn)();
    });
  }
  template <class Obj, class R>
  requires std::is_base_of_v<R, Obj> BasicBroadcastCallBack(Obj* receiver, void (R::*method)(const MsgArgs&))
      : receiver_(static_cast<R*>(receiver)) {
    Bind(receiver, method, [](void* recv, const unsigned char* m, const PostedMsg& msg) {
      void (R::*fn)(const MsgArgs&);
      std::memcpy(&fn, m, sizeof(fn));
      (static_cast<R*>(recv)->*fn)(msg.args(msg.record));
    });
  }

  void operator()(const PostedMsg& msg) const {
    if (Dead()) return;
    thunk_(receiver_, method_.data(), msg);
  }
  bool operator==(const BasicBroadcastCallBack& o) const {
    return receiver_ == o.receiver_ && thunk_ == o.thunk_ && method_ == o.method_;
  }
  const void* receiver() const { return receiver_; }
  // The receiver was a component and has been destroyed (only a component's callback holds a
  // token: an empty one orders before it).
  bool Dead() const { return std::weak_ptr<engine::LifeToken>{}.owner_before(life_) && life_.expired(); }

 private:
  using Thunk = void (*)(void*, const unsigned char*, const PostedMsg&);
  // What an unbound callback calls: nothing.
  static void Ignore(void*, const unsigned char*, const PostedMsg&) {}
  template <class Obj, class Method>
  void Bind(Obj* receiver, Method method, Thunk thunk) {
    static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
    std::memcpy(method_.data(), &method, sizeof(method));
    thunk_ = thunk;
    if constexpr (std::is_base_of_v<engine::Component, Obj>) {
      if (receiver) life_ = receiver->Token();
    }
  }

  void* receiver_ = nullptr;
  std::array<unsigned char, 16> method_{};
  Thunk thunk_ = &Ignore;
  std::weak_ptr<engine::LifeToken> life_;
};

using BroadcastCallBack = BasicBroadcastCallBack<0>;

// The listeners of one message in registration order. A dispatch walks the list as it is; a
// registration change made while a dispatch is under way writes a new list and keeps the old one
// until the last dispatch of the message has ended (copy on write).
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
  // Calls every listener of the list as it is now, unaffected by changes made meanwhile.
  template <class Posted>
  void Dispatch(const Posted& posted) {
    const List* l = list_.get();
    if (!l) return;
    struct Busy {
      CallbackList& owner;
      explicit Busy(CallbackList& o) : owner(o) { ++owner.busy_; }
      ~Busy() {
        if (--owner.busy_ == 0) owner.retired_.clear();
      }
    } busy(*this);
    for (const C& c : *l) c(posted);
  }

 private:
  static const List& Empty() {
    static const List empty;
    return empty;
  }
  List& Writable() {
    if (!list_) {
      list_ = std::make_unique<List>();
    } else if (busy_ > 0) {
      retired_.push_back(std::move(list_));  // a dispatch walks the old list
      list_ = std::make_unique<List>(*retired_.back());
    }
    return *list_;
  }
  std::unique_ptr<List> list_;
  int busy_ = 0;                              // dispatches of this list under way
  std::vector<std::unique_ptr<List>> retired_;  // lists replaced during them
};

template <class K, class C, class Base = ISingleton>
class BaseSend : public SingletonOf<BaseSend<K, C, Base>, Base> {
 public:
  using Key = K;
  using Callback = C;
  std::map<K, CallbackList<C>> broadcastTable;

  void BaseRegisterMsg(K type, const C& cb) { broadcastTable[type].Add(cb); }

  void BaseUnregisterMsg(K type, const C& cb) {
    auto it = broadcastTable.find(type);
    if (it != broadcastTable.end()) it->second.Remove(cb);
  }

  template <MessageOf<K> M>
  void BaseSendMsg(const M& m) {
    CallbackList<C>* list = Find(M::kType);
    if (!list) return;
    const PostedMsg posted{&m, [](const void* r) { return ToArgs(*static_cast<const M*>(r)); }};
    list->Dispatch(posted);
  }

 private:
  // The table's list of a message, found by its id through a flat index of the table's entries
  // (an entry of a std::map stays where it is, and the table never drops one).
  static constexpr size_t kFlat = 128;
  CallbackList<C>* Find(K type) {
    const auto i = static_cast<size_t>(type);
    if (i < kFlat && flat_[i]) return flat_[i];
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end()) return nullptr;
    if (i < kFlat) flat_[i] = &it->second;
    return &it->second;
  }
  std::array<CallbackList<C>*, kFlat> flat_{};
};

// The static face of one bus: send a record; register and unregister a handler of a record (or a
// handler that needs nothing of it, naming the record); a tap hears a message as a positional list.
template <class K, class C, class SingletonBase>
class BasicSend {
 public:
  using Bus = BaseSend<K, C, SingletonBase>;

  template <MessageOf<K> M>
  static void SendMsg(const M& m) {
    Bus::Instance().BaseSendMsg(m);
  }

  template <MessageOf<K> M, class Obj, class R>
  static void RegisterMsg(Obj* receiver, void (R::*method)(const M&)) {
    Register(M::kType, C(receiver, method));
  }
  template <MessageOf<K> M, class Obj, class R>
  static void RegisterMsg(Obj* receiver, void (R::*method)()) {
    Register(M::kType, C(receiver, method));
  }
  template <MessageOf<K> M, class Obj, class R>
  static void UnregisterMsg(Obj* receiver, void (R::*method)(const M&)) {
    Unregister(M::kType, C(receiver, method));
  }
  template <MessageOf<K> M, class Obj, class R>
  static void UnregisterMsg(Obj* receiver, void (R::*method)()) {
    Unregister(M::kType, C(receiver, method));
  }

  template <class Obj, class R>
  static void RegisterTap(K type, Obj* receiver, void (R::*method)(const MsgArgs&)) {
    Bus::Instance().BaseRegisterMsg(type, C(receiver, method));
  }
  template <class Obj, class R>
  static void UnregisterTap(K type, Obj* receiver, void (R::*method)(const MsgArgs&)) {
    Unregister(type, C(receiver, method));
  }

  // For registrations that undo themselves (Subscriptions).
  static void Register(K type, const C& cb) { Bus::Instance().BaseRegisterMsg(type, cb); }
  static void Unregister(K type, const C& cb) {
    if (Bus::HasInstance()) Bus::Instance().BaseUnregisterMsg(type, cb);
  }
};

class Send : public BasicSend<SendType, BroadcastCallBack, ISingleton> {};

namespace Vuxa {

using BroadcastCallBack = BasicBroadcastCallBack<1>;
template <class K, class C>
using BaseSend = ::BaseSend<K, C, Vuxa::ISingleton>;

class Send : public BasicSend<Vuxa::SendType, Vuxa::BroadcastCallBack, Vuxa::ISingleton> {};

}  // namespace Vuxa

template <class K>
struct BusOf;
template <>
struct BusOf<SendType> {
  using Facade = Send;
};
template <>
struct BusOf<Vuxa::SendType> {
  using Facade = Vuxa::Send;
};

// Registrations that undo themselves: a component listens in InitMsg and calls Clear() in
// ClearMsg; whatever is still registered when the member is destroyed is removed then. Serves
// both buses (the record says which).
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { Clear(); }

  template <BusMessage M, class Obj, class R>
  void Listen(Obj* receiver, void (R::*method)(const M&)) {
    Add<M>(receiver, method);
  }
  template <BusMessage M, class Obj, class R>
  void Listen(Obj* receiver, void (R::*method)()) {
    Add<M>(receiver, method);
  }
  // A positional tap on one message of the game bus.
  template <class Obj, class R>
  void Tap(SendType type, Obj* receiver, void (R::*method)(const MsgArgs&)) {
    AddEntry<Send>(type, BroadcastCallBack(receiver, method));
  }

  // Unregisters everything, last registration first.
  void Clear() {
    ClearOf(std::get<Entries<Send>>(entries_));
    ClearOf(std::get<Entries<Vuxa::Send>>(entries_));
  }
  bool empty() const {
    return std::get<Entries<Send>>(entries_).empty() && std::get<Entries<Vuxa::Send>>(entries_).empty();
  }

 private:
  template <class F>
  using Entries = std::vector<std::pair<typename F::Bus::Key, typename F::Bus::Callback>>;

  template <class M, class Obj, class Method>
  void Add(Obj* receiver, Method method) {
    using F = typename BusOf<std::remove_cv_t<decltype(M::kType)>>::Facade;
    AddEntry<F>(M::kType, typename F::Bus::Callback(receiver, method));
  }
  template <class F>
  void AddEntry(typename F::Bus::Key type, const typename F::Bus::Callback& cb) {
    F::Register(type, cb);
    std::get<Entries<F>>(entries_).emplace_back(type, cb);
  }
  template <class E>
  static void ClearOf(E& list) {
    using Facade = typename BusOf<typename E::value_type::first_type>::Facade;
    for (auto it = list.rbegin(); it != list.rend(); ++it) Facade::Unregister(it->first, it->second);
    list.clear();
  }

  std::tuple<Entries<Send>, Entries<Vuxa::Send>> entries_;
};
