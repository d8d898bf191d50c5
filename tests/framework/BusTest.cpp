// The two message buses: registration rules, the snapshot dispatch, nesting, isolation of the buses,
// the message records, self-undoing registrations, taps, and the argument lists.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"
#include "engine/ui/PointerEvents.h"
#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/MsgArgs.h"
#include "framework/Send.h"
#include "economy/UpgradeType.h"
#include "sdk/VuxaMessages.h"
#include "support/GameFixture.h"

namespace {

using Lines = std::vector<std::string>;

// A listener that writes "name" into a shared journal for GoldChange and SceneChange, and can act
// while handling.
class Listener {
 public:
  // The journal is held by reference, so listeners built on the same one interleave their entries
  // and it shows the call order across all of them. It must outlive every listener that writes to
  // it.
  Listener(std::string n, Lines& journal) : name(std::move(n)), journal_(journal) {}
  std::string name;
  // Empty unless a test assigns it after construction, which lets the action refer to listeners
  // declared later than this one.
  std::function<void()> onHandle;

  void OnGold(const msg::GoldChange&) { Handle(); }
  void OnScene(const msg::SceneChange&) { Handle(); }
  void Other(const msg::GoldChange&) { journal_.push_back(name + ".Other"); }
  void Listen() { Send::RegisterMsg(this, &Listener::OnGold); }
  void Unlisten() { Send::UnregisterMsg(this, &Listener::OnGold); }
  void ListenScene() { Send::RegisterMsg(this, &Listener::OnScene); }

 private:
  // The name is written before the action runs, so whatever a nested send writes comes after this
  // listener's own entry. The nesting tests read their expected order from that.
  void Handle() {
    journal_.push_back(name);
    if (onHandle) onHandle();
  }
  Lines& journal_;
};

class SdkListener {
 public:
  int calls = 0;
  bool shown = false;
  void Handle(const Vuxa::msg::InitSDKFinish& m) {
    ++calls;
    shown = m.shown;
  }
};

void SendGold() { Send::SendMsg(msg::GoldChange{}); }
void SendScene() { Send::SendMsg(msg::SceneChange{"Scene_1", 1}); }

class BusTest : public zrtest::EngineTest {
 protected:
  Lines journal;
  // Key of the list that the tests inspect directly, and the run-time value a tap needs in place
  // of a record type.
  static constexpr SendType kMsg = SendType::GoldChange;
};

TEST_F(BusTest, SendingAMessageNobodyRegisteredIsANoOp) {
  engine::LogCapture cap;
  Send::SendMsg(msg::TimeUpdate{});
  Send::SendMsg(msg::LoadingProgress{0.5f});
  Listener a("a", journal);
  // The receiver has no entry under SceneChange, so the call must leave the bus unchanged and log
  // nothing; the capture opened above would show a line.
  Send::UnregisterMsg(&a, &Listener::OnScene);  // never registered: ignored
  a.Listen();
  a.Unlisten();
  SendGold();  // its last listener left: still nothing
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_EQ(Send::Bus::Instance().broadcastTable[kMsg].size(), 0u);  // the emptied list stays
}

TEST_F(BusTest, ListenersAreCalledInRegistrationOrder) {
  Listener a("a", journal), b("b", journal), c("c", journal);
  // Registered in another order than declared, so the expected b, a, c cannot come from sorting by
  // name or by address.
  b.Listen();
  a.Listen();
  c.Listen();
  SendGold();
  EXPECT_EQ(journal, (Lines{"b", "a", "c"}));
}

TEST_F(BusTest, DuplicateRegistrationIsIgnoredAndOneUnregisterRemovesIt) {
  Listener a("a", journal);
  a.Listen();
  // The duplicate check rests on callback equality: two callbacks built separately from the same
  // receiver and the same member function compare equal, as the next expectation shows.
  Send::RegisterMsg(&a, &Listener::OnGold);  // a fresh but equal callback
  EXPECT_TRUE(BroadcastCallBack(&a, &Listener::OnGold) == BroadcastCallBack(&a, &Listener::OnGold));
  SendGold();
  EXPECT_EQ(journal, (Lines{"a"}));
  // Had the second registration been stored, this single removal would leave one entry behind and
  // the next send would add another "a".
  a.Unlisten();
  SendGold();
  EXPECT_EQ(journal, (Lines{"a"}));
}

// The receiver is part of a registration's identity. Both entries name the same member function,
// yet neither is dropped as a duplicate, and removing one leaves the other.
TEST_F(BusTest, TwoReceiversOfTheSameClassAreTwoListeners) {
  Listener a("a", journal), b("b", journal);
  a.Listen();
  b.Listen();
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "b"}));
  a.Unlisten();  // removes only a's
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "b", "b"}));
}

