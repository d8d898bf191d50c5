// How every typed operation turns its answer into what its caller receives: one row per answer,
// covering the successes, the failures the plug-in means (empty, a code other than 0) and the
// malformed answers (not JSON, no "code", members of the wrong type), which fail the same way.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "sdk/SDK_API_Caller.h"

namespace {

using Vuxa::DecodeFault;

// The record a test registers for online parameters.
struct TestParams {
  int limit = 0;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    // The visitor receives the JSON member name together with a reference to the field. `S` is
    // deduced, so the same listing accepts a const or a mutable record.
    v("limit", s.limit);
  }
};

// Lets a table row name its operation as plain data. A new value needs a case in `Issue`; without
// one nothing is called and the received text stays empty.
enum class Op {
  UserInfo,
  OnlineParams,
  ExchangeList,
  TaskList,
  ShopData,
  IncreaseProperty,
  CheckInList,
  CheckIn,
  Trigger,
  ShowAds,
  SendCaptcha,
  Exchange,
  ExchangeOld,
  AdsStatus,
  TermsPage,
};

// Used for the operations whose callback gets a bare int. Such a callback has no null to signal
// failure, so an unreadable answer shows up as a number: "code -2" for both exchanges, "code -1"
// for the ad status.
std::string Code(int c) { return "code " + std::to_string(c); }

// Calls `op`; its callback writes what the caller received into `out`.
void Issue(Vuxa::PelkoSDK* sdk, Op op, std::string& out) {
  using namespace Vuxa;
  // The callbacks hold `out` by reference and run only when the answer comes, so the caller's
  // string must outlive the delivery. "none" stands for a null pointer or an empty optional, which
  // keeps failure apart from a record full of defaults.
  switch (op) {
    case Op::UserInfo:
      sdk->getUserInfo<UserInfo>([&out](std::shared_ptr<UserInfo> u) {
        out = u ? "user " + std::to_string(u->userId) + " cash " + std::to_string(u->cashCoin) + " days " +
                      std::to_string(u->onlineDayNum)
                : "none";
      });
      break;
    case Op::OnlineParams:
      sdk->getOnlineParams<TestParams>(
          [&out](std::shared_ptr<TestParams> p) { out = p ? "params " + std::to_string(p->limit) : "none"; });
      break;
    case Op::ExchangeList:
      sdk->exchangeList("t-1", [&out](std::optional<std::vector<ExchangeItem>> l) {
        if (!l) {
          out = "none";
          return;
        }
        // An empty list is a valid answer and reads "history 0"; only a missing list reads "none".
        // The first element is described only when there is one, because `front()` on an empty
        // vector is undefined.
        out = "history " + std::to_string(l->size());
        if (!l->empty())
          out += " status " + std::to_string(l->front().exchangeStatus) + " time " +
                 std::to_string(l->front().exchangeTime) + " tips " + (l->front().userTips ? "yes" : "no");
      });
      break;
    case Op::TaskList:
      sdk->getTaskList<TaskItem>([&out](std::vector<std::shared_ptr<TaskItem>> l) {
        // This callback gets a plain vector, so a failure and a successful empty list both read
        // "tasks 0". Only the fault counter in `CallerReceives` tells them apart.
        out = "tasks " + std::to_string(l.size());
        if (!l.empty()) out += " first " + l.front()->taskId + " level " + std::to_string(l.front()->gameLevel);
      });
      break;
    case Op::ShopData:
      sdk->getShopData([&out](std::optional<std::vector<BaseShopGroup>> g) {
        out = g ? "groups " + std::to_string(g->size()) : "none";
      });
      break;
    case Op::IncreaseProperty:
      sdk->increaseProperty("Bank", "cashCoin", 50, [&out](std::shared_ptr<PropertyData> d) {
        out = d ? "total " + std::to_string(d->totalValue) : "none";
      });
      break;
    case Op::CheckInList:
      sdk->getCheckInList([&out](std::shared_ptr<CheckInInfo> i) {
        out = i ? "checkin days " + std::to_string(i->checkInDays) + " items " + std::to_string(i->checkInList.size())
                : "none";
      });
      break;
    case Op::CheckIn:
      sdk->checkIn("d1", [&out](std::shared_ptr<CheckInResult> r) {
        out = r ? "checkin total " + std::to_string(r->total) : "none";
      });
      break;
    case Op::Trigger:
      sdk->trigger("levelUp", "{}", [&out](std::shared_ptr<TriggerReturn> t) {
        // The record can arrive without its `data`, for example with code 203, so the inner
        // pointer is tested separately from the outer one.
        out = t ? "trigger " + std::to_string(t->code) + " " + (t->data ? t->data->type : "nodata") : "none";
      });
      break;
    case Op::ShowAds:
      sdk->showAds("AD_1",
                   [&out](std::shared_ptr<ShowAdReturn> s) { out = s ? "showad " + std::to_string(s->code) : "none"; });
      break;
    case Op::SendCaptcha:
      sdk->sendCaptcha("a@b.c", [&out](std::shared_ptr<CaptchaReturn> c) {
        out = c ? "captcha " + std::to_string(c->code) : "none";
      });
      break;
    case Op::Exchange: sdk->exchange("a@b.c", "t-1", "12", [&out](int c) { out = Code(c); }); break;
    case Op::ExchangeOld: sdk->exchangeOldVersion("a@b.c", "t-1", [&out](int c) { out = Code(c); }); break;
    case Op::AdsStatus: sdk->getAdsStatus("AD_1", [&out](int c) { out = Code(c); }); break;
    case Op::TermsPage:
      // There is no callback to write the result, so the text is set at once, before the answer.
      // What these rows really check is that the answer clears the waiting record and logs neither
      // a missing callback nor a malformed answer.
      sdk->openTermsPage();
      out = "ignored";
      break;
  }
}

