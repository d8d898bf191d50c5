// The in-process simulator: every answer it makes up, the simulated cash total, its delivery
// (order, frames, real-time delay) and what it refuses.
#include <gtest/gtest.h>

#include <set>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/LocalSave.h"
#include "sdk/ExtendBaseShopItem.h"
#include "sdk/SimuAnswers.h"
#include "sdk/SimuCalendar.h"
#include "sdk/SimuShop.h"

namespace {

using namespace Vuxa;
using engine::LogLevel;

// Sends requests through the SDK component to the simulator and checks the answers, the queue they
// wait in and the values saved along the way. Many tests make a call, run Settle until the queue
// and the pending calls are empty, and then read what the callback stored. Others ask SimuAnswers
// or SimuCalendar directly to see the raw answer. Results depend on shared state: the engine's
// random generator, the clock, the local save and the user and task factories, so a test has to
// set these up before the request that uses them.
class SimulatorTest : public sdktest::SimulatorFixture {};

// Draws made before an answer to steer the engine's generator: reseeds until `pred` holds.
template <class Pred>
void SeedUntil(Pred pred) {
  // The predicate draws numbers itself, so the generator is seeded again after a match and the
  // next draws repeat those the predicate accepted. FAIL contains a return without a value, so
  // this function has to stay void.
  for (uint64_t seed = 1; seed < 10000; ++seed) {
    engine::Random::Seed(seed);
    if (pred()) {
      engine::Random::Seed(seed);
      return;
    }
  }
  FAIL() << "no seed found";
}

TEST_F(SimulatorTest, StartIsAnsweredWithCodeZero) {
  sdk->initExternal = true;
  std::string got;
  sdk->initExtern([&](const std::string& d) { got = d; });
  // The answer must not arrive inside the call itself, so the text is still empty here and is
  // filled in by a later frame.
  EXPECT_EQ(got, "");
  Settle();
  EXPECT_EQ(got, R"({"code":0})");
  EXPECT_TRUE(sdk->showPPEntrance());
}

TEST_F(SimulatorTest, AnswersComeInALaterFrameAndInCallOrder) {
  std::vector<std::string> order;
  sdk->getCheckInList([&](std::shared_ptr<CheckInInfo>) { order.push_back("checkin"); });
  sdk->getAdsStatus("x", [&](int) { order.push_back("ads"); });
  sdk->getShopData([&](std::optional<std::vector<BaseShopGroup>>) { order.push_back("shop"); });
  EXPECT_TRUE(order.empty());
  ASSERT_EQ(SDKSimulator::simuList().size(), 3u);
  // With a delay of 0 one frame delivers the whole queue. The callbacks note their names as they
  // run, which makes the order of delivery visible.
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"checkin", "ads", "shop"}));
  EXPECT_TRUE(SDKSimulator::simuList().empty());
}

TEST_F(SimulatorTest, DelayIsRealTimeAndSurvivesAPausedCity) {
  SDKSimulator::SetDelay(0.3);
  bool answered = false;
  sdk->showAds("AD_1", [&](std::shared_ptr<ShowAdReturn> r) {
    answered = true;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 0);
  });
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  // The delay starts counting when a frame takes the call up, not when it is made. Two more steps
  // make 0.2 s, below the 0.3 s delay, and the last two make 0.4 s. The time scale is 0
  // throughout, so a wait on game time would never end.
  Step(1, 0.1);  // taken up
  Step(2, 0.1);
  EXPECT_FALSE(answered);
  Step(2, 0.1);
  EXPECT_TRUE(answered);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(SimulatorTest, UserRecordComesFromTheFactory) {
  std::shared_ptr<UserInfo> got;
  sdk->getUserInfo<UserInfo>([&](std::shared_ptr<UserInfo> u) { got = u; });
  Settle();
  // This relies on no user factory being set when the test starts. The callback then receives an
  // empty record, not a null pointer.
  ASSERT_TRUE(got);  // no factory: an empty record
  EXPECT_EQ(got->userId, 0);

  SDKSimulator::SetUserFunc([] {
    auto u = std::make_shared<UserInfo>();
    u->userId = 42;
    u->onlineDayNum = 3;
    u->cashCoin = Vuxa::LocalSave::GetInt(SDKSimulator::kSaveKey, 0);
    return u;
  });
  // Saved after the factory was installed, so a cash value of 70 shows that the factory runs for
  // the request and not at the time it is set.
  Vuxa::LocalSave::SetInt(SDKSimulator::kSaveKey, 70);
  sdk->getUserInfo<UserInfo>([&](std::shared_ptr<UserInfo> u) { got = u; });
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->userId, 42);
  EXPECT_EQ(got->onlineDayNum, 3);
  EXPECT_EQ(got->cashCoin, 70);
}

