// The two message buses: registration rules, the snapshot dispatch, nesting, isolation of the buses
// and the argument lists.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"
#include "framework/MsgArgs.h"
#include "framework/Send.h"
#include "support/GameFixture.h"

namespace {

using Lines = std::vector<std::string>;

// A listener that writes "name:message" into a shared journal, and can act while handling.
class Listener {
 public:
  Listener(std::string n, Lines& journal) : name(std::move(n)), journal_(journal) {}
  std::string name;
  std::function<void()> onHandle;

  void Handle(const MsgArgs&) {
    journal_.push_back(name);
    if (onHandle) onHandle();
  }
  void Other(const MsgArgs&) { journal_.push_back(name + ".Other"); }
  BroadcastCallBack Cb() { return BroadcastCallBack(this, &Listener::Handle); }

 private:
  Lines& journal_;
};

class SdkListener {
 public:
  int calls = 0;
  void Handle(const MsgArgs&) { ++calls; }
};

class BusTest : public zrtest::EngineTest {
 protected:
  Lines journal;
  static constexpr SendType kMsg = SendType::GoldChange;
  static constexpr SendType kOther = SendType::SceneChange;
};

TEST_F(BusTest, SendingAMessageNobodyRegisteredIsANoOp) {
  engine::LogCapture cap;
  Send::SendMsg(SendType::TimeUpdate);
  Send::SendMsg(SendType::TimeUpdate, MsgArgs::Of(1, 2.0f));
  Listener a("a", journal);
  Send::UnregisterMsg(SendType::TimeUpdate, a.Cb());  // never registered: ignored
  Send::RegisterMsg(kMsg, a.Cb());
  Send::UnregisterMsg(kMsg, a.Cb());
  Send::SendMsg(kMsg);  // its last listener left: still nothing
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_EQ(Send::Bus::Instance().broadcastTable[kMsg].size(), 0u);  // the emptied list stays
}

TEST_F(BusTest, ListenersAreCalledInRegistrationOrder) {
  Listener a("a", journal), b("b", journal), c("c", journal);
  Send::RegisterMsg(kMsg, b.Cb());
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, c.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"b", "a", "c"}));
}

TEST_F(BusTest, DuplicateRegistrationIsIgnoredAndOneUnregisterRemovesIt) {
  Listener a("a", journal);
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, BroadcastCallBack(&a, &Listener::Handle));  // a fresh but equal callback
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a"}));
  Send::UnregisterMsg(kMsg, a.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a"}));
}

TEST_F(BusTest, TwoReceiversOfTheSameClassAreTwoListeners) {
  Listener a("a", journal), b("b", journal);
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, b.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "b"}));
  Send::UnregisterMsg(kMsg, a.Cb());  // removes only a's
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "b", "b"}));
}

TEST_F(BusTest, TwoHandlersOfOneReceiverAreTwoListeners) {
  Listener a("a", journal);
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, BroadcastCallBack(&a, &Listener::Other));
  EXPECT_FALSE(a.Cb() == BroadcastCallBack(&a, &Listener::Other));
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "a.Other"}));
}

TEST_F(BusTest, ARegistrationCountsForItsMessageOnly) {
  Listener a("a", journal);
  Send::RegisterMsg(kMsg, a.Cb());
  Send::SendMsg(kOther);
  EXPECT_TRUE(journal.empty());
}

TEST_F(BusTest, AListenerUnregisteringItselfIsStillCalledOnceInThatDispatch) {
  Listener a("a", journal), b("b", journal);
  a.onHandle = [&] { Send::UnregisterMsg(kMsg, a.Cb()); };
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, b.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "b"}));
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "b", "b"}));
}

TEST_F(BusTest, AListenerUnregisteredByAnotherDuringDispatchIsStillCalledInIt) {
  Listener a("a", journal), b("b", journal);
  a.onHandle = [&] { Send::UnregisterMsg(kMsg, b.Cb()); };
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, b.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "b"}));
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "b", "a"}));
}