// The handler is the other part of the identity: with the same receiver, a different member
// function makes a second entry, called after the first.
TEST_F(BusTest, TwoHandlersOfOneReceiverAreTwoListeners) {
  Listener a("a", journal);
  a.Listen();
  Send::RegisterMsg(&a, &Listener::Other);
  EXPECT_FALSE(BroadcastCallBack(&a, &Listener::OnGold) == BroadcastCallBack(&a, &Listener::Other));
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "a.Other"}));
}

TEST_F(BusTest, ARegistrationCountsForItsMessageOnly) {
  Listener a("a", journal);
  // The message is deduced from the handler's parameter, here GoldChange, so a SceneChange finds
  // no listener.
  a.Listen();
  SendScene();
  EXPECT_TRUE(journal.empty());
}

TEST_F(BusTest, AListenerUnregisteringItselfIsStillCalledOnceInThatDispatch) {
  Listener a("a", journal), b("b", journal);
  // The removal happens while the list is being dispatched. Walking the live list could then skip
  // b, which moves into the freed place; the snapshot still holds a and b.
  a.onHandle = [&] { a.Unlisten(); };
  a.Listen();
  b.Listen();
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "b"}));
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "b", "b"}));
}

TEST_F(BusTest, AListenerUnregisteredByAnotherDuringDispatchIsStillCalledInIt) {
  Listener a("a", journal), b("b", journal);
  // The action runs again on the second send, where b is already gone and the removal is ignored.
  a.onHandle = [&] { b.Unlisten(); };
  a.Listen();
  b.Listen();
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "b"}));
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "b", "a"}));
}

TEST_F(BusTest, AListenerRegisteredDuringDispatchIsFirstCalledOnTheNextSend) {
  Listener a("a", journal), late("late", journal);
  // Each call of a registers late again. On the second send late is already in the list, so the
  // repeat is dropped and it is heard once.
  a.onHandle = [&] { late.Listen(); };
  a.Listen();
  SendGold();
  EXPECT_EQ(journal, (Lines{"a"}));
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "a", "late"}));
}

TEST_F(BusTest, ANestedSendCompletesBeforeTheOuterDispatchGoesOn) {
  Listener a("a", journal), b("b", journal), x("x", journal), y("y", journal);
  // The send runs inside a's handler, so x and y finish before control returns to the outer
  // dispatch and b gets its turn. Nothing is queued for later.
  a.onHandle = [&] { SendScene(); };
  a.Listen();
  b.Listen();
  x.ListenScene();
  y.ListenScene();
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "x", "y", "b"}));
}

TEST_F(BusTest, ANestedSendOfTheSameMessageSeesTheChangesMadeSoFar) {
  Listener a("a", journal), b("b", journal), c("c", journal);
  int depth = 0;
  a.onHandle = [&] {
    // The inner dispatch calls a again, and this guard stops that second call from sending once
    // more; without it the recursion would never end.
    if (depth++ > 0) return;
    b.Unlisten();
    c.Listen();
    SendGold();  // the inner dispatch uses the list as it is now
  };
  a.Listen();
  b.Listen();
  SendGold();
  // Traced: the outer snapshot is a, b. The first call writes "a" and turns the list into a, c;
  // the inner send writes "a" and "c"; back outside, b is still in the snapshot and writes "b".
  EXPECT_EQ(journal, (Lines{"a", "a", "c", "b"}));  // the outer one finishes with its own snapshot
}

