// The SDK records: their JSON form by member name, and the game's rules on them (exchanges left,
// progress and redeem checks, the shop's red dot, adding cash).
#include <gtest/gtest.h>

#include <string>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "framework/Send.h"
#include "sdk/ExtendBaseShopItem.h"
#include "sdk/PlayerSource.h"
#include "sdk/VuxaMessages.h"

namespace {

using namespace Vuxa;

// ---- JSON mapping ----

TEST(RecordJson, MembersAreNamedAfterTheFields) {
  // The values are nearly all different, so two swapped members would show. The constructor's
  // order is not the order of the JSON: 80 and 900 come last here but are written as ppCoin and
  // cashCoin right after rewardAmount.
  UserInfo u(7, "acc-1", 1, 2, 3, 1250, 4, 5, true, 6, 80, 900);
  OrderedJson j = u.ToJson();
  std::vector<std::string> keys;
  // Collects the keys in the order they are written, which is part of what is checked. The names
  // must match letter for letter, "chekckInDays" included.
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"userId", "accountId", "adVideoNum", "rewardAdVideoNum", "dataVer",
                                            "rewardAmount", "ppCoin", "cashCoin", "onlineDayNum", "usePropNum",
                                            "isTodayCheckIn", "chekckInDays"}));
  EXPECT_EQ(j["ppCoin"], 80);
  EXPECT_EQ(j["cashCoin"], 900);
  EXPECT_EQ(j["onlineDayNum"], 4);
  EXPECT_EQ(j["isTodayCheckIn"], true);
  // Here too the orders differ: the constructor takes the target amount 9 before the days and the
  // level, while the JSON puts gameLevel 12 before targetAmount.
  TaskItem t("task-1", 2, 0, 5000, 9, 3, 12, 8);
  EXPECT_EQ(
      DumpJson(t.ToJson()),
      R"({"taskId":"task-1","taskSort":2,"exchangeStatus":0,"rewardAmount":5000,"gameLevel":12,"targetAmount":9,"onlineDayNum":3,"usePropNum":8})");
}

// A null counts as a missing member: usePropNum stays 0 and the read does not fail. Unknown
// members are skipped whatever they contain.
TEST(RecordJson, ReadingIgnoresUnknownMembersAndKeepsDefaultsForMissingOnes) {
  UserInfo u;
  ASSERT_EQ(ReadRecordText(R"({"userId":9,"cashCoin":30,"newField":{"a":[1,2]},"usePropNum":null})", u),
            DecodeFault::None);
  EXPECT_EQ(u.userId, 9);
  EXPECT_EQ(u.cashCoin, 30);
  EXPECT_EQ(u.usePropNum, 0);
  EXPECT_EQ(u.accountId, "");
}

TEST(RecordJson, AFailedReadLeavesTheRecordAsItWas) {
  UserInfo u;
  u.cashCoin = 55;
  // The cashCoin of 1 is valid by itself, but the wrong type of userId fails the whole read, so
  // the old 55 stays. A read takes over all members or none.
  EXPECT_EQ(ReadRecordText(R"({"cashCoin":1,"userId":"x"})", u), DecodeFault::WrongType);
  EXPECT_EQ(u.cashCoin, 55);
  EXPECT_EQ(ReadRecordText("[]", u), DecodeFault::NotObject);
  EXPECT_EQ(ReadRecordText("", u), DecodeFault::Empty);
  EXPECT_EQ(ReadRecordText("{", u), DecodeFault::NotJson);
}

// A null and a missing member both read as none, while "" is a value of its own.
TEST(RecordJson, OptionalTextsTellNoneFromEmpty) {
  BaseShopItem a, b, c;
  ASSERT_EQ(ReadRecordText(R"({"mutexId":null})", a), DecodeFault::None);
  ASSERT_EQ(ReadRecordText(R"({})", b), DecodeFault::None);
  ASSERT_EQ(ReadRecordText(R"({"mutexId":""})", c), DecodeFault::None);
  EXPECT_FALSE(a.mutexId);
  EXPECT_FALSE(b.mutexId);
  ASSERT_TRUE(c.mutexId);
  EXPECT_EQ(*c.mutexId, "");
  // None is written as an explicit null and the member is not left out.
  EXPECT_EQ(DumpJson(WriteValue(a)).find(R"("mutexId":null)") != std::string::npos, true);
}