// `data` is the inner answer text, which `AnswerLast` delivers, not a whole envelope. `received`
// is the text built in `Issue`, and `fault` is the counter that must rise by one. `name` becomes
// part of the test name, so it must be unique even after its punctuation is replaced.
struct Row {
  const char* name;
  Op op;
  const char* data;
  const char* received;
  DecodeFault fault;
};

// Short names keep the table rows readable. `kNone` means that no fault is expected, and the test
// then leaves the fault counters unread.
constexpr DecodeFault kNone = DecodeFault::None, kEmpty = DecodeFault::Empty, kNotJson = DecodeFault::NotJson,
                      kNotObject = DecodeFault::NotObject, kNoCode = DecodeFault::NoCode,
                      kCode = DecodeFault::CodeNotZero, kNoData = DecodeFault::NoData, kType = DecodeFault::WrongType;

// The same answer can succeed for one operation and fail for another. Code 1 turns the user record
// into "none" with the fault `kCode`, even with usable data beside it, yet trigger passes code 201
// on with no fault. Numbers are strict about value, not spelling: 5.0 is accepted as 5, 5.5 is
// refused, and 3000000000 is refused because it exceeds 2147483647, the largest 32-bit signed
// value. One bad element discards the whole list, good elements included.
const Row kRows[] = {
    // code and data read by member: one record
    {"user ok", Op::UserInfo, R"({"code":0,"data":{"userId":5,"cashCoin":120,"onlineDayNum":3,"more":[1]}})",
     "user 5 cash 120 days 3", kNone},
    {"user whole numbers with a fraction part", Op::UserInfo, R"({"code":0.0,"data":{"userId":5.0}})",
     "user 5 cash 0 days 0", kNone},
    {"user null member keeps its default", Op::UserInfo, R"({"code":0,"data":{"userId":null,"cashCoin":7}})",
     "user 0 cash 7 days 0", kNone},
    {"user empty", Op::UserInfo, "", "none", kEmpty},
    {"user not JSON", Op::UserInfo, "garbage", "none", kNotJson},
    {"user not an object", Op::UserInfo, "[]", "none", kNotObject},
    {"user no code", Op::UserInfo, R"({"data":{"userId":5}})", "none", kNoCode},
    {"user code is text", Op::UserInfo, R"({"code":"0","data":{}})", "none", kType},
    {"user code 1", Op::UserInfo, R"({"code":1,"data":{"userId":5}})", "none", kCode},
    {"user no data", Op::UserInfo, R"({"code":0})", "none", kNoData},
    {"user data is text", Op::UserInfo, R"({"code":0,"data":"{}"})", "none", kType},
    {"user member is text", Op::UserInfo, R"({"code":0,"data":{"userId":"five"}})", "none", kType},
    {"user member has a fraction", Op::UserInfo, R"({"code":0,"data":{"userId":5.5}})", "none", kType},
    {"user member out of range", Op::UserInfo, R"({"code":0,"data":{"userId":3000000000}})", "none", kType},
    {"params ok", Op::OnlineParams, R"({"code":0,"data":{"limit":20000}})", "params 20000", kNone},
    {"params null data", Op::OnlineParams, R"({"code":0,"data":null})", "none", kNoData},
    {"params code 2", Op::OnlineParams, R"({"code":2,"data":{"limit":1}})", "none", kCode},
    {"params empty", Op::OnlineParams, "", "none", kEmpty},
    // code and data read by member: a list
    {"history ok", Op::ExchangeList,
     R"({"code":0,"data":[{"exchangeAmount":150,"exchangeStatus":2,"exchangeTime":1797940800000,"userTips":null}]})",
     "history 1 status 2 time 1797940800000 tips no", kNone},
    {"history empty list", Op::ExchangeList, R"({"code":0,"data":[]})", "history 0", kNone},
    {"history data is an object", Op::ExchangeList, R"({"code":0,"data":{}})", "none", kType},
    {"history one bad element", Op::ExchangeList, R"({"code":0,"data":[{"exchangeAmount":1},{"exchangeStatus":"x"}]})",
     "none", kType},
    {"history code -1", Op::ExchangeList, R"({"code":-1})", "none", kCode},
    {"history empty", Op::ExchangeList, "", "none", kEmpty},
    {"tasks ok", Op::TaskList, R"({"code":0,"data":[{"taskId":"a","gameLevel":3},{"taskId":"b"}]})",
     "tasks 2 first a level 3", kNone},
    {"tasks code 1", Op::TaskList, R"({"code":1,"data":[{"taskId":"a"}]})", "tasks 0", kCode},
    {"tasks empty", Op::TaskList, "", "tasks 0", kEmpty},
    {"tasks element not an object", Op::TaskList, R"({"code":0,"data":[1]})", "tasks 0", kType},
    // whole answer as BaseReturn
    {"shop ok", Op::ShopData,
     R"({"code":0,"data":[{"taskType":"newUser","sort":1,"taskList":[{"taskId":"x","mutexId":null,"consumes":[{"key":"cashCoin","value":1,"sort":1}]}]}]})",
     "groups 1", kNone},
    {"shop no groups", Op::ShopData, R"({"code":0,"data":[]})", "groups 0", kNone},
    {"shop code 3", Op::ShopData, R"({"code":3,"data":[]})", "none", kCode},
    {"shop no data", Op::ShopData, R"({"code":0})", "none", kNoData},
    {"shop nested member is text", Op::ShopData, R"({"code":0,"data":[{"taskList":[{"reviewing":"no"}]}]})", "none",
     kType},
    {"shop no code", Op::ShopData, R"({"data":[]})", "none", kNoCode},
    {"shop not JSON", Op::ShopData, "{", "none", kNotJson},
    {"property ok", Op::IncreaseProperty, R"({"code":0,"data":{"totalValue":150}})", "total 150", kNone},
    {"property code -1", Op::IncreaseProperty, R"({"code":-1})", "none", kCode},
    {"property total is text", Op::IncreaseProperty, R"({"code":0,"data":{"totalValue":"150"}})", "none", kType},
    {"property empty", Op::IncreaseProperty, "", "none", kEmpty},
    {"check-in list ok", Op::CheckInList, R"({"code":0,"data":{"checkInDays":4,"checkInList":[{"id":"a","sort":2}]}})",
     "checkin days 4 items 1", kNone},
    {"check-in list code 1", Op::CheckInList, R"({"code":1})", "none", kCode},
    {"check-in ok", Op::CheckIn, R"({"code":0,"data":{"rewardName":"cashCoin","rewardAmount":100,"total":200}})",
     "checkin total 200", kNone},
    {"check-in data is a list", Op::CheckIn, R"({"code":0,"data":[]})", "none", kType},
    // whole answer as one record, whatever its code
    {"trigger ok", Op::Trigger, R"({"code":0,"data":{"type":"normalAds","kind":"interstitial","id":"AD_1"}})",
     "trigger 0 normalAds", kNone},
    {"trigger failure code passes", Op::Trigger, R"({"code":201,"data":{"type":"excitationAds"}})",
     "trigger 201 excitationAds", kNone},
    {"trigger without data", Op::Trigger, R"({"code":203})", "trigger 203 nodata", kNone},
    {"trigger null data", Op::Trigger, R"({"code":0,"data":null})", "trigger 0 nodata", kNone},
    {"trigger empty", Op::Trigger, "", "none", kEmpty},
    {"trigger no code", Op::Trigger, R"({"data":{"type":"normalAds"}})", "none", kNoCode},
    {"trigger price is text", Op::Trigger, R"({"code":0,"data":{"price":"lots"}})", "none", kType},
    {"trigger data is text", Op::Trigger, R"({"code":0,"data":"normalAds"})", "none", kType},
    {"trigger JSON null", Op::Trigger, "null", "none", kNotObject},
    {"show ok", Op::ShowAds, R"({"code":0,"data":{"eventName":"","type":"normal"}})", "showad 0", kNone},
    {"show failure code passes", Op::ShowAds, R"({"code":302})", "showad 302", kNone},
    {"show empty", Op::ShowAds, "", "none", kEmpty},
    {"show not JSON", Op::ShowAds, "{]", "none", kNotJson},
    {"captcha ok", Op::SendCaptcha, R"({"code":0})", "captcha 0", kNone},
    {"captcha failure code passes", Op::SendCaptcha, R"({"code":5})", "captcha 5", kNone},
    {"captcha empty", Op::SendCaptcha, "", "none", kEmpty},
    // code only
    {"exchange ok", Op::Exchange, R"({"code":0})", "code 0", kNone},
    {"exchange refused", Op::Exchange, R"({"code":402})", "code 402", kNone},
    {"exchange empty", Op::Exchange, "", "code -2", kEmpty},
    {"exchange not JSON", Op::Exchange, "oops", "code -2", kNotJson},
    {"exchange no code", Op::Exchange, R"({"msg":"x"})", "code -2", kNoCode},
    {"exchange code is text", Op::Exchange, R"({"code":"0"})", "code -2", kType},
    {"old exchange refused", Op::ExchangeOld, R"({"code":404})", "code 404", kNone},
    {"old exchange empty", Op::ExchangeOld, "", "code -2", kEmpty},
    // code with default
    {"ads ready", Op::AdsStatus, R"({"code":1})", "code 1", kNone},
    {"ads not ready", Op::AdsStatus, R"({"code":0})", "code 0", kNone},
    {"ads empty", Op::AdsStatus, "", "code -1", kEmpty},
    {"ads not an object", Op::AdsStatus, "1", "code -1", kNotObject},
    {"ads no code", Op::AdsStatus, "{}", "code -1", kNoCode},
    {"ads code is a bool", Op::AdsStatus, R"({"code":true})", "code -1", kType},
    // ignored
    {"terms empty", Op::TermsPage, "", "ignored", kNone},
    {"terms anything", Op::TermsPage, "whatever", "ignored", kNone},
};