TEST_F(BusTest, AFailingHandlerAbortsTheRestOfTheDispatchAndReachesTheSender) {
  Listener a("a", journal), b("b", journal);
  a.onHandle = [] { throw std::runtime_error("handler failed"); };
  a.Listen();
  b.Listen();
  // The bus does not catch the exception: it passes through the dispatch to the caller of the
  // send, so b, which comes later in the list, is not reached.
  EXPECT_THROW(SendGold(), std::runtime_error);
  EXPECT_EQ(journal, (Lines{"a"}));
  // The throwing action is removed and a unregistered, so the next send shows b being served
  // normally after the aborted dispatch.
  a.onHandle = nullptr;
  a.Unlisten();  // the bus is still usable
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "b"}));
}

TEST_F(BusTest, GameBusAndSdkBusNeverMeet) {
  Listener game("game", journal);
  SdkListener sdk;
  // Both enumerators have the value 6, so a table shared by the two buses and keyed by the number
  // would deliver across them. The assertions keep this test meaningful if either enum is
  // renumbered.
  static_assert(static_cast<int>(SendType::GoldChange) == 6);
  static_assert(static_cast<int>(Vuxa::SendType::InitSDKFinish) == 6);
  game.Listen();
  Vuxa::Send::RegisterMsg(&sdk, &SdkListener::Handle);

  SendGold();
  EXPECT_EQ(journal, (Lines{"game"}));
  EXPECT_EQ(sdk.calls, 0);

  Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{true});
  EXPECT_EQ(journal, (Lines{"game"}));
  EXPECT_EQ(sdk.calls, 1);
  // The flag starts as false, so true proves that the record's content arrived along with the
  // call.
  EXPECT_TRUE(sdk.shown);
}

// A component receiver: the bus stops calling it once it is destroyed.
class BusComponent : public engine::Component {
  ZR_COMPONENT(CoreTestBusComponent)
 public:
  // The counter lives outside the component so that it can still be read once the component is
  // gone. It must be set before the first send, because the handler dereferences it.
  int* calls = nullptr;
  void Handle(const msg::GoldChange&) { ++*calls; }
};

TEST_F(BusTest, ADestroyedComponentThatForgotToUnregisterIsSkipped) {
  int calls = 0;
  auto* go = engine::GameObject::Create("Receiver");
  auto* c = go->AddComponent<BusComponent>();
  c->calls = &calls;
  Send::RegisterMsg(c, &BusComponent::Handle);
  SendGold();
  EXPECT_EQ(calls, 1);
  engine::GameObject::Destroy(go);
  SendGold();  // alive until the end of the frame
  EXPECT_EQ(calls, 2);
  // The frame ends here and the object really goes away. From now on c dangles and only the
  // counter may be used.
  Step();
  SendGold();
  EXPECT_EQ(calls, 2);

  // A new receiver, wherever it is allocated, registers and hears normally.
  auto* c2 = engine::GameObject::Create("Receiver2")->AddComponent<BusComponent>();
  // The new component may land at the address of the old one. If the bus compared addresses alone,
  // the stale entry could pass for a duplicate and the new registration would be ignored.
  c2->calls = &calls;
  Send::RegisterMsg(c2, &BusComponent::Handle);
  SendGold();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Send::Bus::Instance().broadcastTable[kMsg].size(), 1u);  // the stale entry was dropped
}

// ---- records ----

// Whether a handler may be registered / a record sent on a bus; used to show what does not compile.
template <class Facade, class M, class Fn>
concept CanRegister = requires(Listener* l, Fn fn) {
  // An expression that does not compile makes the concept false instead of stopping the build, so
  // a misuse can be asserted with a negation. The template keyword is needed because the facade is
  // itself a template parameter.
  Facade::template RegisterMsg<M>(l, fn);
};
template <class Facade, class M>
concept CanSend = requires(const M& m) {
  // The record is taken as const, so the concept also requires that sending does not need to
  // modify it.
  Facade::SendMsg(m);
};

