// The call channel: identifiers, parameter text, the call log and its masking, and the delivery of
// answers (unknown identifiers, second answers, empty and unreadable envelopes).
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "sdk/LogMask.h"
#include "sdk/SDK_API_Caller.h"
#include "SdkFixture.h"

namespace {

using sdktest::Envelope;
using Vuxa::ParamTable;
using Vuxa::SDK_API_Caller;

// The tests issue calls through the fixture's `sdk`, read what went out from `sent` or `Last()`,
// and then play the plug-in by passing an envelope to `onMessage` or using `AnswerLast`. Expected
// identifiers are literal ("call1", "call2"), so each test relies on numbering that starts afresh.
// A `LogCapture` has to exist before the step whose lines it counts.
class ChannelTest : public sdktest::SdkChannelTest {};

// The answer to call2 comes before the third call, which must still become call3: a finished call
// does not give its number back. `callId()` then reports the number handed out last.
TEST_F(ChannelTest, IdentifiersCountFromOneAndAreNeverReused) {
  sdk->openTermsPage();
  sdk->showBannerAds();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].id, "call1");
  EXPECT_EQ(sent[1].id, "call2");
  AnswerLast("");
  sdk->dismissBannerAds();
  EXPECT_EQ(Last().id, "call3");
  EXPECT_EQ(SDK_API_Caller::callId(), 3);
}

// 25 stays a JSON number, while the game data is already JSON text and travels as a string, so its
// quotes arrive escaped. An operation without parameters still sends an object, "{}".
TEST_F(ChannelTest, ParametersKeepTheirOrderAndTypes) {
  sdk->increaseProperty("Bank", "cashCoin", 25, nullptr);
  EXPECT_EQ(Last().api, "increaseProperty");
  EXPECT_EQ(Last().params, R"({"eventName":"Bank","propertyKey":"cashCoin","propertyValue":25,"ignoreRule":false})");
  sdk->trigger("levelUp", R"({"gold":"1.5K"})", nullptr);
  EXPECT_EQ(Last().params, R"({"event":"levelUp","gameData":"{\"gold\":\"1.5K\"}"})");
  sdk->getCheckInList(nullptr);
  EXPECT_EQ(Last().params, "{}");
}

TEST_F(ChannelTest, NestedTablesAndNumbersAreWrittenAsJson) {
  ParamTable inner;
  inner.Set("elapse", 2.5).Set("ok", true);
  ParamTable outer;
  // "name" is set twice: the second value replaces the first but keeps its place, so "y" is
  // written ahead of "n".
  outer.Set("name", "x").Set("n", 3).Set("inner", inner).Set("name", "y");
  SDK_API_Caller::asyncCall("custom", nullptr, outer);
  EXPECT_EQ(Last().params, R"({"name":"y","n":3,"inner":{"elapse":2.5,"ok":true}})");
}

// The counts prove that both lines are written once each, not which came first.
TEST_F(ChannelTest, CallIsLoggedAroundTheSend) {
  engine::LogCapture cap;
  sdk->checkIn("day3", nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, R"(Call API function checkIn.call1 start, params: {"id":"day3"})"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, "Call API function checkIn.call1 end"), 1);
}

// Masking applies to the log text alone. "alice.smith" shrinks to its first two characters plus
// "***" and the domain stays readable, while the captcha disappears entirely. The plug-in has to
// receive both unmasked or the exchange could not be made.
TEST_F(ChannelTest, AccountAndCaptchaAreMaskedInTheLogButSentWhole) {
  engine::LogCapture cap;
  sdk->exchange("alice.smith@example.com", "t-1", "834211", nullptr);
  EXPECT_EQ(Last().params, R"({"account":"alice.smith@example.com","taskId":"t-1","captcha":"834211"})");
  EXPECT_EQ(
      cap.Count(
          R"(Call API function exchange.call1 start, params: {"account":"al***@example.com","taskId":"t-1","captcha":"***"})"),
      1);
  // The exact line above does not rule out a second line that repeats the values, so the whole
  // capture is searched as well.
  EXPECT_FALSE(cap.Contains("alice.smith"));
  EXPECT_FALSE(cap.Contains("834211"));
}

// The account sits at the top and one table down, the captcha two tables down. The neighbours
// "note" and "n" must come through unchanged, so masking goes by member name and not by depth.
TEST_F(ChannelTest, NestedAccountAndCaptchaAreMaskedAtEveryDepth) {
  ParamTable deepest;
  deepest.Set("captcha", "552910").Set("note", "kept");
  ParamTable inner;
  inner.Set("account", "bob.jones@example.com").Set("check", deepest);
  ParamTable outer;
  outer.Set("account", "carol@example.org").Set("form", inner).Set("n", 3);
  engine::LogCapture cap;
  SDK_API_Caller::asyncCall("custom", nullptr, outer);
  EXPECT_EQ(
      Last().params,
      R"({"account":"carol@example.org","form":{"account":"bob.jones@example.com","check":{"captcha":"552910","note":"kept"}},"n":3})");
  EXPECT_EQ(
      cap.Count(
          engine::LogLevel::Info,
          R"(Call API function custom.call1 start, params: {"account":"ca***@example.org","form":{"account":"bo***@example.com","check":{"captcha":"***","note":"kept"}},"n":3})"),
      1);
  for (const char* secret : {"carol@", "bob.jones", "552910"}) EXPECT_FALSE(cap.Contains(secret)) << secret;
}