TEST_F(BusTest, AListenerRegisteredDuringDispatchIsFirstCalledOnTheNextSend) {
  Listener a("a", journal), late("late", journal);
  a.onHandle = [&] { Send::RegisterMsg(kMsg, late.Cb()); };
  Send::RegisterMsg(kMsg, a.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a"}));
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "a", "late"}));
}

TEST_F(BusTest, ANestedSendCompletesBeforeTheOuterDispatchGoesOn) {
  Listener a("a", journal), b("b", journal), x("x", journal), y("y", journal);
  a.onHandle = [&] { Send::SendMsg(kOther); };
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, b.Cb());
  Send::RegisterMsg(kOther, x.Cb());
  Send::RegisterMsg(kOther, y.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "x", "y", "b"}));
}

TEST_F(BusTest, ANestedSendOfTheSameMessageSeesTheChangesMadeSoFar) {
  Listener a("a", journal), b("b", journal), c("c", journal);
  int depth = 0;
  a.onHandle = [&] {
    if (depth++ > 0) return;
    Send::UnregisterMsg(kMsg, b.Cb());
    Send::RegisterMsg(kMsg, c.Cb());
    Send::SendMsg(kMsg);  // the inner dispatch uses the list as it is now
  };
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, b.Cb());
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "a", "c", "b"}));  // the outer one finishes with its own snapshot
}

TEST_F(BusTest, AFailingHandlerAbortsTheRestOfTheDispatchAndReachesTheSender) {
  Listener a("a", journal), b("b", journal);
  a.onHandle = [] { throw std::runtime_error("handler failed"); };
  Send::RegisterMsg(kMsg, a.Cb());
  Send::RegisterMsg(kMsg, b.Cb());
  EXPECT_THROW(Send::SendMsg(kMsg), std::runtime_error);
  EXPECT_EQ(journal, (Lines{"a"}));
  a.onHandle = nullptr;
  Send::UnregisterMsg(kMsg, a.Cb());  // the bus is still usable
  Send::SendMsg(kMsg);
  EXPECT_EQ(journal, (Lines{"a", "b"}));
}

TEST_F(BusTest, GameBusAndSdkBusNeverMeet) {
  Listener game("game", journal);
  SdkListener sdk;
  static_assert(static_cast<int>(SendType::GoldChange) == 6);
  static_assert(static_cast<int>(Vuxa::SendType::InitSDKFinish) == 6);
  Send::RegisterMsg(SendType::GoldChange, game.Cb());
  Vuxa::Send::RegisterMsg(Vuxa::SendType::InitSDKFinish, Vuxa::BroadcastCallBack(&sdk, &SdkListener::Handle));

  Send::SendMsg(SendType::GoldChange);
  EXPECT_EQ(journal, (Lines{"game"}));
  EXPECT_EQ(sdk.calls, 0);

  Vuxa::Send::SendMsgWith(Vuxa::SendType::InitSDKFinish, true);
  EXPECT_EQ(journal, (Lines{"game"}));
  EXPECT_EQ(sdk.calls, 1);
}

// A component receiver: the bus stops calling it once it is destroyed.
class BusComponent : public engine::Component {
  ZR_COMPONENT(CoreTestBusComponent)
 public:
  int* calls = nullptr;
  void Handle(const MsgArgs&) { ++*calls; }
};

TEST_F(BusTest, ADestroyedComponentThatForgotToUnregisterIsSkipped) {
  int calls = 0;
  auto* go = engine::GameObject::Create("Receiver");
  auto* c = go->AddComponent<BusComponent>();
  c->calls = &calls;
  Send::RegisterMsg(kMsg, BroadcastCallBack(c, &BusComponent::Handle));
  Send::SendMsg(kMsg);
  EXPECT_EQ(calls, 1);
  engine::GameObject::Destroy(go);
  Send::SendMsg(kMsg);  // alive until the end of the frame
  EXPECT_EQ(calls, 2);
  Step();
  Send::SendMsg(kMsg);
  EXPECT_EQ(calls, 2);

  // A new receiver, wherever it is allocated, registers and hears normally.
  auto* c2 = engine::GameObject::Create("Receiver2")->AddComponent<BusComponent>();
  c2->calls = &calls;
  Send::RegisterMsg(kMsg, BroadcastCallBack(c2, &BusComponent::Handle));
  Send::SendMsg(kMsg);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Send::Bus::Instance().broadcastTable[kMsg].size(), 1u);  // the stale entry was dropped
}