// All checks here are made by the compiler. A violated rule breaks the build, and running the test
// adds nothing.
TEST_F(BusTest, AHandlerTakesTheRecordOfItsMessageOnlyAndARecordGoesOnItsOwnBus) {
  static_assert(CanRegister<Send, msg::GoldChange, decltype(&Listener::OnGold)>);
  // Naming GoldChange explicitly does not help a handler whose parameter is SceneChange: the two
  // must agree.
  static_assert(!CanRegister<Send, msg::GoldChange, decltype(&Listener::OnScene)>);
  static_assert(!CanRegister<Vuxa::Send, msg::GoldChange, decltype(&Listener::OnGold)>);
  static_assert(CanSend<Send, msg::GoldChange>);
  static_assert(!CanSend<Send, Vuxa::msg::InitSDKFinish>);
  static_assert(!CanSend<Vuxa::Send, msg::GoldChange>);
  static_assert(!CanSend<Send, int>);
  // Each record carries the enumerator of its own bus's enum, and that type is what keeps the two
  // families apart.
  static_assert(std::is_same_v<decltype(msg::MovePoint::kType), const SendType>);
  // The counts must be updated when a record is added to or removed from either list.
  static_assert(std::tuple_size_v<msg::All> == 71 && std::tuple_size_v<Vuxa::msg::All> == 7);
}

TEST_F(BusTest, EveryListenerGetsTheSentRecordItself) {
  struct Receiver {
    // Addresses are only compared, never followed, so it does not matter how long the record
    // lives.
    std::vector<const msg::MovePoint*> seen;
    std::vector<int> colours;
    void On(const msg::MovePoint& m) {
      seen.push_back(&m);
      // The values are copied into a vector of the receiver's own, because the record merely
      // refers to the sender's numbers and a receiver that wants them later has to keep its own
      // copy.
      colours.assign(m.colours.begin(), m.colours.end());
    }
  } r1, r2;
  Send::RegisterMsg(&r1, &Receiver::On);
  Send::RegisterMsg(&r2, &Receiver::On);
  // This vector has to outlive the record, which refers to its storage.
  const std::vector<int> onBoard{3, 1, 4};
  const msg::MovePoint m{2, {1, 2, 3}, {0, 90, 0}, true, {0, 0, 1}, onBoard};
  Send::SendMsg(m);
  EXPECT_EQ(r1.seen, (std::vector<const msg::MovePoint*>{&m}));  // no copy on the way
  EXPECT_EQ(r2.seen, (std::vector<const msg::MovePoint*>{&m}));
  EXPECT_EQ(r1.colours, onBoard);
  EXPECT_EQ(m.colours.data(), onBoard.data());  // the colours are the sender's, not a copy
}

TEST_F(BusTest, AHandlerThatNeedsNothingOfTheRecordNamesItsMessage) {
  struct Refresher {
    int refreshes = 0;
    void Refresh() { ++refreshes; }
  } r;
  // A handler without a parameter gives nothing to deduce the message from, so it is named
  // explicitly. It also enters the identity: the same method under two messages is two
  // registrations.
  Send::RegisterMsg<msg::GoldChange>(&r, &Refresher::Refresh);
  Send::RegisterMsg<msg::SceneChange>(&r, &Refresher::Refresh);
  Send::RegisterMsg<msg::GoldChange>(&r, &Refresher::Refresh);  // the same triple: ignored
  SendGold();
  SendScene();
  Send::SendMsg(msg::GradeChange{1, 2});
  // One gold and one scene message count; GradeChange has no registration, and the repeated one
  // for gold did not double anything.
  EXPECT_EQ(r.refreshes, 2);
  // The message has to be named here too. Only the gold entry goes, so of the next two sends the
  // scene one alone raises the count to 3.
  Send::UnregisterMsg<msg::GoldChange>(&r, &Refresher::Refresh);
  SendGold();
  SendScene();
  EXPECT_EQ(r.refreshes, 3);
}

// ---- taps: a message as a positional list ----

struct Tapper {
  std::vector<MsgArgs> got;
  // The list is copied so it can be examined after the dispatch has ended. Values passed by
  // pointer still refer to the sender's objects, which therefore have to stay alive for the
  // checks.
  void On(const MsgArgs& a) { got.push_back(a); }
};

