// The readers of the online parameters: remote values when present and positive, fallbacks
// otherwise, and the daily tally of collected PP.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "economy/BattleMgr.h"
#include "economy/OnlineControl.h"
#include "economy/OnlineFixture.h"
#include "economy/SavedTime.h"
#include "engine/Log.h"
#include "framework/LocalSave.h"

namespace {

class OnlineControlTest : public onlinetest::OnlineTest {
 protected:
  OnlineControl& oc() { return OnlineControl::Instance(); }
  // The player first started the game `days` days ago.
  void FirstStartDaysAgo(int days) {
    // Init comes first, and only then is the first start moved back by whole days. The limits and
    // the tally depend on the day number that KeepDays derives from it, with 0 for the day of the
    // first start.
    BattleMgr::Instance().Init();
    BattleMgr::Instance().FirstTime(SavedTime::Now() - int64_t{days} * BattleMgr::kDaySeconds);
    ASSERT_EQ(BattleMgr::Instance().KeepDays(), days);
  }
};

// One row for each reader of a number. `get` holds a member function pointer and is called with
// the object as its argument; `fromDefault` is the value expected once the default document has
// arrived.
struct Accessor {
  const char* name;
  std::function<int(const OnlineControl&)> get;
  int lo, hi;  // fallback range, inclusive
  int fromDefault;
};

// Equal bounds mark a fixed fallback, different ones a random fallback: the balloon's lasts 15 to
// 19. The values of the default document may lie outside the fallback range, as the balloon's 10
// does.
const Accessor kAccessors[] = {
    {"GetMaxDoubleTime", &OnlineControl::GetMaxDoubleTime, 300, 300, 60},
    {"GetMaxDoubleTime15", &OnlineControl::GetMaxDoubleTime15, 900, 900, 180},
    {"GetBalloonDurationTime", &OnlineControl::GetBalloonDurationTime, 15, 19, 10},
    {"GetRandomToolDurationTime", &OnlineControl::GetRandomToolDurationTime, 10, 11, 20},
    {"GetRandomToolCountDownTime", &OnlineControl::GetRandomToolCountDownTime, 30, 30, 30},
    {"GetPPToolDurationTime", &OnlineControl::GetPPToolDurationTime, 25, 34, 40},
    {"GetPPToolCountDownTime", &OnlineControl::GetPPToolCountDownTime, 30, 30, 40},
    {"GetPPMaxLimit", &OnlineControl::GetPPMaxLimit, 20000, 20000, 20000},
};

TEST_F(OnlineControlTest, BeforeTheSdkHasAnsweredEveryAccessorGivesItsFallback) {
  for (const auto& a : kAccessors) {
    std::set<int> seen;
    // The widest range has ten values. If they are equally likely, 200 draws miss a given end with
    // a chance of 0.9^200, below one in a billion, so the checks of both ends are stable.
    for (int i = 0; i < 200; ++i) {
      int v = a.get(oc());
      EXPECT_GE(v, a.lo) << a.name;
      EXPECT_LE(v, a.hi) << a.name;
      seen.insert(v);
    }
    // The random fallbacks are drawn anew at every call and reach both ends of their range.
    EXPECT_EQ(*seen.begin(), a.lo) << a.name;
    EXPECT_EQ(*seen.rbegin(), a.hi) << a.name;
  }
  EXPECT_EQ(oc().GetRandomRecord(), "");
  EXPECT_TRUE(oc().IsPPCanCollect());
}

TEST_F(OnlineControlTest, TheDefaultDocumentGivesItsValues) {
  ReceiveDefault();
  ASSERT_NE(OnlineControl::Params(), nullptr);
  for (const auto& a : kAccessors) EXPECT_EQ(a.get(oc()), a.fromDefault) << a.name;
  const std::string line = oc().GetRandomRecord();
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  // Only fixed parts of the line are compared, not the text between them.
  EXPECT_EQ(line.rfind("20/6/12 <color=red>", 0), 0u) << line;
  EXPECT_NE(line.find("</color> redeemed <color=red>"), std::string::npos) << line;
}

TEST_F(OnlineControlTest, ZeroOrNegativeRemoteValuesFallBack) {
  ReceiveData(R"({"doubleCoin":{"countDown":0},"doubleCoin2":{"countDown":-5},"randomTool":{"countDown":-1},
                  "ppLimitConf":{"withdrawAmount":0}})");
  // The document itself is accepted; each value that is not positive is then treated as if it were
  // absent.
  ASSERT_NE(OnlineControl::Params(), nullptr);
  EXPECT_EQ(oc().GetMaxDoubleTime(), 300);
  EXPECT_EQ(oc().GetMaxDoubleTime15(), 900);
  EXPECT_EQ(oc().GetRandomToolCountDownTime(), 30);
  EXPECT_EQ(oc().GetPPMaxLimit(), 20000);
}