// ---- argument lists ----

enum class Colour { Red = 1, Green = 2 };

TEST_F(BusTest, ArgumentsArriveInOrderWithTheirTypes) {
  struct Receiver {
    MsgArgs got;
    void Handle(const MsgArgs& a) { got = a; }
  } r;
  int objectTarget = 0;
  Send::RegisterMsg(SendType::PeopleMove, BroadcastCallBack(&r, &Receiver::Handle));
  const std::string name = "Scene_1";
  Send::SendMsgWith(SendType::PeopleMove, 3, engine::Vec3{1, 2, 3}, true, 2.5f, name, Colour::Green,
                    std::vector<int>{4, 5}, int64_t{1} << 40, &objectTarget, "literal", 0.25);
  const MsgArgs& a = r.got;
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
  EXPECT_TRUE(std::holds_alternative<int32_t>(a[0]));
  EXPECT_TRUE(std::holds_alternative<int64_t>(a[1]));  // an unsigned 32-bit value may not fit an int32
  EXPECT_TRUE(std::holds_alternative<int64_t>(a[2]));
  EXPECT_TRUE(std::holds_alternative<int64_t>(a[3]));
  EXPECT_TRUE(std::holds_alternative<int32_t>(a[4]));
  EXPECT_EQ(a.Str(5), "view");
  EXPECT_EQ(a.Int(1), 2);
  EXPECT_EQ(a.Long(0), 1);
}

TEST_F(BusTest, AMismatchedArgumentLogsAndYieldsTheDefault) {
  engine::LogCapture cap;
  const MsgArgs a = MsgArgs::Of(1, "text");
  EXPECT_EQ(a.Str(0), "");
  EXPECT_EQ(a.Int(1), 0);
  EXPECT_EQ(a.Float(5), 0.0f);
  EXPECT_FALSE(a.Bool(0));
  EXPECT_EQ(a.Big(0), nullptr);
  EXPECT_EQ(a.Obj<int*>(0), nullptr);
  EXPECT_EQ(a.Vec(1), engine::Vec3{});
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "message argument 0 is not a string (2 arguments)"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "message argument 1 is not a int (2 arguments)"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "message argument 5 is not a float (2 arguments)"), 1);
  EXPECT_EQ(cap.Lines().size(), 7u);
}

TEST_F(BusTest, LongArgumentListsAndCopiesKeepEveryValue) {
  MsgArgs a;
  for (int i = 0; i < 20; ++i) a.Push(i % 2 ? MsgValue(std::string(40, static_cast<char>('a' + i))) : MsgValue(i));
  ASSERT_EQ(a.size(), 20u);
  MsgArgs copy = a;
  MsgArgs moved = std::move(copy);
  MsgArgs assigned;
  assigned = moved;
  MsgArgs small = MsgArgs::Of(1, std::string(30, 'z'));
  MsgArgs smallMoved = std::move(small);
  assigned = std::move(smallMoved);
  EXPECT_EQ(assigned.size(), 2u);
  EXPECT_EQ(assigned.Str(1), std::string(30, 'z'));
  for (int i = 0; i < 20; ++i) {
    if (i % 2)
      EXPECT_EQ(moved.Str(static_cast<size_t>(i)), std::string(40, static_cast<char>('a' + i)));
    else
      EXPECT_EQ(moved.Int(static_cast<size_t>(i)), i);
  }
  int n = 0;
  for (const MsgValue& v : a) n += v.index() != 0;
  EXPECT_EQ(n, 20);
  EXPECT_TRUE(MsgArgs().empty());
}

}  // namespace