TEST_F(BusTest, ATapHearsTheRecordsValuesInFieldOrder) {
  Tapper t;
  // A tap is registered by run-time value instead of record type, so one handler can serve many
  // messages. The same receiver and method under seven types make seven registrations.
  for (SendType type : {SendType::EffectCoin, SendType::MovePoint, SendType::Upgrade, SendType::BankChange,
                        SendType::CtrlDown, SendType::GoldChange, SendType::SceneChange})
    Send::RegisterTap(type, &t, &Tapper::On);
  const BigNumber amount(1.5, 3);
  const std::vector<int> colours{2, 5};
  engine::PointerEventData press;
  Send::SendMsg(msg::EffectCoin{4, amount, true});
  Send::SendMsg(msg::MovePoint{1, {1, 2, 3}, {4, 5, 6}, false, {0, 0, 1}, colours});
  Send::SendMsg(msg::Upgrade{3, UpgradeType::Train});
  Send::SendMsg(msg::BankChange{7, 1});
  Send::SendMsg(msg::BankChange{0});  // emptied: no amount
  Send::SendMsg(msg::CtrlDown{&press});
  SendGold();
  SendScene();
  // Seven types but eight sends, as BankChange goes out twice. The assertion stops the test before
  // the indexing below could run past the end.
  ASSERT_EQ(t.got.size(), 8u);
  EXPECT_EQ(t.got[0].size(), 3u);
  EXPECT_EQ(t.got[0].Int(0), 4);
  EXPECT_EQ(t.got[0].Big(1), &amount);  // by reference, as sent
  EXPECT_TRUE(t.got[0].Bool(2));
  ASSERT_EQ(t.got[1].size(), 6u);
  EXPECT_EQ(t.got[1].Vec(2), (engine::Vec3{4, 5, 6}));
  EXPECT_FALSE(t.got[1].Bool(3));
  EXPECT_EQ(t.got[1].Ints(5), colours);
  EXPECT_EQ(t.got[2].Enum<UpgradeType>(1), UpgradeType::Train);
  EXPECT_TRUE(std::holds_alternative<int32_t>(t.got[2][1]));  // an enumerator travels as an int
  EXPECT_EQ(t.got[3].size(), 2u);
  EXPECT_EQ(t.got[3].Int(1), 1);
  // An optional field without a value is left out instead of being filled in, so a reader has to
  // check the size before asking for index 1.
  EXPECT_EQ(t.got[4].size(), 1u);
  EXPECT_EQ(t.got[5].Obj<const engine::PointerEventData*>(0), &press);
  // GoldChange has no fields; its tap is still called, with an empty list.
  EXPECT_TRUE(t.got[6].empty());
  EXPECT_EQ(t.got[7].Str(0), "Scene_1");
  EXPECT_EQ(t.got[7].Int(1), 1);
}

TEST_F(BusTest, TapsAndTypedListenersShareOneRegistrationOrder) {
  Listener a("a", journal), b("b", journal);
  struct Note {
    Lines* journal;
    void On(const MsgArgs&) { journal->push_back("tap"); }
  } tap{&journal};
  a.Listen();
  Send::RegisterTap(kMsg, &tap, &Note::On);
  b.Listen();
  Send::RegisterTap(kMsg, &tap, &Note::On);  // the same tap twice: once
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "tap", "b"}));
  // Removing a tap takes the same type, receiver and method as registering it, and the typed
  // listeners around it keep their places.
  Send::UnregisterTap(kMsg, &tap, &Note::On);
  SendGold();
  EXPECT_EQ(journal, (Lines{"a", "tap", "b", "a", "b"}));
}

// ---- registrations that undo themselves ----

