// The bridge component: its start-up and the flags it sets, starting from outside, pausing the
// city around an advertisement, message routing and its settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "framework/Send.h"
#include "sdk/VuxaMessages.h"

namespace {

using engine::LogLevel;

// Listens for InitSDKFinish on the SDK bus.
struct InitListener {
  // One entry for each message, so a test can tell no message (empty) from a message saying the
  // program is not shown ({false}).
  std::vector<bool> got;
  void On(const Vuxa::msg::InitSDKFinish& m) { got.push_back(m.shown); }
  // Listen gets this object's address, so a listener must stay where it was made and not be copied
  // or moved.
  InitListener() { subs.Listen(this, &InitListener::On); }
  // Declared last and so destroyed first, while got is still alive.
  Subscriptions subs;
};

class PelkoSDKTest : public sdktest::SdkChannelTest {
 protected:
  // Runs the first frame (which starts the SDK) and returns the start call.
  const sdktest::SentCall& Started() {
    Step();
    EXPECT_EQ(Last().api, "init");
    return Last();
  }
};

// The first frame sends "init" with empty parameters, and nothing is switched on until the answer
// comes. Code 0 then sets both flags and sends one InitSDKFinish that carries true.
TEST_F(PelkoSDKTest, StartsOnItsFirstFrameAndSwitchesTheProgramOn) {
  InitListener msgs;
  engine::LogCapture cap;
  const auto& call = Started();
  EXPECT_EQ(call.id, "call1");
  EXPECT_EQ(call.params, "{}");
  EXPECT_EQ(cap.Count(LogLevel::Info, "开始初始化SDK"), 1);
  EXPECT_FALSE(sdk->showPPEntrance());
  AnswerLast(R"({"code":0})");
  EXPECT_EQ(cap.Count(LogLevel::Info, R"(初始化SDK结束回调，data: {"code":0})"), 1);
  EXPECT_EQ(cap.Count(LogLevel::Info, "初始化SDK成功"), 1);
  EXPECT_TRUE(sdk->showPPEntrance());
  EXPECT_TRUE(sdk->IsInitSucc());
  EXPECT_EQ(msgs.got, std::vector<bool>{true});
}

TEST_F(PelkoSDKTest, FailedStartChangesNothingButStillReports) {
  InitListener msgs;
  Started();
  // Made after the start call, so it collects only what the answer causes.
  engine::LogCapture cap;
  AnswerLast(R"({"code":3})");
  EXPECT_EQ(cap.Count(LogLevel::Info, "初始化SDK失败, code: 3"), 1);
  EXPECT_FALSE(sdk->showPPEntrance());
  // The message is sent on failure too, carrying false, so a listener waiting for the start to end
  // is not left hanging.
  EXPECT_EQ(msgs.got, std::vector<bool>{false});
}

class StartAnswerTest : public PelkoSDKTest, public ::testing::WithParamInterface<const char*> {};

// An answer without a usable number in "code" counts as no result at all: no message is sent and
// the flag stays off. This differs from a failing code, which still reports false.
TEST_P(StartAnswerTest, EmptyOrUnreadableSendsNoMessage) {
  const char* answer = GetParam();
  InitListener msgs;
  Started();
  engine::LogCapture cap;
  AnswerLast(answer);
  EXPECT_TRUE(msgs.got.empty());
  EXPECT_FALSE(sdk->showPPEntrance());
  // A first character of 0 means the empty answer. That one logs the "data is empty" line, the
  // others a "malformed" line, and never both.
  EXPECT_EQ(cap.Count(LogLevel::Info, "初始化SDK结束回调，data is empty"), *answer == 0 ? 1 : 0);
  EXPECT_EQ(cap.Contains("is malformed"), *answer != 0);
}

// Matched by position with the answers in Values below, so both lists must keep the same order and
// length. The answers can't serve as names themselves, since gtest allows only letters, digits and
// underscores there.
const char* const kStartAnswerNames[] = {"empty", "not_json", "no_code", "code_text", "array"};

INSTANTIATE_TEST_SUITE_P(Answers, StartAnswerTest, ::testing::Values("", "nonsense", "{}", R"({"code":"0"})", "[0]"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(kStartAnswerNames[info.index]);
                         });

// The caller of initExtern gets the text just as it came, even when it is empty or unreadable and
// the component itself can do nothing with it. A start that failed this way may be asked for
// again.
TEST_F(PelkoSDKTest, StartCallbackGetsTheRawAnswer) {
  sdk->initExternal = true;
  std::vector<std::string> passed;
  sdk->initExtern([&](const std::string& d) { passed.push_back(d); });
  AnswerLast("");
  sdk->initExtern([&](const std::string& d) { passed.push_back(d); });
  AnswerLast("junk");
  EXPECT_EQ(passed, (std::vector<std::string>{"", "junk"}));
}

// The message carries whether the program is shown and not whether the start worked: here the
// start succeeds, IsInitSucc() is true, and the listener still gets false.
TEST_F(PelkoSDKTest, DisplayOffKeepsTheProgramHiddenAfterASuccessfulStart) {
  sdk->displaySDK = false;
  InitListener msgs;
  Started();
  AnswerLast(R"({"code":0})");
  EXPECT_FALSE(sdk->showPPEntrance());
  EXPECT_TRUE(sdk->IsInitSucc());
  EXPECT_EQ(msgs.got, std::vector<bool>{false});
}

TEST_F(PelkoSDKTest, ExternalStartWaitsForInitExtern) {
  sdk->initExternal = true;
  // Three frames pass to show that the automatic start is really off and not just late.
  Step(3);
  EXPECT_TRUE(sent.empty());
  std::string passed = "unset";
  sdk->initExtern([&](const std::string& d) { passed = d; });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Last().api, "init");
  AnswerLast(R"({"code":0})");
  EXPECT_EQ(passed, R"({"code":0})");
  EXPECT_TRUE(sdk->showPPEntrance());
}