// The capture opens before the exchange, so the final searches cover the lines of the request as
// well as those of the answer.
TEST_F(ChannelTest, AnswersAreLoggedWithTheirAddressesMasked) {
  engine::LogCapture cap;
  int code = 99;
  sdk->exchange("alice.smith@example.com", "t-1", "834211", [&](int c) { code = c; });
  // The answer echoes the address, also inside a list and inside JSON text of its own.
  const std::string answer =
      R"({"code":0,"data":{"account":"alice.smith@example.com","history":[{"account":"alice.smith@example.com","captcha":"834211"}],"raw":"{\"account\":\"alice.smith@example.com\"}"}})";
  AnswerLast(answer);
  EXPECT_EQ(code, 0);  // the game gets the answer whole
  const std::string masked =
      R"({"code":0,"data":{"account":"al***@example.com","history":[{"account":"al***@example.com","captcha":"***"}],"raw":"{\"account\":\"al***@example.com\"}"}})";
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, "onExchange 回调，data: " + masked), 1);
  int envelopeLines = 0;
  // `rfind(prefix, 0) == 0` is true only for a line that starts with the prefix, and the bool adds
  // 0 or 1 to the count. The envelope holds the answer as escaped text, so this line has the
  // address one level deeper than the label line does.
  for (const auto& l : cap.Lines()) envelopeLines += l.text.rfind("onMessage 回调，resultdata: ", 0) == 0;
  EXPECT_EQ(envelopeLines, 1);
  EXPECT_FALSE(cap.Contains("alice.smith"));
  EXPECT_FALSE(cap.Contains("834211"));
}

// Text is rewritten only if it parses and has a string member to mask. Otherwise it comes back
// character for character, which the odd spacing in the first row shows. An address in plain prose
// or in cut-off JSON therefore stays as written.
TEST(LogMask, TextsWithoutMembersToMaskKeepTheirSpelling) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {R"({ "code" : 0 })", R"({ "code" : 0 })"},  // nothing to mask: as written
      {"not json, account alice@example.com", "not json, account alice@example.com"},
      {R"({"account":12})", R"({"account":12})"},  // only texts are masked
      {R"([{"account":"zed@q.io"}])", R"([{"account":"ze***@q.io"}])"},
      {R"({"account":"broken)", R"({"account":"broken)"},  // not JSON: as it is
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Vuxa::MaskedLogText(c.in), c.out) << c.in;
}

TEST(LogMask, Addresses) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"alice@example.com", "al***@example.com"},
      {"a@b.io", "a***@b.io"},
      {"no-at-sign", "no***"},
      {"", ""},
      {"žofie@mail.cz", "žo***@mail.cz"},  // characters, not bytes
      {"x@y@z.com", "x@***@z.com"},        // the last "@" starts the domain
  };
  for (const auto& c : cases) EXPECT_EQ(Vuxa::MaskAccount(c.in), c.out) << c.in;
  EXPECT_EQ(Vuxa::MaskCaptcha("1234"), "***");
  EXPECT_EQ(Vuxa::MaskCaptcha(""), "");
}

// Delivery uses up the waiting record: call1 is pending before the answer and gone after it, so
// the repeated envelope finds nothing to run and `got` stays at one entry.
TEST_F(ChannelTest, AnswerReachesTheWaitingCallbackOnce) {
  std::vector<std::string> got;
  SDK_API_Caller::asyncCall("custom", [&](const std::string& d) { got.push_back(d); });
  EXPECT_TRUE(SDK_API_Caller::IsPending("call1"));
  engine::LogCapture cap;
  sdk->onMessage(Envelope("call1", R"({"code":0})"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], R"({"code":0})");
  EXPECT_FALSE(SDK_API_Caller::IsPending("call1"));
  // No frame is stepped between the call and its answer, and the logged wait is expected to be
  // exactly 0ms.
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, "callId=call1, wait=0ms"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, R"(onMessage 回调，resultdata: {"id":"call1","data":"{\"code\":0}"})"),
            1);

  // A second answer for the same call is logged and dropped.
  sdk->onMessage(Envelope("call1", R"({"code":0})"));
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "callId=call1, there is no corresponding callback"), 1);
}

// Without a callback nothing is kept to wait for, so even a proper answer to such a call ends in
// the error line about a missing callback. Leaving out the parameter table still sends "param" as
// an empty object.
TEST_F(ChannelTest, CallWithoutCallbackStoresNoRecord) {
  sdk->analysisCustomLog("openBankWin");
  EXPECT_EQ(Last().params, R"({"logEventName":"openBankWin","param":{}})");
  EXPECT_EQ(SDK_API_Caller::PendingCount(), 0u);
  engine::LogCapture cap;
  AnswerLast(R"({"code":0})");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "callId=call1, there is no corresponding callback"), 1);
}