TEST_F(OnlineControlTest, APartialDocumentReadsAsFarAsItGoes) {
  ReceiveData(R"({"balloonShow":{"duration":7},"unknownKey":[1,2]})");
  EXPECT_EQ(oc().GetBalloonDurationTime(), 7);
  EXPECT_EQ(oc().GetMaxDoubleTime(), 300);
  EXPECT_EQ(oc().GetRandomRecord(), "");  // no "revolvingMsg"
  EXPECT_TRUE(oc().IsPPCanCollect());     // no "ppLimitConf"
}

TEST_F(OnlineControlTest, AFailedAnswerLeavesTheFallbacks) {
  ReceiveDefault();
  ASSERT_EQ(oc().GetMaxDoubleTime(), 60);
  // A failed answer also discards the document received before it, so the reader goes back from 60
  // to 300.
  Receive(R"({"code":1})");
  EXPECT_EQ(OnlineControl::Params(), nullptr);
  EXPECT_EQ(oc().GetMaxDoubleTime(), 300);
}

TEST_F(OnlineControlTest, AnEmptyRevolvingListGivesTheEmptyText) {
  ReceiveData(R"({"revolvingMsg":[]})");
  EXPECT_EQ(oc().GetRandomRecord(), "");
  // With a single entry the choice is certain, so the exact text can be compared.
  ReceiveData(R"({"revolvingMsg":["only line"]})");
  EXPECT_EQ(oc().GetRandomRecord(), "only line");
}

TEST_F(OnlineControlTest, OnDayZeroTwoCollectionsOfThirtyReachTheLimitOfFiftyFour) {
  ReceiveDefault();
  FirstStartDaysAgo(0);
  EXPECT_TRUE(oc().IsPPCanCollect());
  oc().CollectPP(30);
  EXPECT_TRUE(oc().IsPPCanCollect());
  // The limit closes collecting afterwards but does not trim the amount: 30 is below 54, and the
  // second 30 is still added in full, leaving a tally of 60.
  oc().CollectPP(30);
  EXPECT_FALSE(oc().IsPPCanCollect());
  EXPECT_EQ(LocalSave::GetInt("ppCollect_0", -1), 60);
}

TEST_F(OnlineControlTest, PastTheListedDaysCollectingIsUnlimited) {
  ReceiveDefault();
  // Day 3 has no entry in the document's limits, and a day without an entry has no limit.
  FirstStartDaysAgo(3);
  oc().CollectPP(100000);
  EXPECT_TRUE(oc().IsPPCanCollect());
}

TEST_F(OnlineControlTest, EachDayHasItsOwnTally) {
  ReceiveDefault();
  FirstStartDaysAgo(0);
  oc().CollectPP(20);
  // Moving the first start back by a day makes today day 1, which changes the key of the tally.
  // The 20 from day 0 stay under their own key and do not count towards the 109.
  FirstStartDaysAgo(1);
  oc().CollectPP(109);
  EXPECT_EQ(LocalSave::GetInt("ppCollect_1", -1), 109);
  EXPECT_EQ(LocalSave::GetInt("ppCollect_0", -1), 20);
  EXPECT_FALSE(oc().IsPPCanCollect());  // 109 ≥ 109 on day 1
  EXPECT_EQ(OnlineControl::CollectKey(1), "ppCollect_1");
}

TEST_F(OnlineControlTest, WithoutLimitsEverythingMayBeCollected) {
  FirstStartDaysAgo(0);
  // Without a document there is no limit, but the amount is still added to the tally of the day.
  oc().CollectPP(1000);
  EXPECT_TRUE(oc().IsPPCanCollect());
  EXPECT_EQ(OnlineControl::Collected(0), 1000);
}