TEST_F(BusTest, SubscriptionsUnregisterWhatTheyRegisteredOnBothBuses) {
  Listener a("a", journal), b("b", journal);
  SdkListener sdk;
  Tapper t;
  b.Listen();
  {
    // The inner scope ends the subscriptions before the last sends. The receivers are declared
    // outside it, so they are still alive when the destructor unregisters them.
    Subscriptions subs;
    EXPECT_TRUE(subs.empty());
    subs.Listen(&a, &Listener::OnGold);
    subs.Listen(&a, &Listener::OnScene);
    subs.Listen(&sdk, &SdkListener::Handle);
    subs.Tap(SendType::ShowCoin, &t, &Tapper::On);
    EXPECT_FALSE(subs.empty());
    SendGold();
    SendScene();
    Send::SendMsg(msg::ShowCoin{1});
    Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{false});
    // b registered first and hears only gold: gold gives "b", "a" and scene gives the second "a".
    // The tap and the SDK listener do not write here.
    EXPECT_EQ(journal, (Lines{"b", "a", "a"}));
    EXPECT_EQ(sdk.calls, 1);
    EXPECT_EQ(t.got.size(), 1u);

    subs.Clear();  // as ClearMsg does
    EXPECT_TRUE(subs.empty());
    SendGold();
    Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{false});
    // After the clear, only b, which was registered by hand, adds an entry.
    EXPECT_EQ(journal, (Lines{"b", "a", "a", "b"}));
    EXPECT_EQ(sdk.calls, 1);

    subs.Listen(&a, &Listener::OnGold);  // open again, and left registered
    subs.Clear();
    subs.Clear();  // a second clear changes nothing
    subs.Listen(&a, &Listener::OnGold);
  }  // the destructor removes what is left
  SendGold();
  Send::SendMsg(msg::ShowCoin{1});
  // The registration made after the last clear was removed by the destructor, so this gold message
  // adds only b's entry.
  EXPECT_EQ(journal, (Lines{"b", "a", "a", "b", "b"}));
  EXPECT_EQ(t.got.size(), 1u);
}

TEST_F(BusTest, ClearingSubscriptionsLeavesOtherRegistrationsOfTheReceiverAlone) {
  Listener a("a", journal);
  Subscriptions subs;
  subs.Listen(&a, &Listener::OnScene);
  a.Listen();  // registered by hand, not through the subscriptions
  // Clearing goes by what this object recorded, not by receiver: the scene entry of a is removed
  // and its gold entry stays, hence a single "a".
  subs.Clear();
  SendGold();
  SendScene();
  EXPECT_EQ(journal, (Lines{"a"}));
}

TEST_F(BusTest, SubscriptionsOutlivingTheBusesAreHarmless) {
  Listener a("a", journal);
  Subscriptions subs;
  subs.Listen(&a, &Listener::OnGold);
  // The subscriptions still remember a registration at this point, although the registry that held
  // it has been destroyed.
  singleton_detail::ResetAll();  // a fresh process state: the registries are gone
  EXPECT_FALSE(Send::Bus::HasInstance());
  subs.Clear();
  EXPECT_FALSE(Send::Bus::HasInstance());  // clearing creates no registry
  SendGold();
  EXPECT_TRUE(journal.empty());
}

// ---- argument lists ----

enum class Colour { Red = 1, Green = 2 };

TEST_F(BusTest, ArgumentsKeepTheirOrderAndTypes) {
  int objectTarget = 0;
  const std::string name = "Scene_1";
  // The shifted value is 2 to the power of 40, too large for 32 bits, so reading it back intact
  // shows that it was not narrowed.
  const MsgArgs a = MsgArgs::Of(3, engine::Vec3{1, 2, 3}, true, 2.5f, name, Colour::Green, std::vector<int>{4, 5},
                                int64_t{1} << 40, &objectTarget, "literal", 0.25);
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a.Int(0), 3);
  EXPECT_EQ(a.Vec(1), (engine::Vec3{1, 2, 3}));
  EXPECT_TRUE(a.Bool(2));
  EXPECT_FLOAT_EQ(a.Float(3), 2.5f);
  EXPECT_EQ(a.Str(4), "Scene_1");
  EXPECT_EQ(a.StrView(4), "Scene_1");
  EXPECT_EQ(a.Enum<Colour>(5), Colour::Green);
  EXPECT_EQ(a.Ints(6), (std::vector<int>{4, 5}));
  EXPECT_EQ(a.Long(7), int64_t{1} << 40);
  EXPECT_EQ(a.Obj<int*>(8), &objectTarget);
  EXPECT_EQ(a.Str(9), "literal");
  EXPECT_FLOAT_EQ(a.Float(10), 0.25f);  // a double reads as a float
}