TEST_F(ChannelTest, AnalyticsParametersAreNested) {
  ParamTable p;
  p.Set("elapse", 0);
  sdk->analysisCustomLog("WebviewEnter", &p);
  EXPECT_EQ(Last().params, R"({"logEventName":"WebviewEnter","param":{"elapse":0}})");
}

// One real call waits throughout, to show that bad envelopes neither run nor remove it. A numeric
// id is a type error, whereas a missing id is read as an empty identifier that matches no call.
TEST_F(ChannelTest, MalformedEnvelopesAreLoggedAndDropped) {
  int calls = 0;
  SDK_API_Caller::asyncCall("custom", [&](const std::string&) { ++calls; });
  struct Case {
    const char* text;
    engine::LogLevel level;
    const char* line;
  } cases[] = {
      {"", engine::LogLevel::Error, "onMessage 回调，result is empty"},
      {"not json", engine::LogLevel::Error, "onMessage 回调，result is unreadable (not JSON)"},
      {"[1,2]", engine::LogLevel::Error, "onMessage 回调，result is unreadable (not an object)"},
      {R"({"id":7,"data":""})", engine::LogLevel::Error, "onMessage 回调，result is unreadable (wrong type)"},
      {R"({"id":"call99","data":""})", engine::LogLevel::Error, "callId=call99, there is no corresponding callback"},
      {R"({"data":"{}"})", engine::LogLevel::Error, "callId=, there is no corresponding callback"},
  };
  for (const auto& c : cases) {
    // A new capture per row keeps the count of 1 from including lines of earlier rows.
    engine::LogCapture cap;
    sdk->onMessage(c.text);
    EXPECT_EQ(cap.Count(c.level, c.line), 1) << c.text;
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(SDK_API_Caller::IsPending("call1"));
}

// Once the identifier matches, the caller must hear something, or it would wait for ever. An
// object in "data" and a missing "data" both arrive as "", and both records are cleared.
TEST_F(ChannelTest, EnvelopeWithoutStringDataAnswersTheCallAsEmpty) {
  std::vector<std::string> got;
  SDK_API_Caller::asyncCall("custom", [&](const std::string& d) { got.push_back(d); });
  SDK_API_Caller::asyncCall("custom", [&](const std::string& d) { got.push_back(d); });
  engine::LogCapture cap;
  sdk->onMessage(R"({"id":"call1","data":{"code":0}})");
  sdk->onMessage(R"({"id":"call2"})");
  EXPECT_EQ(got, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "callId=call1, data is not a string, answered as empty"), 1);
  EXPECT_EQ(SDK_API_Caller::PendingCount(), 0u);
}

TEST_F(ChannelTest, OnCallbackDoesWhatOnMessageDoes) {
  int calls = 0;
  SDK_API_Caller::asyncCall("custom", [&](const std::string&) { ++calls; });
  sdk->onCallback(Envelope("call1", "{}"));
  EXPECT_EQ(calls, 1);
}

// The first callback registers call2 while call1 is still being delivered, so delivery has to cope
// with the set of waiting calls changing under it. The second `AnswerLast` then reaches call2, by
// now the latest call.
TEST_F(ChannelTest, CallbackMayCallAgainWhileItsAnswerIsDelivered) {
  std::vector<std::string> order;
  SDK_API_Caller::asyncCall("first", [&](const std::string&) {
    order.push_back("first");
    SDK_API_Caller::asyncCall("second", [&](const std::string&) { order.push_back("second"); });
  });
  AnswerLast("{}");
  EXPECT_EQ(Last().id, "call2");
  AnswerLast("{}");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// The record is stored even though nothing could be sent, so the callback stays pending and is not
// answered with a failure.
TEST_F(ChannelTest, WithoutAPlugInTheCallIsLoggedAndKeptWaiting) {
  engine::NativeBridge::Get().SetPlugin(nullptr);
  engine::LogCapture cap;
  sdk->getCheckInList([](std::shared_ptr<Vuxa::CheckInInfo>) {});
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "native plug-in is missing, call getCheckInList.call1 is not sent"), 1);
  EXPECT_TRUE(SDK_API_Caller::IsPending("call1"));
}

// `Post` only queues the message: the count is still 0 right after it and becomes 1 in `Step()`. A
// direct `onMessage`, as in the tests above, delivers at once.
TEST_F(ChannelTest, AnswersComeThroughTheBridgeQueueOnTheNextFrame) {
  int calls = 0;
  SDK_API_Caller::asyncCall("custom", [&](const std::string&) { ++calls; });
  engine::NativeBridge::Get().Post(Vuxa::PelkoSDK::kObjectName, "onMessage", Envelope("call1", "{}"));
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