TEST_F(OnlineControlTest, AWronglyTypedMemberTakesItsDefaultAndTheRestStillReads) {
  // The warnings are logged while the document is read, so the capture has to start before it
  // arrives.
  engine::LogCapture cap;
  ReceiveData(R"({"doubleCoin":{"countDown":"60"},"doubleCoin2":{"countDown":180},"balloonShow":{"duration":7},
                  "revolvingMsg":"one line","ppLimitConf":{"withdrawAmount":500,"dayLimits":[54,109,162]}})");
  ASSERT_NE(OnlineControl::Params(), nullptr);
  EXPECT_EQ(oc().GetMaxDoubleTime(), 300);  // the bad member's fallback
  EXPECT_EQ(oc().GetMaxDoubleTime15(), 180);
  EXPECT_EQ(oc().GetBalloonDurationTime(), 7);
  // 500 differs from the fallback of 20000, which shows that the value was read from the document
  // despite the bad members beside it.
  EXPECT_EQ(oc().GetPPMaxLimit(), 500);
  EXPECT_EQ(oc().GetRandomRecord(), "");
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn,
                      "getOnlineParams: the member doubleCoin.countDown has the wrong type; it takes its default"),
            1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn,
                      "getOnlineParams: the member revolvingMsg has the wrong type; it takes its default"),
            1);
  FirstStartDaysAgo(0);
  // Reaching the limit exactly is enough to close collecting: 54 ≥ 54.
  oc().CollectPP(54);
  EXPECT_FALSE(oc().IsPPCanCollect());  // the document's limit holds
}

// Limits the document names but that cannot be read are the built-in ones (54, 109, 162), never none.
TEST_F(OnlineControlTest, UnreadableDailyLimitsNeverLiftTheLimit) {
  // `limitConf` is raw JSON placed as the value of ppLimitConf, and `member` is the path the
  // warning must name. One bad entry, such as "109" or 54.5, rejects the whole list. When
  // ppLimitConf is not an object, the warning names it and not dayLimits.
  struct Case {
    const char* limitConf;
    const char* member;
  } cases[] = {
      {R"({"dayLimits":"54"})", "ppLimitConf.dayLimits"},
      {R"({"dayLimits":[54,"109",162]})", "ppLimitConf.dayLimits"},
      {R"({"dayLimits":[54.5]})", "ppLimitConf.dayLimits"},
      {R"({"dayLimits":{"0":54}})", "ppLimitConf.dayLimits"},
      {R"({"withdrawAmount":"lots","dayLimits":true})", "ppLimitConf.dayLimits"},
      {R"("no limits")", "ppLimitConf"},
      {R"([54,109,162])", "ppLimitConf"},
  };
  // Days 0 to 2 are the ones the three built-in limits cover.
  for (int day = 0; day < 3; ++day) {
    const int limit = kFallbackDayLimits[static_cast<size_t>(day)];
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.limitConf) + " on day " + std::to_string(day));
      // The tally is stored by day and outlives each case. Without this reset the second case
      // would start at the limit and its first check would fail.
      LocalSave::SetInt(OnlineControl::CollectKey(day), 0);
      engine::LogCapture cap;
      // The bad doubleCoin member is there in each case to show that another fault in the document
      // does not affect the limits. It has a warning of its own, which the count below leaves out
      // because it names a different member.
      ReceiveData(std::string(R"({"doubleCoin":{"countDown":"60"},"ppLimitConf":)") + c.limitConf + "}");
      ASSERT_NE(OnlineControl::Params(), nullptr);
      EXPECT_EQ(cap.Count(engine::LogLevel::Warn, std::string("getOnlineParams: the member ") + c.member +
                                                      " has the wrong type; it takes its default"),
                1);
      FirstStartDaysAgo(day);
      // One below the limit is still open and the next unit closes it: on day 0, 53 and then 54.
      // This pins the limit to its exact value.
      oc().CollectPP(limit - 1);
      EXPECT_TRUE(oc().IsPPCanCollect());
      oc().CollectPP(1);
      EXPECT_FALSE(oc().IsPPCanCollect());
      // The withdrawal amount has its own fallback, used both where it is absent and where it is
      // the text "lots".
      EXPECT_EQ(oc().GetPPMaxLimit(), 20000);
    }
  }
}

}  // namespace