TEST_F(SimulatorTest, ShopAnswerIsTheSimulatedShopWithItsStock) {
  // The stock lives in the simulated shop and not in the fixture, so it is reset before the counts
  // below are taken.
  Vuxa::SimuShop::ResetStock();
  auto ask = [&] {
    // The callback writes to this local, so the answer has to be settled before the function
    // returns. An empty optional means that no shop came back.
    std::optional<std::vector<BaseShopGroup>> shop;
    sdk->getShopData([&](std::optional<std::vector<BaseShopGroup>> g) { shop = std::move(g); });
    Settle();
    return shop;
  };
  auto shop = ask();
  ASSERT_TRUE(shop);
  // Comparing the written JSON covers all the fields that are written, without listing them here.
  EXPECT_EQ(WriteValue(*shop), WriteValue(Vuxa::SimuShop::Groups()));
  // Each card costs cash through one consume entry.
  for (const auto& g : *shop)
    for (const auto& i : g.taskList) {
      ASSERT_EQ(i.consumes.size(), 1u) << i.taskId;
      EXPECT_EQ(i.consumes[0].key, "cashCoin") << i.taskId;
      EXPECT_GT(i.consumes[0].value, 0) << i.taskId;
    }
  // An exchange booked in the simulated shop shows in the next answer.
  const std::string id = "vuxa-simu-googleShop-1";
  const int before = Vuxa::SimuShop::Stock(id);
  ASSERT_TRUE(Vuxa::SimuShop::TakeStock(id));
  shop = ask();
  ASSERT_TRUE(shop);
  // Starts at -1 so that a card absent from the answer does not pass for one with stock left. With
  // 5 before the exchange, the next answer must show 4.
  int after = -1;
  for (const auto& g : *shop)
    for (const auto& i : g.taskList)
      if (i.taskId == id) after = i.restExchangeTimes;
  EXPECT_EQ(after, before - 1);
}

TEST_F(SimulatorTest, ShopRequestNameAnswersTheShopNotTasks) {
  // A task factory is installed on purpose: the shop request must still be answered with shop
  // groups and not with records from this factory.
  SDKSimulator::SetTaskFunc([] { return std::make_shared<TaskItem>("t", 1, 0, 1, 1, 1, 1, 1); });
  std::optional<std::vector<BaseShopGroup>> shop;
  sdk->getShopData([&](std::optional<std::vector<BaseShopGroup>> g) { shop = std::move(g); });
  Settle();
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->front().taskType, "newUser");
}

TEST_F(SimulatorTest, TypedTaskRequestIsFilledFromTheTaskFactory) {
  // The list starts with one entry, so finding it empty afterwards proves that the callback ran
  // and replaced it.
  std::vector<std::shared_ptr<TaskItem>> tasks{std::make_shared<TaskItem>()};
  sdk->getTaskList<TaskItem>([&](std::vector<std::shared_ptr<TaskItem>> l) { tasks = std::move(l); });
  Settle();
  EXPECT_TRUE(tasks.empty());  // no factory yet

  int made = 0;
  SDKSimulator::SetTaskFunc([&made] {
    ++made;
    return std::make_shared<TaskItem>("task-" + std::to_string(made), made, 0, 100 * made, 1, 2, 3, 4);
  });
  sdk->getTaskList<TaskItem>([&](std::vector<std::shared_ptr<TaskItem>> l) { tasks = std::move(l); });
  Settle();
  // The factory gives the records; the simulator's fixed tasks their ids, order and requirements.
  ASSERT_EQ(tasks.size(), 3u);
  // One record is made for each fixed task. The third is built from 3, 0, 300, 1, 2, 3 and 4, yet
  // reads a reward of 200 and a level of 20, so the simulator writes its own values over the
  // factory's.
  EXPECT_EQ(made, 3);
  EXPECT_EQ(tasks[0]->taskId, "vuxa-simu-pp-1");
  EXPECT_EQ(tasks[2]->taskSort, 3);
  EXPECT_EQ(tasks[2]->rewardAmount, 200);
  EXPECT_EQ(tasks[2]->gameLevel, 20);
  EXPECT_EQ(tasks[0]->exchangeStatus, 0);
}

