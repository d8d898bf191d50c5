// Emptying a city's bank pays its dollars out as cash through the SDK account record; the bank
// empties only once the SDK has confirmed the new cash total.
#include <nlohmann/json.hpp>

#include "economy/EconomyFixture.h"
#include "engine/NativeBridge.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "sdk/PelkoSDK.h"
#include "sdk/PlayerSource.h"
#include "sdk/SDKRecords.h"

namespace econtest {
namespace {

// Stands in for the native side of the SDK: the plugin records each outgoing call in calls, and
// Answer feeds a reply back through onMessage. A test fills the bank, calls ClearBank, inspects
// the recorded request, then answers it and checks the bank, the account and the sent messages.
// Answer replies to the latest call only, so it must come before any further call is recorded.
struct Call {
  std::string id, api;
  nlohmann::json params;
};

class RecordingPlugin : public engine::NativePlugin {
 public:
  explicit RecordingPlugin(std::vector<Call>* out) : out_(out) {}
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override {
    // With exceptions turned off, malformed JSON is stored as a discarded value instead of
    // throwing out of the plugin.
    out_->push_back({callId, api, nlohmann::json::parse(paramsJson, nullptr, false)});
  }

 private:
  // Not owned: points at the fixture's calls, which must outlive the plugin.
  std::vector<Call>* out_;
};

class BankPayoutTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    msgs->Listen({SendType::BankChange, SendType::ShowCoin});
    engine::NativeBridge::Get().Reset();
    engine::NativeBridge::Get().SetPlugin(std::make_unique<RecordingPlugin>(&calls));
    engine::Time::timeScale = 1;
    sdk = engine::GameObject::Create(Vuxa::PelkoSDK::kObjectName)->AddComponent<Vuxa::PelkoSDK>();
    Step();  // the SDK starts on its first frame
    // Guards the calls.back() below, which is undefined on an empty vector.
    ASSERT_FALSE(calls.empty());
    ASSERT_EQ(calls.back().api, "init");
    Answer(R"({"code":0})");
    ASSERT_TRUE(sdk->showPPEntrance());
    user = std::make_shared<Vuxa::UserInfo>();
    // Starting total behind the totalValue in the answers: 50 + 8 = 58 and 50 + 6 = 56.
    user->cashCoin = 50;
    Vuxa::PlayerSource::Instance().user = [this] { return user; };
  }
  void TearDown() override {
    engine::NativeBridge::Get().Reset();
    EconomyTest::TearDown();
  }
  void Answer(const std::string& data) {
    Vuxa::AsyncMessageReturn env;
    // The reply carries the id of the request it belongs to, which is how the two are paired.
    env.id = calls.back().id;
    env.data = data;
    sdk->onMessage(Vuxa::ToJsonText(env));
  }
  SceneInfo& city(int id) { return *SceneMgr::Instance().GetInfo(id); }

  std::vector<Call> calls;
  Vuxa::PelkoSDK* sdk = nullptr;
  std::shared_ptr<Vuxa::UserInfo> user;
};

TEST_F(BankPayoutTest, TheBankEmptiesWhenTheSdkConfirms) {
  city(1).BankCount(8);
  SceneMgr::Instance().ClearBank();
  ASSERT_EQ(calls.back().api, "increaseProperty");
  EXPECT_EQ(calls.back().params["eventName"], "Bank");
  EXPECT_EQ(calls.back().params["propertyKey"], "cashCoin");
  EXPECT_EQ(calls.back().params["propertyValue"], 8);
  EXPECT_EQ(city(1).BankCount(), 8);  // untouched until the answer
  EXPECT_TRUE(msgs->entries().empty());

  Answer(R"({"code":0,"data":{"type":"cashCoin","confirmID":"c1","propertyValue":8,"extra":0,"totalValue":58}})");
  EXPECT_EQ(city(1).BankCount(), 0);
  // The default of -1 tells a saved zero apart from a key that was never written.
  EXPECT_EQ(LocalSave::GetInt("SceneBankKey_1", -1), 0);
  EXPECT_EQ(user->cashCoin, 58);
  // Checks order as well as kind, and stops the test before entries()[1] is read if a message is
  // absent.
  ASSERT_EQ(msgs->Types(), (std::vector<SendType>{SendType::BankChange, SendType::ShowCoin}));
  EXPECT_EQ(msgs->entries()[0].args.size(), 1u);
  EXPECT_EQ(msgs->entries()[0].args.Int(0), 0);
  EXPECT_EQ(msgs->entries()[1].args.Int(0), 2);
}

TEST_F(BankPayoutTest, NoMoreThanTheCapacityIsPaid) {
  // Four over the capacity, so the request must carry 10 rather than 14. No answer is sent, as
  // only the amount asked for matters here.
  city(1).BankCount(14);  // capacity 10
  SceneMgr::Instance().ClearBank();
  EXPECT_EQ(calls.back().params["propertyValue"], 10);
}

TEST_F(BankPayoutTest, AFailedAnswerLeavesTheBankAlone) {
  city(1).BankCount(5);
  SceneMgr::Instance().ClearBank();
  Answer(R"({"code":-1})");
  EXPECT_EQ(city(1).BankCount(), 5);
  EXPECT_TRUE(msgs->entries().empty());
}

TEST_F(BankPayoutTest, APayoutOnItsWayIsNotAskedForAgainUntilItIsAnswered) {
  const std::string paid = R"({"code":0,"data":{"type":"cashCoin","propertyValue":6,"totalValue":56}})";
  city(1).BankCount(6);
  SceneMgr::Instance().ClearBank();
  // Later checks compare against this count: unchanged means ClearBank sent nothing, one more
  // means exactly one new request.
  const size_t asked = calls.size();
  EXPECT_TRUE(SceneMgr::Instance().IsBankPaying());
  SceneMgr::Instance().ClearBank();  // the dollars are still in the bank: they must not be paid twice
  EXPECT_EQ(calls.size(), asked);
  Answer(R"({"code":-1})");  // refused: the bank keeps its dollars and can be paid out again
  EXPECT_FALSE(SceneMgr::Instance().IsBankPaying());
  SceneMgr::Instance().ClearBank();
  ASSERT_EQ(calls.size(), asked + 1);
  EXPECT_EQ(calls.back().params["propertyValue"], 6);
  // The retry is now the latest call, so this confirms the second request, not the refused one.
  Answer(paid);
  EXPECT_FALSE(SceneMgr::Instance().IsBankPaying());
  EXPECT_EQ(city(1).BankCount(), 0);
  SceneMgr::Instance().ClearBank();  // empty now: nothing to ask for
  EXPECT_EQ(calls.size(), asked + 1);
}

}  // namespace
}  // namespace econtest
