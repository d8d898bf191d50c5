// The native bridge: messages from any thread reach their object's receivers on the main thread,
// in order, once per frame's pump.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "engine/Object.h"
#include "support/GameFixture.h"

namespace {

// Keeps each delivery as "method:message" in order of arrival. The entry is stored before
// `onReceive` runs, so a hook that posts again or destroys the object does not lose it.
class Receiver : public engine::Component, public engine::NativeMessageReceiver {
 public:
  static constexpr const char* kTypeName = "TestNativeReceiver";
  const char* TypeName() const override { return kTypeName; }
  void OnNativeMessage(std::string_view method, const std::string& message) override {
    got.push_back(std::string(method) + ":" + message);
    if (onReceive) onReceive();
  }
  std::vector<std::string> got;
  std::function<void()> onReceive;
};

class NativeBridgeTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The bridge is one shared object, so its state is cleared before and after each test.
    bridge().Reset();
    go = engine::GameObject::Create("Target");
    rx = go->AddComponent<Receiver>();
  }
  void TearDown() override {
    bridge().Reset();
    EngineTest::TearDown();
  }
  static engine::NativeBridge& bridge() { return engine::NativeBridge::Get(); }
  engine::GameObject* go = nullptr;
  Receiver* rx = nullptr;
};

TEST_F(NativeBridgeTest, MessagesFromAnotherThreadArriveInOrderOnThePump) {
  std::thread worker([] {
    for (int i = 0; i < 100; ++i) engine::NativeBridge::Get().Post("Target", "onMessage", std::to_string(i));
  });
  // Joining first makes the counts exact: all 100 messages are queued before the pump runs, and
  // none has been delivered by Post itself.
  worker.join();
  EXPECT_TRUE(rx->got.empty());
  EXPECT_EQ(bridge().Pending(), 100u);
  EXPECT_EQ(bridge().Pump(), 100u);
  ASSERT_EQ(rx->got.size(), 100u);
  EXPECT_EQ(rx->got.front(), "onMessage:0");
  EXPECT_EQ(rx->got.back(), "onMessage:99");
}

TEST_F(NativeBridgeTest, AttachedPumpRunsOncePerFrameEvenWhenAttachedTwice) {
  bridge().Attach();
  bridge().Attach();
  // Each delivery posts another message. If attaching twice ran two pumps per frame, or if a pump
  // took messages posted during its own run, the first Step would deliver more than one.
  rx->onReceive = [] { engine::NativeBridge::Get().Post("Target", "again", "x"); };
  bridge().Post("Target", "first", "x");
  Step();
  EXPECT_EQ(rx->got, std::vector<std::string>{"first:x"});
  Step();
  EXPECT_EQ(rx->got.size(), 2u);
}

TEST_F(NativeBridgeTest, PumpIsAttachedAgainAfterAnEngineReset) {
  bridge().Attach();
  engine::Engine::Get().Reset();
  // The reset does away with the old object, so `go` and `rx` must be set anew before they are
  // used. The second Attach has to take effect although the bridge was attached before.
  go = engine::GameObject::Create("Target");
  rx = go->AddComponent<Receiver>();
  bridge().Attach();
  bridge().Post("Target", "m", "1");
  Step();
  EXPECT_EQ(rx->got, std::vector<std::string>{"m:1"});
}

TEST_F(NativeBridgeTest, UnaddressableMessagesAreDroppedWithAWarning) {
  engine::GameObject::Create("Mute");
  engine::LogCapture cap;
  bridge().Post("Nobody", "onMessage", "x");
  bridge().Post("Mute", "onMessage", "x");
  // The result counts deliveries, not messages taken from the queue. Both are gone afterwards and
  // are not tried again.
  EXPECT_EQ(bridge().Pump(), 0u);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "native message for missing object Nobody.onMessage is dropped"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "object Mute has no receiver for native message onMessage"), 1);
  EXPECT_EQ(bridge().Pending(), 0u);
}

TEST_F(NativeBridgeTest, ReceiverDestroyedMidBatchGetsNoMore) {
  rx->onReceive = [this] { engine::GameObject::Destroy(go); };
  bridge().Post("Target", "a", "1");
  bridge().Post("Target", "b", "2");
  engine::LogCapture cap;
  // Both messages were queued while the object existed. The target is looked up for each message
  // as its turn comes, so "b" finds nothing.
  EXPECT_EQ(bridge().Pump(), 1u);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "native message for missing object Target.b is dropped"), 1);
}

TEST_F(NativeBridgeTest, SendingNeedsABackEnd) {
  engine::LogCapture cap;
  EXPECT_FALSE(bridge().SendMessage("call1", "init", "{}"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "native plug-in is missing, call init.call1 is not sent"), 1);
  struct Count : engine::NativePlugin {
    // Points to a counter in the test, because the bridge takes ownership of the plug-in itself.
    int* n;
    explicit Count(int* c) : n(c) {}
    void sendMessage(const std::string&, const std::string&, const std::string&) override { ++*n; }
  };
  int n = 0;
  bridge().SetPlugin(std::make_unique<Count>(&n));
  EXPECT_TRUE(bridge().SendMessage("call2", "init", "{}"));
  EXPECT_EQ(n, 1);
}

}  // namespace