TEST_F(BusTest, IntegersAreTaggedByWidth) {
  const MsgArgs a = MsgArgs::Of(short{1}, 2u, uint64_t{3}, size_t{4}, 'x', std::string_view("view"));
  // The tag follows what the source type can hold, not the value: a short and a char always fit 32
  // bits, while an unsigned int may be as large as 4294967295.
  EXPECT_TRUE(std::holds_alternative<int32_t>(a[0]));
  EXPECT_TRUE(std::holds_alternative<int64_t>(a[1]));  // an unsigned 32-bit value may not fit an int32
  EXPECT_TRUE(std::holds_alternative<int64_t>(a[2]));
  EXPECT_TRUE(std::holds_alternative<int64_t>(a[3]));
  EXPECT_TRUE(std::holds_alternative<int32_t>(a[4]));
  EXPECT_EQ(a.Str(5), "view");
  // The tag does not restrict the reader: Int accepts a value stored as 64 bits and Long one
  // stored as 32 bits.
  EXPECT_EQ(a.Int(1), 2);
  EXPECT_EQ(a.Long(0), 1);
}

TEST_F(BusTest, AMismatchedArgumentLogsAndYieldsTheDefault) {
  engine::LogCapture cap;
  const MsgArgs a = MsgArgs::Of(1, "text");
  EXPECT_EQ(a.Str(0), "");
  EXPECT_EQ(a.Int(1), 0);
  // An index past the end is handled like a wrong type: logged, with the default returned, and no
  // access outside the list.
  EXPECT_EQ(a.Float(5), 0.0f);
  // An integer is not converted to a bool, so the value 1 reads as false here.
  EXPECT_FALSE(a.Bool(0));
  EXPECT_EQ(a.Big(0), nullptr);
  EXPECT_EQ(a.Obj<int*>(0), nullptr);
  EXPECT_EQ(a.Vec(1), engine::Vec3{});
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "message argument 0 is not a string (2 arguments)"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "message argument 1 is not a int (2 arguments)"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "message argument 5 is not a float (2 arguments)"), 1);
  // Seven reads fail and each logs one line, including those whose text is not compared above.
  EXPECT_EQ(cap.Lines().size(), 7u);
}

TEST_F(BusTest, LongArgumentListsAndCopiesKeepEveryValue) {
  MsgArgs a;
  // Even positions hold an int and odd ones a string of 40 equal letters, for example 40 times "d"
  // at 3. At that length strings normally own heap memory, so a shallow copy would show up.
  for (int i = 0; i < 20; ++i) a.Push(i % 2 ? MsgValue(std::string(40, static_cast<char>('a' + i))) : MsgValue(i));
  ASSERT_EQ(a.size(), 20u);
  MsgArgs copy = a;
  MsgArgs moved = std::move(copy);
  MsgArgs assigned;
  assigned = moved;
  MsgArgs small = MsgArgs::Of(1, std::string(30, 'z'));
  MsgArgs smallMoved = std::move(small);
  // A list of 2 replaces one of 20: the size must shrink and no old value may remain.
  assigned = std::move(smallMoved);
  EXPECT_EQ(assigned.size(), 2u);
  EXPECT_EQ(assigned.Str(1), std::string(30, 'z'));
  // The check comes after the copy was assigned and then overwritten, which shows that moved
  // shares nothing with it.
  for (int i = 0; i < 20; ++i) {
    if (i % 2)
      EXPECT_EQ(moved.Str(static_cast<size_t>(i)), std::string(40, static_cast<char>('a' + i)));
    else
      EXPECT_EQ(moved.Int(static_cast<size_t>(i)), i);
  }
  int n = 0;
  // Counts the values whose variant alternative is not the first one. The result 20 shows that the
  // source still holds everything it was filled with after being copied.
  for (const MsgValue& v : a) n += v.index() != 0;
  EXPECT_EQ(n, 20);
  EXPECT_TRUE(MsgArgs().empty());
}

}  // namespace