TEST_F(SimulatorTest, OnlineParametersAreTheDefaultDocument) {
  std::string data = SimuAnswers::OnlineParams();
  auto doc = ParseJson(data);
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["code"], 0);
  const Json& d = (*doc)["data"];
  // The ordered form is used to compare the keys as a list, so a changed order fails just as a
  // changed name does. The values are read from the parsed text above.
  OrderedJson ordered = SimuAnswers::OnlineParamsDocumentJson()["data"];
  std::vector<std::string> keys;
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"decorateLevelUpIntervalNum", "facilitiesLevelUpIntervalNum",
                                            "stationLevelUpIntervalNum", "trainLevelUpIntervalNum", "checkInReward",
                                            "flyExciWeight", "balloonShow", "ppLimitConf", "ppReturnRule", "doubleCoin",
                                            "doubleCoin2", "ppTool", "randomTool", "revolvingMsg"}));
  EXPECT_EQ(d["checkInReward"].size(), 8u);
  EXPECT_EQ(d["checkInReward"]["day_7"], 10);
  EXPECT_EQ(d["ppLimitConf"]["dayLimits"], Json::parse("[54,109,162]"));
  EXPECT_EQ(d["ppLimitConf"]["withdrawAmount"], 20000);
  EXPECT_EQ(d["ppReturnRule"][1]["returnMax"], 1.2);
  EXPECT_EQ(d["doubleCoin2"]["countDown"], 180);
  EXPECT_EQ(d["randomTool"]["duration"], 20);
  ASSERT_EQ(d["revolvingMsg"].size(), 20u);
  // Calling rfind with position 0 and comparing the result with 0 tests for a prefix. The size is
  // asserted first because a message is picked by index.
  EXPECT_EQ(d["revolvingMsg"][8].get<std::string>().rfind("20/6/12 <color=red>", 0), 0u);
  EXPECT_NE(d["revolvingMsg"][8].get<std::string>().find("</color> redeemed <color=red>Google $25</color>!"),
            std::string::npos);
}

TEST_F(SimulatorTest, TriggerAnswersCarryTheEventAndValidChoices) {
  std::set<int> codes;
  std::set<std::string> kinds, types, rewards;
  // The choices are random, so 200 answers are collected into sets. Comparing whole sets
  // afterwards checks both that no other value turns up and that each listed one is really drawn.
  for (int i = 0; i < 200; ++i) {
    auto doc = ParseJson(SimuAnswers::Trigger("levelUp"));
    ASSERT_TRUE(doc);
    TriggerReturn r;
    ASSERT_TRUE(ReadValue(*doc, r));
    codes.insert(r.code);
    ASSERT_TRUE(r.data);
    EXPECT_EQ(r.data->eventName, "levelUp");
    EXPECT_EQ(r.data->id.rfind("AD_", 0), 0u);
    EXPECT_GE(r.data->price, 100);
    EXPECT_LT(r.data->price, 1000);
    // Reward offers name what they pay; ordinary advertisements pay nothing of their own.
    if (r.data->type == "excitationAds")
      rewards.insert(r.data->rewardName);
    else
      EXPECT_EQ(r.data->rewardName, "");
    kinds.insert(r.data->kind);
    types.insert(r.data->type);
  }
  EXPECT_EQ(codes, (std::set<int>{0, 201, 202, 203, -1}));
  EXPECT_EQ(kinds, (std::set<std::string>{"empty", "interstitial", "rewardVideo"}));
  EXPECT_EQ(types, (std::set<std::string>{"normalAds", "excitationAds"}));
  EXPECT_EQ(rewards, (std::set<std::string>{"cashCoin", "ppCoin"}));
}

TEST_F(SimulatorTest, SmallAnswersDrawFromTheirSets) {
  std::set<int> ads;
  std::set<std::string> shows;
  for (int i = 0; i < 200; ++i) {
    ads.insert(ParseJson(SimuAnswers::AdsStatus())->at("code").get<int>());
    auto show = *ParseJson(SimuAnswers::ShowAds());
    EXPECT_EQ(show["code"], 0);
    EXPECT_EQ(show["data"]["eventName"], "");
    // A shown advertisement names its type "normal" or "excitation", without the "Ads" ending used
    // in the trigger answers, and it carries no event name.
    shows.insert(show["data"]["type"].get<std::string>());
  }
  EXPECT_EQ(ads, (std::set<int>{0, 1}));
  EXPECT_EQ(shows, (std::set<std::string>{"normal", "excitation"}));
}