// `WithParamInterface` adds only the parameter. `TestWithParam` would bring in a second
// `testing::Test` base next to the one `SdkChannelTest` already has.
class DecodeTableTest : public sdktest::SdkChannelTest, public ::testing::WithParamInterface<Row> {};

// Each row issues its call, answers it and compares the text written by the callback. It then
// checks the side effects that hold for good and bad answers alike: the record is gone, the fault
// is counted and the log agrees with the kind of fault.
TEST_P(DecodeTableTest, CallerReceives) {
  const Row& row = GetParam();
  // The counter is not assumed to start at zero, so its value is taken before the answer and only
  // the difference is compared. For `kNone` the 0 is a filler that is never used.
  const int64_t before = row.fault == kNone ? 0 : Vuxa::SDK_API_Caller::FaultCount(row.fault);
  std::string received;
  Issue(sdk, row.op, received);
  // Opened after the call went out, so it holds only lines caused by the answer.
  engine::LogCapture cap;
  AnswerLast(row.data);
  EXPECT_EQ(received, row.received);
  // An unreadable answer uses up its record too; otherwise a bad reply would leave the call
  // pending for good.
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 0u);
  EXPECT_FALSE(cap.Contains("there is no corresponding callback"));
  if (row.fault != kNone) {
    EXPECT_EQ(Vuxa::SDK_API_Caller::FaultCount(row.fault), before + 1);
  }
  // Checked in both directions: a malformed answer must be reported, and an answer that is fine or
  // merely refused must not be called malformed.
  EXPECT_EQ(cap.Contains("is malformed"), Vuxa::IsMalformed(row.fault));
  // Game time has to run at normal speed once the answer is handled, also when an ad call fails.
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// googletest accepts only letters, digits and underscores in a parameter name and requires the
// names to be unique. "history code -1" becomes "history_code__1", so two rows that differ only in
// punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Answers, DecodeTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           std::string n;
                           // The cast matters because `isalnum` is undefined for a negative
                           // `char`.
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// The label line each handler writes before decoding; four handlers write none.
struct LabelRow {
  Op op;
  const char* line;
};