TEST(RecordJson, ShopGroupsSurviveARoundTrip) {
  std::string text =
      R"({"taskType":"googleShop","sort":2,"taskList":[{"taskId":"g-1","mutexId":"m","restExchangeTimes":3,"sort":1,)"
      R"("conditions":[{"key":"userLevel","value":5,"sort":1}],"consumes":[{"key":"cashCoin","value":100,"sort":1}],)"
      R"("rewards":[],"cashReward":{"cashType":"GOOGLE","cashAmount":2500},"reviewing":true}]})";
  BaseShopGroup g;
  ASSERT_EQ(ReadRecordText(text, g), DecodeFault::None);
  ASSERT_EQ(g.taskList.size(), 1u);
  EXPECT_EQ(g.taskList[0].cashReward.cashAmount, 2500);
  EXPECT_TRUE(g.taskList[0].reviewing);
  // Compared as text, so the order of the members counts as well as their values. A field added to
  // one of these records would be written too and would need a place in the text above.
  EXPECT_EQ(ToJsonText(g), text);
}

TEST(RecordJson, SixtyFourBitTimesAndInvalidTextAreSafe) {
  ExchangeItem e;
  ASSERT_EQ(ReadRecordText(R"({"exchangeTime":1797940800123})", e), DecodeFault::None);
  // This number is far beyond the 32-bit range, so a narrower field would cut it.
  EXPECT_EQ(e.exchangeTime, 1797940800123);
  // Invalid UTF-8 from outside is replaced when written, never thrown over.
  e.userTips = std::string("bad \xff byte");
  std::string text = ToJsonText(e);
  EXPECT_NE(text.find("bad "), std::string::npos);
}