// The refusal happens at once: nothing is sent, and the callback is dropped without a call, so a
// caller learns of it only through the error line.
TEST_F(PelkoSDKTest, InitExternIsRefusedUnlessEnabled) {
  engine::LogCapture cap;
  bool called = false;
  sdk->initExtern([&](const std::string&) { called = true; });
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(called);
  EXPECT_EQ(cap.Count(LogLevel::Error,
                      "initialize sdk from external is not allowed, if you want to do this, please enable this "
                      "feature in editor"),
            1);
}

TEST_F(PelkoSDKTest, StartAnswerAfterTheComponentWentAwayIsHarmless) {
  InitListener msgs;
  Started();
  // A copy of the id, needed to build the answer after the component that made the call is gone.
  std::string id = Last().id;
  engine::GameObject::DestroyImmediate(host);
  // Delivered through the static caller, since no component is left to take a native message. A
  // success code then reports false, as there is nothing to switch on.
  Vuxa::SDK_API_Caller::Deliver(sdktest::Envelope(id, R"({"code":0})"));
  EXPECT_EQ(msgs.got, std::vector<bool>{false});
}

// The order matters: time and music are stopped as the call goes out, and both are back before the
// caller's callback runs, so the callback already works in a running game.
TEST_F(PelkoSDKTest, ShowAdsPausesTheCityAndMutesTheMusicUntilItsAnswer) {
  std::vector<std::string> events;
  sdk->musicMute = [&](bool mute) { events.push_back(mute ? "mute" : "unmute"); };
  bool answered = false;
  sdk->showAds("AD_7", [&](std::shared_ptr<Vuxa::ShowAdReturn> r) {
    events.push_back("callback");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // An empty answer reaches the callback as a null pointer, so callers must check it before use.
    EXPECT_EQ(r, nullptr);
    answered = true;
  });
  EXPECT_EQ(Last().params, R"({"id":"AD_7"})");
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_EQ(events, std::vector<std::string>{"mute"});
  AnswerLast("");
  EXPECT_TRUE(answered);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"mute", "unmute", "callback"}));
}

// Three things go wrong together: the component is destroyed, the answer is unreadable and no
// callback was given. Time and music must still come back, or the game would stay frozen and
// silent.
TEST_F(PelkoSDKTest, ShowAdsAnswerRestoresTheCityEvenWithoutTheComponent) {
  int unmuted = 0;
  // Counts only the unmuting calls, so the mute at the start leaves it at 0.
  sdk->musicMute = [&](bool mute) { unmuted += mute ? 0 : 1; };
  sdk->showAds("AD_1", nullptr);
  std::string id = Last().id;
  engine::GameObject::DestroyImmediate(host);
  Vuxa::SDK_API_Caller::Deliver(sdktest::Envelope(id, "garbage"));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(unmuted, 1);
}

TEST_F(PelkoSDKTest, NativeMessagesAreRoutedByMethod) {
  int calls = 0;
  Vuxa::SDK_API_Caller::asyncCall("custom", [&](const std::string&) { ++calls; });
  // No frame has run, so "init" was not sent and the custom call is the first one, with the id
  // "call1".
  sdk->OnNativeMessage("onCallback", sdktest::Envelope("call1", "{}"));
  EXPECT_EQ(calls, 1);
  engine::LogCapture cap;
  sdk->OnNativeMessage("onSomething", "{}");
  EXPECT_EQ(cap.Count(LogLevel::Warn, "PelkoSDK has no method onSomething for a native message"), 1);
}