// The expected lines end in "{}", the very answer the test sends. That answer has no "code" and
// cannot be decoded by these operations, so finding the line shows that the label does not depend
// on a successful decode. Both exchange operations share one label, and a null `line` means that
// no label may appear.
const LabelRow kLabels[] = {
    {Op::Trigger, "onTriggerFinished 回调，data: {}"},
    {Op::AdsStatus, "getAdsStatus 回调，data: {}"},
    {Op::ShowAds, "onShowAdsFinished 回调，data: {}"},
    {Op::Exchange, "onExchange 回调，data: {}"},
    {Op::ExchangeOld, "onExchange 回调，data: {}"},
    {Op::ExchangeList, "exchangeSingleHistroy 回调，data: {}"},
    {Op::SendCaptcha, "onSendCaptcha 回调，data: {}"},
    {Op::IncreaseProperty, "increaseProperty 回调，data: {}"},
    {Op::CheckInList, "getCheckInList 回调，data: {}"},
    {Op::CheckIn, "checkIn 回调，data: {}"},
    {Op::UserInfo, nullptr},
    {Op::TaskList, nullptr},
    {Op::OnlineParams, nullptr},
    {Op::ShopData, nullptr},
};

// Adds nothing to the fixture; it gives the tests that use no table row a suite name of their own.
class HandlerTest : public sdktest::SdkChannelTest {};