TEST_F(SimulatorTest, AnItemNeverExchangedHasAnEmptyHistory) {
  std::optional<std::vector<ExchangeItem>> list;
  sdk->exchangeList("t", [&](std::optional<std::vector<ExchangeItem>> l) { list = std::move(l); });
  Settle();
  // The optional tells an empty history from a refused or unanswered request: it must hold a list,
  // and that list must have no entries.
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
}

TEST_F(SimulatorTest, TwoPropertyIncreasesAndACheckInAddUp) {
  // Both draws above 10: the increases succeed.
  SeedUntil([] {
    // One draw stands for each of the two increases that follow. Nothing else may draw between the
    // seeding and the increases, or they would get other numbers than the ones tested here.
    int a = engine::Random::Range(1, 100);
    int b = engine::Random::Range(1, 100);
    return a > 10 && b > 10;
  });
  std::vector<int> totals;
  // A refused increase arrives as a null record and is noted as -99, so it would show up in the
  // totals instead of being skipped.
  auto keep = [&](std::shared_ptr<PropertyData> d) { totals.push_back(d ? d->totalValue : -99); };
  sdk->increaseProperty("Bank", "cashCoin", 50, keep);
  sdk->increaseProperty("Bank", "cashCoin", 50, keep);
  Settle();
  EXPECT_EQ(totals, (std::vector<int>{50, 100}));
  EXPECT_EQ(Vuxa::LocalSave::GetInt(SDKSimulator::kSaveKey, 0), 100);
  std::shared_ptr<CheckInResult> result;
  // The check-in pays into the same saved total as the increases: 50 + 50 + 20 gives 120.
  sdk->checkIn("vuxa-simu-checkin-1", [&](std::shared_ptr<CheckInResult> r) { result = r; });
  Settle();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->total, 120);  // the first day pays 20
  EXPECT_EQ(result->rewardName, "cashCoin");
  EXPECT_EQ(result->rewardAmount, 20);
  EXPECT_EQ(Vuxa::LocalSave::GetInt(SDKSimulator::kSaveKey, 0), 120);
}

TEST_F(SimulatorTest, ALowDrawFailsTheIncreaseAndSavesNothing) {
  // A draw of 10 or less refuses the increase, the other side of the limit used in the test above.
  SeedUntil([] { return engine::Random::Range(1, 100) <= 10; });
  bool answered = false;
  sdk->increaseProperty("Bank", "cashCoin", 50, [&](std::shared_ptr<PropertyData> d) {
    answered = true;
    EXPECT_FALSE(d);
  });
  Settle();
  // The flag is needed because a null record alone cannot be told from a callback that did not
  // run. The key must not even be created, so a saved 0 would fail the next check.
  EXPECT_TRUE(answered);
  EXPECT_FALSE(Vuxa::LocalSave::HasKey(SDKSimulator::kSaveKey));
}

TEST_F(SimulatorTest, CheckInCalendarHasEightCashDays) {
  std::shared_ptr<CheckInInfo> info;
  sdk->getCheckInList([&](std::shared_ptr<CheckInInfo> i) { info = i; });
  Settle();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->checkInDays, 0);  // nothing saved yet
  EXPECT_FALSE(info->todayHasCheckIn);
  ASSERT_EQ(info->checkInList.size(), 8u);
  std::set<std::string> ids;
  for (int i = 0; i < 8; ++i) {
    const CheckInItem& item = info->checkInList[static_cast<size_t>(i)];
    EXPECT_EQ(item.sort, i + 1);
    EXPECT_EQ(item.rewardName, "cashCoin");
    EXPECT_GT(item.rewardAmount, 0);
    ids.insert(item.id);
  }
  // A set drops duplicates, so eight entries in it mean eight different ids.
  EXPECT_EQ(ids.size(), 8u);
  // The seventh day pays more than any other; the bonus after it less than any day of the week.
  const auto amount = [&](size_t i) { return info->checkInList[i].rewardAmount; };
  // Index 6 is the seventh day and index 7 the bonus. The bonus is not compared with the seventh
  // day directly, but it is below the first six days and they are below the seventh.
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_GT(amount(6), amount(i));
    EXPECT_LT(amount(7), amount(i));
  }
}

// One check-in attempt against the saved calendar and what the simulator answers.
struct CheckInStep {
  const char* what;
  int64_t advanceMs;  // the clock moves on by this much first
  const char* id;
  int code;           // 0: paid
  int amount, total;  // when paid
  // The calendar as a separate request reports it after the attempt; a refused attempt must leave
  // both values as they were.
  int daysAfter;
  bool todayAfter;
};