// The SDK's texts are the library's compact form, whatever the values hold: the plain strings it
// writes itself, and texts beyond plain ASCII, floating numbers and the extremes of the integers.
TEST(RecordJson, WrittenTextIsTheLibrarysCompactForm) {
  // These are raw strings, so the escapes in them are JSON's and are decoded by the parse below.
  // What is compared is the text written again from the decoded values.
  const std::string cases[] = {
      R"({})",
      R"([])",
      R"({"b":[1,-2,0,[],{}],"a":{"x":null,"y":true,"z":false}})",
      R"({"quote":"say \"hi\"","slash":"a\\b/c","data":"{\"code\":0,\"data\":\"[\\\"x\\\"]\"}"})",
      R"({"ctl":"tab\there\nline\u0001\u001f","del":"\u007f"})",
      R"({"wide":"caf\u00e9 \u4e2d\u6587","emoji":"\ud83d\ude00"})",
      R"({"float":0.1,"big":1e300,"small":-2.5e-8,"whole":3.0,"neg0":-0.0})",
      R"({"max":18446744073709551615,"min":-9223372036854775808,"int":9223372036854775807})",
      R"(["", " ", "~", 12, -1, 0])",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const Json j = Json::parse(text);
    // An indent of -1 gives the compact form, false leaves non-ASCII characters unescaped, and the
    // replace handler puts the replacement character where bytes are not UTF-8 instead of
    // throwing.
    EXPECT_EQ(DumpJson(j), j.dump(-1, ' ', false, Json::error_handler_t::replace));
    const OrderedJson o = OrderedJson::parse(text);
    EXPECT_EQ(DumpJson(o), o.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
  }
  // Bytes that are not UTF-8, in a value and in a key.
  OrderedJson bad;
  // Covers three kinds of bad text: a stray byte in a key, a three-byte character cut after two
  // bytes, and, in the list, a two-byte character with only its first byte.
  bad["bad \xff byte"] = std::string("cut \xe4\xb8");
  bad["list"] = OrderedJson::array({std::string("\xc3"), "ok"});
  EXPECT_EQ(DumpJson(bad), bad.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

TEST(RecordJson, DeepNestingIsRefusedBeforeItIsWalked) {
  // Every bracket is closed, so the text is well-formed and depth is the only reason to refuse it.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  DecodeFault f = DecodeFault::None;
  EXPECT_FALSE(ParseJson(deep, &f));
  EXPECT_EQ(f, DecodeFault::TooDeep);
  // At the limit and one past it, in plain text and in text with an escape the fast reader leaves to
  // the library, in arrays and in objects.
  const auto nested = [](int depth, bool plain, bool objects) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += objects ? R"({"k":)" : "[";
      close += objects ? "}" : "]";
    }
    return open + (plain ? R"("x")" : R"("é")") + close;
  };
  for (bool plain : {true, false})
    for (bool objects : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "plain " << plain << ", objects " << objects);
      // Starts from a fault on purpose, so the check below proves that a successful parse writes
      // None and does not just leave the variable alone.
      f = DecodeFault::Empty;
      EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth, plain, objects), &f));
      EXPECT_EQ(f, DecodeFault::None);
      EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth + 1, plain, objects), &f));
      EXPECT_EQ(f, DecodeFault::TooDeep);
    }
  // The brackets are never closed, yet the fault is TooDeep and not NotJson: depth is judged
  // first, before anything walks the text level by level.
  EXPECT_FALSE(ParseJson(std::string(100000, '['), &f));
  EXPECT_EQ(f, DecodeFault::TooDeep);
  // Brackets inside a string don't count, which leaves the object and the one array: 2.
  EXPECT_EQ(JsonNestingDepth(R"({"a":"[[[[{{{{","b":[1]})"), 2);
  // The escaped quote does not end the string. If it were taken for the end, the three brackets
  // after it would count and the result would be 4.
  EXPECT_EQ(JsonNestingDepth(R"({"a":"\"[[["})"), 1);
}

// ---- Rules ----

BaseShopItem Item(std::optional<std::string> mutex, int rest, bool reviewing = false, int cost = -1) {
  BaseShopItem i;
  i.mutexId = std::move(mutex);
  i.restExchangeTimes = rest;
  i.reviewing = reviewing;
  if (cost >= 0) i.consumes.push_back({"cashCoin", cost, 1});
  return i;
}

// Items with the same mutexId draw on each other's exchanges, so one with none left can still be
// exchanged while another in the group has some. A missing or empty mutexId makes no group, and an
// item under review is refused whatever is left.
TEST(ShopRules, ExchangesLeftAreSharedWithinAMutexGroup) {
  struct Case {
    const char* name;
    std::vector<BaseShopItem> group;
    std::vector<bool> expect;
  } cases[] = {
      {"shared 0 and 2", {Item("m", 0), Item("m", 2)}, {true, true}},
      {"shared 0 and 0", {Item("m", 0), Item("m", 0)}, {false, false}},
      {"other mutex does not help", {Item("m", 0), Item("n", 5)}, {false, true}},
      {"no mutex, none left", {Item(std::nullopt, 0), Item(std::nullopt, 4)}, {false, true}},
      {"empty mutex is no mutex", {Item("", 0), Item("", 4)}, {false, true}},
      {"reviewing never", {Item("m", 3, true), Item("m", 3)}, {false, true}},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i < c.group.size(); ++i)
      EXPECT_EQ(c.group[i].CanExchange(c.group), c.expect[i]) << c.name << " item " << i;
}

// Sets just the four counts the rules read. The level is no part of the record and is passed to
// the rules separately.
UserInfo Player(int days, int props, int cash = 0, int reward = 0) {
  UserInfo u;
  u.onlineDayNum = days;
  u.usePropNum = props;
  u.cashCoin = cash;
  u.rewardAmount = reward;
  return u;
}

TEST(ShopRules, OnlyKnownConditionsShowAndCount) {
  BaseShopItem item;
  item.conditions = {{{"userLevel", 5, 1}}};
  auto lines = ExtendBaseShopItem::GetProgress(item, Player(0, 0), 3);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], ProgEnt("User level", 3, 5));
  // The limit is inclusive: level 4 fails a need of 5, and level 5 meets it.
  EXPECT_FALSE(ExtendBaseShopItem::CanRedeem(item, Player(0, 0), 4));
  EXPECT_TRUE(ExtendBaseShopItem::CanRedeem(item, Player(0, 0), 5));
  EXPECT_TRUE(ExtendBaseShopItem::CanRedeem(item, Player(0, 0), 9));

  // Listed in any order, shown in the game's order; unknown keys (the simulator's "cashCoin") none.
  item.conditions = {{{"usePropNum", 2, 1}}, {{"cashCoin", 100, 1}}, {{"onlineDayNum", 3, 2}}, {{"userLevel", 1, 3}}};
  lines = ExtendBaseShopItem::GetProgress(item, Player(4, 1), 2);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ProgEnt("Active days", 4, 3));
  EXPECT_EQ(lines[1], ProgEnt("User level", 2, 1));
  EXPECT_EQ(lines[2], ProgEnt("Number of using item", 1, 2));
  EXPECT_FALSE(ExtendBaseShopItem::CanRedeem(item, Player(4, 1), 2));
  // The player has no cash, yet the condition of 100 cashCoin does not block the exchange: a key
  // the rules don't know is neither shown nor checked. One line above, the item count of 1 out of
  // 2 was what blocked it.
  EXPECT_TRUE(ExtendBaseShopItem::CanRedeem(item, Player(4, 2), 2));
  // Review overrides the conditions, which are all still met here.
  item.reviewing = true;
  EXPECT_FALSE(ExtendBaseShopItem::CanRedeem(item, Player(4, 2), 2));
}

TEST(ShopRules, TablesOfConditions) {
  // The key "a" comes twice, and the first value, 1, is kept rather than the later 9.
  auto dict = ExtendBaseShopItem::_Change2Dict({{{"a", 1, 1}}, {{"b", 2, 1}}, {{"a", 9, 1}}});
  EXPECT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict["a"], 1);
  EXPECT_EQ(ExtendBaseShopItem::GetOrDefault(&dict, "b", 7), 2);
  EXPECT_EQ(ExtendBaseShopItem::GetOrDefault(&dict, "c", 7), 7);
  // A null table is allowed and gives the default, just like a missing key.
  EXPECT_EQ(ExtendBaseShopItem::GetOrDefault(nullptr, "a", 7), 7);
}

TEST(ShopRules, CanBuyWantsAnExchangeableAffordableItem) {
  // Wraps the items in a single group, as a mutex is shared only among the items handed in
  // together.
  auto shop = [](std::vector<BaseShopItem> items) {
    BaseShopGroup g;
    g.taskList = std::move(items);
    return std::vector<BaseShopGroup>{g};
  };
  struct Case {
    const char* name;
    std::vector<BaseShopGroup> groups;
    int cash;
    bool expect;
  } cases[] = {
      {"affordable", shop({Item(std::nullopt, 1, false, 100)}), 100, true},
      {"too dear", shop({Item(std::nullopt, 1, false, 101)}), 100, false},
      {"only affordable one is reviewing", shop({Item(std::nullopt, 1, true, 10), Item(std::nullopt, 1, false, 500)}),
       100, false},
      {"none left", shop({Item(std::nullopt, 0, false, 1)}), 100, false},
      {"left through its mutex group", shop({Item("m", 0, false, 1), Item("m", 1, false, 900)}), 100, true},
      {"no consume entry does not count", shop({Item(std::nullopt, 1, false)}), 100, false},
      {"no groups", {}, 100, false},
  };
  // A price equal to the cash is affordable, as the first row shows with 100 of 100. In the mutex
  // row the first item costs 1 and has none left itself, but its partner has one; the partner's
  // own price of 900 is out of reach, so the two conditions are met through different items.
  for (const auto& c : cases) EXPECT_EQ(ExtendBaseShopItem::CanBuy(c.groups, Player(0, 0, c.cash)), c.expect) << c.name;
}

TEST(TaskRules, RedeemNeedsEveryRequirementAndAFreshStatus) {
  // The target amount is 0 while the reward is 500. The row with 499 collected still fails, so the
  // check goes by the reward amount.
  TaskItem t("t", 1, 0, 500, 0, 3, 10, 4);
  struct Case {
    const char* name;
    UserInfo user;
    int level;
    int status;
    bool expect;
  } cases[] = {
      {"all met", Player(3, 4, 0, 500), 10, 0, true},
      {"days short", Player(2, 4, 0, 500), 10, 0, false},
      {"level short", Player(3, 4, 0, 500), 9, 0, false},
      {"items short", Player(3, 3, 0, 500), 10, 0, false},
      {"card amount short", Player(3, 4, 0, 499), 10, 0, false},
      {"being redeemed", Player(3, 4, 0, 500), 10, 1, false},
      {"well above", Player(30, 40, 0, 5000), 99, 0, true},
  };
  for (const auto& c : cases) {
    // The same task serves all rows, so the status has to be set again for each one. Status 1
    // refuses a player who meets every need.
    t.exchangeStatus = c.status;
    EXPECT_EQ(t.CanRedeem(c.user, c.level), c.expect) << c.name;
  }
}

// The first three lines carry numbers, while the amount is ready-made text: 1250 of 5000 in
// hundredths becomes "12.5/50". A text line has -1 for both numbers, so whether it is done can't
// be worked out from them and is stored separately.
TEST(TaskRules, ProgressHasFourLinesTheLastAsText) {
  TaskItem t("t", 1, 0, 5000, 0, 3, 10, 4);
  auto lines = t.GetProgress(Player(2, 7, 0, 1250), 6);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], ProgEnt("Active days", 2, 3));
  EXPECT_EQ(lines[1], ProgEnt("Level", 6, 10));
  // The count is not capped at its target: 7 of 4 is shown as it is.
  EXPECT_EQ(lines[2], ProgEnt("Number of using item", 7, 4));
  EXPECT_EQ(lines[3], ProgEnt("Paypal card collection amount", "12.5/50", false));
  EXPECT_EQ(lines[3].prog, -1);
  EXPECT_EQ(lines[3].target, -1);
  // With the full 5000 collected the text line is marked completed, although the other three needs
  // are not met.
  EXPECT_TRUE(t.GetProgress(Player(0, 0, 0, 5000), 0)[3].completed);
}

TEST(RecordTexts, StatusesAndShortNumbers) {
  const std::pair<int, const char*> statuses[] = {{0, "Not"},        {1, "Redeeming"}, {2, "Success"}, {3, "Failed"},
                                                  {4, "Terminated"}, {5, "Agreed"},    {7, ""},        {-1, ""}};
  // A status outside the known range, such as 7 or -1, gives an empty text and no error.
  for (const auto& [v, text] : statuses) EXPECT_EQ(ExchangeStatusText(v), text) << v;
  EXPECT_EQ(ShortFloatText(12.5f), "12.5");
  EXPECT_EQ(ShortFloatText(50.0f), "50");
  EXPECT_EQ(ShortFloatText(0.01f), "0.01");
  // The default six significant digits would turn this into 1.00012e+06, so both large values
  // guard against the exponent form and lost digits.
  EXPECT_EQ(ShortFloatText(1000123.5f), "1000123.5");
  EXPECT_EQ(ShortFloatText(1000000.0f), "1000000");
  ProgEnt empty;
  EXPECT_EQ(empty.prog, -1);
  EXPECT_EQ(empty.target, -1);
  // An entry without numbers counts as completed unless it is told otherwise.
  EXPECT_TRUE(empty.completed);
}

class PlayerRulesTest : public zrtest::EngineTest {};

// The forms without a user and level take both from PlayerSource. Without an account record the
// checks answer false and log an error, while the progress still has its four lines; once the
// record and level are there, the same objects pass.
TEST_F(PlayerRulesTest, OneArgumentFormsReadThePlayerSource) {
  auto user = std::make_shared<UserInfo>(Player(3, 4, 100, 500));
  TaskItem t("t", 1, 0, 500, 0, 3, 10, 4);
  BaseShopItem item = Item(std::nullopt, 1, false, 100);
  item.conditions = {{{"userLevel", 10, 1}}};
  {
    engine::LogCapture cap;
    EXPECT_FALSE(t.CanRedeem());
    EXPECT_FALSE(ExtendBaseShopItem::CanRedeem(item));
    EXPECT_FALSE(ExtendBaseShopItem::CanBuy({BaseShopGroup{"g", 1, {item}}}));
    EXPECT_EQ(t.GetProgress().size(), 4u);
    EXPECT_EQ(
        cap.Count(engine::LogLevel::Error, "task redeem check needs the SDK account record, which has not arrived"), 1);
    EXPECT_EQ(
        cap.Count(engine::LogLevel::Error, "shop rule CanBuy needs the SDK account record, which has not arrived"), 1);
  }
  // The sources are functions and are asked at the time of a check, so setting them here is enough
  // for the task and item made earlier.
  PlayerSource::Instance().user = [user] { return user; };
  PlayerSource::Instance().level = [] { return 10; };
  EXPECT_TRUE(t.CanRedeem());
  EXPECT_TRUE(ExtendBaseShopItem::CanRedeem(item));
  EXPECT_TRUE(ExtendBaseShopItem::CanBuy({BaseShopGroup{"g", 1, {item}}}));
  EXPECT_EQ(ExtendBaseShopItem::GetProgress(item).front(), ProgEnt("User level", 10, 10));
}

// ---- Adding cash ----

struct CashListener {
  // Pairs of the new total and the amount added, in the order the messages came.
  std::vector<std::pair<int, int>> got;
  // A message without an added amount is recorded as 0, so it looks the same as one that added
  // nothing.
  void On(const Vuxa::msg::CashChange& m) { got.emplace_back(m.cash, m.added.value_or(0)); }
  CashListener() { subs.Listen(this, &CashListener::On); }
  Subscriptions subs;
};

class AddCashTest : public sdktest::SdkChannelTest {
 protected:
  // AddCash sends nothing until the SDK has started, so tests that expect a call need this first.
  // It runs the frame that sends "init" and answers it with success. A failed ASSERT here leaves
  // only this helper, not the test that called it.
  void SwitchProgramOn() {
    Step();
    AnswerLast(R"({"code":0})");
    ASSERT_TRUE(sdk->showPPEntrance());
  }
};

// The program was never started, so the call is refused before anything is sent, and the failure
// callback tells the caller right away.
TEST_F(AddCashTest, DoesNothingWhileTheProgramIsOff) {
  auto user = std::make_shared<UserInfo>();
  bool called = false, failed = false;
  user->AddCash(
      50, "Bank", [&] { called = true; }, [&] { failed = true; });
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(called);
  EXPECT_TRUE(failed);  // at once: no answer will come
}

TEST_F(AddCashTest, StoresTheAnsweredTotalAndReportsIt) {
  SwitchProgramOn();
  CashListener cash;
  auto user = std::make_shared<UserInfo>();
  user->cashCoin = 200;
  int called = 0;
  user->AddCash(50, "offLine", [&] { ++called; });
  // The source name given to AddCash becomes the event name, and the amount to add is sent, not
  // the new total; the total comes back in the answer.
  EXPECT_EQ(Last().params, R"({"eventName":"offLine","propertyKey":"cashCoin","propertyValue":50,"ignoreRule":false})");
  AnswerLast(R"({"code":0,"data":{"totalValue":250}})");
  EXPECT_EQ(user->cashCoin, 250);
  // The message holds the answered total of 250 together with the 50 asked for.
  EXPECT_EQ(cash.got, (std::vector<std::pair<int, int>>{{250, 50}}));
  EXPECT_EQ(called, 1);
}

// A failing code leaves the record and the listeners untouched and calls only the failure
// callback, exactly once.
TEST_F(AddCashTest, FailedAnswerChangesNothing) {
  SwitchProgramOn();
  CashListener cash;
  auto user = std::make_shared<UserInfo>();
  user->cashCoin = 200;
  bool called = false;
  int failed = 0;
  user->AddCash(
      50, "Upgrade", [&] { called = true; }, [&] { ++failed; });
  EXPECT_EQ(failed, 0);  // not before the answer
  AnswerLast(R"({"code":-1})");
  EXPECT_EQ(user->cashCoin, 200);
  EXPECT_TRUE(cash.got.empty());
  EXPECT_FALSE(called);
  EXPECT_EQ(failed, 1);
}

TEST_F(AddCashTest, ARecordReplacedBeforeTheAnswerStillReportsTheTotal) {
  SwitchProgramOn();
  CashListener cash;
  auto user = std::make_shared<UserInfo>();
  bool called = false;
  user->AddCash(30, "Pollra", [&] { called = true; });
  // Drops the test's only pointer while the call is still waiting, so the answer has to be handled
  // without relying on the caller to keep the record.
  user.reset();
  AnswerLast(R"({"code":0,"data":{"totalValue":30}})");
  // The total comes from the answer, so listeners still get the right figure, and the success
  // callback runs as usual.
  EXPECT_EQ(cash.got, (std::vector<std::pair<int, int>>{{30, 30}}));
  EXPECT_TRUE(called);
}

}  // namespace