// Every call is answered before the next one is issued, so `AnswerLast` always meets the operation
// of the current row. What the caller receives is not compared here, only the log.
TEST_F(HandlerTest, EachLogsItsLabel) {
  for (const auto& l : kLabels) {
    // Declared inside the loop but ahead of the answer, so the reference held by the callback is
    // still valid when it runs.
    std::string received;
    Issue(sdk, l.op, received);
    engine::LogCapture cap;
    AnswerLast("{}");
    if (l.line) {
      EXPECT_EQ(cap.Count(engine::LogLevel::Info, l.line), 1) << l.line;
    } else {
      // Looks for the part common to all labels. The channel's own envelope line does not match,
      // because it has "resultdata:" after the comma and not "data:".
      EXPECT_FALSE(cap.Contains("回调，data:")) << static_cast<int>(l.op);
    }
  }
}

// Shop and task requests share the API name "getTaskList", so the "list":"task" parameter is all
// that sets them apart; dropping it would make a task request look like a shop request. The old
// exchange likewise goes out as "exchange" with an empty captcha, so the member is present in both
// forms.
TEST_F(HandlerTest, ShopRequestGoesOutAsTaskListAndTaskRequestIsMarked) {
  sdk->getShopData(nullptr);
  EXPECT_EQ(Last().api, "getTaskList");
  EXPECT_EQ(Last().params, "{}");
  sdk->getTaskList<Vuxa::TaskItem>(nullptr);
  EXPECT_EQ(Last().api, "getTaskList");
  EXPECT_EQ(Last().params, R"({"list":"task"})");
  sdk->exchangeOldVersion("a@b.c", "t-9", nullptr);
  EXPECT_EQ(Last().api, "exchange");
  EXPECT_EQ(Last().params, R"({"account":"a@b.c","taskId":"t-9","captcha":""})");
  sdk->exchangeList("t-9", nullptr);
  EXPECT_EQ(Last().api, "exchangeSingleHistroy");
}

}  // namespace