// The newcomer gives way, not the one in place. Its object is only marked for destruction at this
// point, so the pointer can still be read.
TEST_F(PelkoSDKTest, ASecondComponentRemovesItself) {
  engine::LogCapture cap;
  auto* other = engine::GameObject::Create("Other");
  other->AddComponent<Vuxa::PelkoSDK>();
  EXPECT_EQ(cap.Count(LogLevel::Warn, "has instance destory Vuxa.PelkoSDK"), 1);
  EXPECT_EQ(Vuxa::PelkoSDK::Instance(), sdk);
  EXPECT_TRUE(other->pendingDestroy());
}

TEST_F(PelkoSDKTest, SettingsAreReadFromTheTemplate) {
  Vuxa::PelkoSDK c;
  c.Deserialize(
      nlohmann::json::parse(R"({"initExternal":true,"displaySDK":false,"useWebInter":true,"backend":"simulator"})"));
  EXPECT_TRUE(c.initExternal);
  EXPECT_FALSE(c.displaySDK);
  EXPECT_TRUE(c.useWebInter);
  EXPECT_EQ(c.backend, Vuxa::SDKBackend::Simulator);
  engine::LogCapture cap;
  c.Deserialize(nlohmann::json::parse(R"({"backend":"carrier-pigeon"})"));
  EXPECT_EQ(c.backend, Vuxa::SDKBackend::Simulator);
  EXPECT_EQ(cap.Count(LogLevel::Warn, R"(PelkoSDK: unknown back-end setting "carrier-pigeon", using auto)"), 1);
}

TEST(SDKBackendTest, NamesAndResolution) {
  EXPECT_EQ(Vuxa::ParseSDKBackend("native"), Vuxa::SDKBackend::Native);
  EXPECT_EQ(Vuxa::ParseSDKBackend("simulator"), Vuxa::SDKBackend::Simulator);
  EXPECT_EQ(Vuxa::ParseSDKBackend("auto"), Vuxa::SDKBackend::Auto);
  // The names are matched with their case, and an unknown one gives an empty result rather than a
  // default.
  EXPECT_FALSE(Vuxa::ParseSDKBackend("Simulator"));
  EXPECT_EQ(Vuxa::SDKBackendName(Vuxa::SDKBackend::Native), "native");
  // The desktop build answers through the simulator.
  EXPECT_EQ(Vuxa::ResolveSDKBackend(Vuxa::SDKBackend::Auto), Vuxa::SDKBackend::Simulator);
}

// Built on the plain engine fixture, so the component has to choose and install its back-end
// itself. The bridge is reset before and after each test, which makes HasPlugin() tell only what
// the test did.
class BackendInstallTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::NativeBridge::Get().Reset();
  }
  void TearDown() override {
    engine::NativeBridge::Get().Reset();
    // The override is static and would otherwise force the native back-end on the tests that
    // follow.
    Vuxa::PelkoSDK::backendOverride.reset();
    EngineTest::TearDown();
  }
};

TEST_F(BackendInstallTest, DefaultOnTheDesktopIsTheSimulatorOnTheSameObject) {
  auto* go = engine::GameObject::Create(Vuxa::PelkoSDK::kObjectName);
  go->AddComponent<Vuxa::PelkoSDK>();
  EXPECT_TRUE(engine::NativeBridge::Get().HasPlugin());
  EXPECT_NE(go->GetComponent<Vuxa::SDKSimulator>(), nullptr);
  EXPECT_EQ(Vuxa::SDKSimulator::self(), go->GetComponent<Vuxa::SDKSimulator>());
  // The component that installed the back-end takes it away with it.
  engine::GameObject::DestroyImmediate(go);
  EXPECT_FALSE(engine::NativeBridge::Get().HasPlugin());
}

// Instance() makes the object when there is none. Its name has to be the fixed one, and it must be
// a root of the scene, where a search by that name finds it.
TEST_F(BackendInstallTest, ComponentMadeOnDemandAnswersUnderTheFixedName) {
  Vuxa::PelkoSDK* sdk = Vuxa::PelkoSDK::Instance();
  EXPECT_EQ(sdk->gameObject()->name, Vuxa::PelkoSDK::kObjectName);
  EXPECT_EQ(engine::Engine::Get().scene().FindRoot(Vuxa::PelkoSDK::kObjectName), sdk->gameObject());
}

TEST_F(BackendInstallTest, NativeBackendIsMissingOnTheDesktop) {
  // Set before the component is added, because the back-end is installed while it is being added.
  Vuxa::PelkoSDK::backendOverride = Vuxa::SDKBackend::Native;
  engine::LogCapture cap;
  auto* go = engine::GameObject::Create(Vuxa::PelkoSDK::kObjectName);
  go->AddComponent<Vuxa::PelkoSDK>();
  EXPECT_FALSE(engine::NativeBridge::Get().HasPlugin());
  EXPECT_EQ(
      cap.Count(LogLevel::Error, "SDK back-end native plug-in is not available here; SDK calls will not be answered"),
      1);
  EXPECT_EQ(go->GetComponent<Vuxa::SDKSimulator>(), nullptr);
}

}  // namespace