TEST_F(SimulatorTest, CheckInFollowsTheUtcCalendarOfTheSavedDays) {
  constexpr int64_t kHour = 60LL * 60 * 1000;
  // 2026-12-23 23:00 UTC, an hour before midnight.
  engine::Clock::SetFixedMs(zrtest::kTestNowMs + 11 * kHour);
  // The steps build on each other, as clock and saved days carry over. From 23:00, 59 minutes lead
  // to 23:59, still the same day; 2 more reach 00:01 and day two pays 25, for a total of 45. The
  // 48 hours then skip a whole day, yet day three is due and pays 30, for 75.
  const CheckInStep steps[] = {
      {"a later day's entry is not today's", 0, "vuxa-simu-checkin-2", -2, 0, 0, 0, false},
      {"an unknown id", 0, "no-such-day", -2, 0, 0, 0, false},
      {"the first day", 0, "vuxa-simu-checkin-1", 0, 20, 20, 1, true},
      {"again on the same day", 59 * 60 * 1000, "vuxa-simu-checkin-2", -1, 0, 0, 1, true},
      {"just after UTC midnight", 2 * 60 * 1000, "vuxa-simu-checkin-2", 0, 25, 45, 2, true},
      {"a missed day keeps the count", 48 * kHour, "vuxa-simu-checkin-3", 0, 30, 75, 3, true},
  };
  for (const CheckInStep& st : steps) {
    SCOPED_TRACE(st.what);
    // The clock must move before the request, since the date decides whether the attempt is paid.
    engine::Clock::AdvanceMs(st.advanceMs);
    bool answered = false;
    std::shared_ptr<CheckInResult> result;
    sdk->checkIn(st.id, [&](std::shared_ptr<CheckInResult> r) {
      answered = true;
      result = r;
    });
    Settle();
    ASSERT_TRUE(answered);
    if (st.code == 0) {
      ASSERT_TRUE(result);
      EXPECT_EQ(result->rewardAmount, st.amount);
      EXPECT_EQ(result->total, st.total);
    } else {
      // A refusal reaches the callback as a null result whatever its code, so an unknown id and a
      // second attempt on the same day look alike here.
      EXPECT_FALSE(result);
    }
    std::shared_ptr<CheckInInfo> info;
    sdk->getCheckInList([&](std::shared_ptr<CheckInInfo> i) { info = i; });
    Settle();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->checkInDays, st.daysAfter);
    EXPECT_EQ(info->todayHasCheckIn, st.todayAfter);
  }
}

TEST_F(SimulatorTest, AfterTheSeventhDayEveryDayPaysTheBonus) {
  // With 6 days saved the seventh is due; from 7 on it is the bonus, however high the count. The
  // count itself keeps growing, so 12 becomes 13.
  const struct {
    int savedDays;
    const char* due;
  } cases[] = {{6, "vuxa-simu-checkin-7"}, {7, "vuxa-simu-checkin-bonus"}, {12, "vuxa-simu-checkin-bonus"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedDays);
    Vuxa::LocalSave::SetInt(SimuCalendar::kDaysKey, c.savedDays);
    // Each paid case marks its day as checked in. Without moving on a full day, the next case
    // would be refused as already done.
    engine::Clock::AdvanceMs(24LL * 60 * 60 * 1000);
    std::string answer = SimuAnswers::CheckIn(c.due);
    auto doc = ParseJson(answer);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["code"], 0) << answer;
    EXPECT_EQ(Vuxa::LocalSave::GetInt(SimuCalendar::kDaysKey, 0), c.savedDays + 1);
  }
}

TEST_F(SimulatorTest, SavedCalendarValuesOutOfRangeAreReadSafely) {
  // The capture has to start before the first read, because the warning about -4 is logged while
  // reading.
  engine::LogCapture cap;
  Vuxa::LocalSave::SetInt(SimuCalendar::kDaysKey, -4);
  EXPECT_EQ(SimuCalendar::CheckInDays(), 0);
  // A last check-in after today (the clock was set back) counts as today: nothing is paid twice.
  Vuxa::LocalSave::SetInt(SimuCalendar::kLastDayKey, static_cast<int>(SimuCalendar::Today() + 3));
  EXPECT_TRUE(SimuCalendar::TodayHasCheckIn());
  // With the count read as 0 this is the entry that is due, so the refusal can only come from the
  // last check-in date. No cash key may appear in the save.
  auto doc = ParseJson(SimuAnswers::CheckIn("vuxa-simu-checkin-1"));
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["code"], SimuCalendar::kAlreadyCheckedIn);
  EXPECT_FALSE(Vuxa::LocalSave::HasKey(SDKSimulator::kSaveKey));
  EXPECT_TRUE(cap.Contains("saved value Simu_checkInDays = -4 is out of range 0..." +
                           std::to_string(SimuCalendar::kMaxDays) + "; using 0"));
}

TEST_F(SimulatorTest, CaptchaIsAnsweredSoTheConfirmationCanRun) {
  std::shared_ptr<CaptchaReturn> got;
  sdk->sendCaptcha("alice@example.com", [&](std::shared_ptr<CaptchaReturn> c) { got = c; });
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->code, 0);
}

TEST_F(SimulatorTest, IgnoredCallsAreAnsweredEmptyAndAnalyticsNotAtAll) {
  engine::LogCapture cap;
  sdk->openTermsPage();
  sdk->showBannerAds();
  sdk->dismissBannerAds();
  sdk->analysisCustomLog("openCashWin");
  // Four calls leave three entries: the page and the two banner calls are queued with an empty
  // answer, while the analytics call queues nothing.
  EXPECT_EQ(SDKSimulator::simuList().size(), 3u);
  Settle();
  EXPECT_EQ(SDK_API_Caller::PendingCount(), 0u);
  // The exact text includes the id call1, so the first call of this test must be numbered 1.
  EXPECT_EQ(cap.Count(LogLevel::Info, R"(onMessage 回调，resultdata: {"id":"call1","data":""})"), 1);
  EXPECT_FALSE(cap.Contains("there is no corresponding callback"));
}

TEST_F(SimulatorTest, UnsupportedCommandIsLoggedAndDropped) {
  engine::LogCapture cap;
  // The callback fails the test if it runs at all. Settle then gives a wrongly queued answer the
  // frames it would need to arrive.
  SDK_API_Caller::asyncCall("teleport", [](const std::string&) { ADD_FAILURE() << "answered"; });
  EXPECT_EQ(cap.Count(LogLevel::Error, "unsupported command: teleport"), 1);
  EXPECT_TRUE(SDKSimulator::simuList().empty());
  Settle();
}

TEST_F(SimulatorTest, UnreadableParametersReadAsNone) {
  engine::LogCapture cap;
  // Sent straight to the simulator because the component's own methods would write valid JSON.
  // Parameters that cannot be read do not drop the call; it is still queued for an answer.
  SDKSimulator::sendMessage("callX", "trigger", "{not json");
  EXPECT_EQ(cap.Count(LogLevel::Warn, "SDK simulator cannot read the parameters of trigger, reading none"), 1);
  EXPECT_EQ(SDKSimulator::simuList().size(), 1u);
}

TEST_F(SimulatorTest, WithoutItsComponentCallsAreQueuedWithAWarning) {
  // Destroying the host also ends the SDK component on it, so from here on only static functions
  // are used and not the sdk pointer. The queue is static too and still takes the call.
  engine::GameObject::DestroyImmediate(host);
  EXPECT_EQ(SDKSimulator::self(), nullptr);
  engine::LogCapture cap;
  SDKSimulator::sendMessage("call7", "init", "");
  EXPECT_EQ(cap.Count(LogLevel::Warn, "SDK simulator is not setup, message callback will not work"), 1);
  EXPECT_EQ(SDKSimulator::simuList().size(), 1u);
  EXPECT_EQ(SDKSimulator::simuList()[0].callId, "call7");
}

TEST_F(SimulatorTest, SimulateWithoutAFunctionAnswersEmpty) {
  std::string got = "unset";
  std::string id = SDK_API_Caller::asyncCall("custom", [&](const std::string& d) { got = d; });
  // "custom" is unsupported, so nothing was queued; deliver by hand.
  engine::Engine::Get().scheduler().Start(nullptr, SDKSimulator::Simulate(0, id, nullptr));
  EXPECT_EQ(got, "");
}

TEST_F(SimulatorTest, DelaySettingIsReadFromTheTemplate) {
  SDKSimulator s;
  // The setting is read into a static value, so loading a separate instance changes the delay for
  // the whole simulator. Negative delays are raised to 0.
  s.Deserialize(nlohmann::json::parse(R"({"delay":1.5})"));
  EXPECT_DOUBLE_EQ(SDKSimulator::Delay(), 1.5);
  SDKSimulator::SetDelay(-3);
  EXPECT_DOUBLE_EQ(SDKSimulator::Delay(), 0);
}

}  // namespace
