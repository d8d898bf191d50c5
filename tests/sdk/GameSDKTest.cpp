// The SDK facade: its caches and refreshes, the trigger flow answer by answer, and the web
// substitution of every other interstitial.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "economy/OnlineParams.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "sdk/GameSDK.h"
#include "sdk/PlayerSource.h"
#include "sdk/SDKSimulator.h"
#include "sdk/SDK_API_Caller.h"
#include "sdk/SdkFixture.h"
#include "sdk/WebAd.h"
#include "engine/Http.h"
#include "engine/HttpServer.h"
#include "engine/Template.h"

namespace {

using Vuxa::CallStatus;
using Vuxa::GameSDK;
using Vuxa::ShowAdCbData;

// Nothing completes by itself here: each call the facade makes is appended to `sent`, and a test
// replies to it with AnswerLast or Answer. What the trigger callbacks receive is kept twice, as
// text in `calls` for comparing order and as the shared objects in `records` for reading fields.
class GameSDKTest : public sdktest::SdkChannelTest {
 protected:
  // Registers the three record types. Tests that refresh the account, tasks or online parameters
  // call this first, because a refresh that needs a type and finds none registered gives up
  // without sending.
  void Init() { GameSDK::init<Vuxa::UserInfo, Vuxa::TaskItem, OnlineParams>(); }
  // Answers the start with code 0, which switches the cash-out program on.
  void StartSdk() {
    sdk->init();
    AnswerLast(R"({"code":0})");
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(sdk->showPPEntrance());
  }
  // Answers the call that was sent `back` calls ago (0: the last).
  void Answer(size_t back, const std::string& data) {
    // Counts from the end of `sent`: after five calls, back 4 is sent[0] and back 0 is sent[4].
    // `back` must be smaller than sent.size(), since the subtraction is unsigned, and a call sent
    // between two answers shifts the numbering by one.
    sdk->onMessage(sdktest::Envelope(sent[sent.size() - 1 - back].id, data));
  }

  // What the callbacks of one trigger received, in order.
  std::vector<std::string> calls;
  // Holds the very objects the callbacks were given, so a later change to a record can be seen
  // here too.
  std::vector<std::shared_ptr<ShowAdCbData>> records;
  Vuxa::TriggerAndShowAdCallback AdCb() {
    return [this](std::shared_ptr<ShowAdCbData> r) { Note("ad", r); };
  }
  Vuxa::TriggerAndShowExciCallback ExciCb() {
    return [this](std::shared_ptr<ShowAdCbData> r) { Note("exci", r); };
  }
  // Turns one callback into text such as "ad:202 TRIGGER" or "exci:none". The record is stored
  // before the null check, so `records` and `calls` keep the same length and index i means the
  // same callback in both.
  void Note(const std::string& who, const std::shared_ptr<ShowAdCbData>& r) {
    records.push_back(r);
    if (!r) {
      calls.push_back(who + ":none");
      return;
    }
    // Only SHOWAD is told apart; a record with another status reads as TRIGGER.
    calls.push_back(who + ":" + std::to_string(r->code) + (r->status == CallStatus::SHOWAD ? " SHOWAD" : " TRIGGER"));
  }
  // Searches everything sent since the test began, so a result of 0 means that the api was never
  // called, not merely that it was not called last.
  size_t CountApi(const std::string& api) const {
    size_t n = 0;
    for (const auto& c : sent) n += c.api == api;
    return n;
  }
};

// ---- init ----

TEST_F(GameSDKTest, InitRegistersTheRecordTypesAndHandsTheFactoriesToTheSimulator) {
  EXPECT_FALSE(GameSDK::initSucc());
  GameSDK::init<Vuxa::UserInfo, Vuxa::TaskItem, OnlineParams>(
      [] {
        auto u = std::make_shared<Vuxa::UserInfo>();
        // The value 77 marks this factory's product. Finding it again through the simulator proves
        // that the given factory was handed over and not replaced by the default one.
        u->userId = 77;
        return u;
      },
      {});
  EXPECT_TRUE(GameSDK::initSucc());
  EXPECT_EQ(GameSDK::userType(), std::type_index(typeid(Vuxa::UserInfo)));
  EXPECT_EQ(GameSDK::taskItemType(), std::type_index(typeid(Vuxa::TaskItem)));
  EXPECT_EQ(GameSDK::onlineParamsType(), std::type_index(typeid(OnlineParams)));
  ASSERT_TRUE(Vuxa::SDKSimulator::simuUserFunc());
  EXPECT_EQ(Vuxa::SDKSimulator::simuUserFunc()()->userId, 77);
  // No task factory given: the default makes an empty record of the registered task type.
  ASSERT_TRUE(Vuxa::SDKSimulator::simuTaskFunc());
  auto task = Vuxa::SDKSimulator::simuTaskFunc()();
  ASSERT_NE(task, nullptr);
  // The cast checks the run-time type of the record, which a mere null check would not.
  EXPECT_NE(dynamic_cast<Vuxa::TaskItem*>(task.get()), nullptr);
  EXPECT_TRUE(task->taskId.empty());
  // init sends nothing: the bridge starts the plug-in itself.
  EXPECT_TRUE(sent.empty());
}

// Init is left out on purpose. The callback must still run, at once and with null, so that a
// caller waiting for the refresh is not left hanging.
TEST_F(GameSDKTest, RefreshesThatNeedARegisteredTypeFailBeforeInit) {
  engine::LogCapture cap;
  bool called = false;
  GameSDK::UpdateUserInfo([&](std::shared_ptr<Vuxa::UserInfo> u) {
    called = true;
    EXPECT_EQ(u, nullptr);
  });
  // Without this flag the null check inside the callback would pass unnoticed if the callback
  // never ran.
  EXPECT_TRUE(called);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "GameSDK.init has not run: the account record cannot be refreshed"), 1);
}

// ---- Refreshes ----

TEST_F(GameSDKTest, UpdateSDKDataAsksForEverythingInOrderAndCallsBackOnceAfterTheLastAnswer) {
  Init();
  int done = 0;
  GameSDK::UpdateSDKData([&] { ++done; });
  // All five calls are out before the first answer arrives, so the refreshes run side by side and
  // the answers may come in whatever order. From here `back` 4 to 0 stand for the account, the
  // shop, the check-in list, the online parameters and the typed task list.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0].api, "getUserInfo");
  EXPECT_EQ(sent[1].api, "getTaskList");  // the shop
  // Both list requests use the same api, so only the parameters tell the shop from the task list.
  EXPECT_EQ(sent[1].params, "{}");
  EXPECT_EQ(sent[2].api, "getCheckInList");
  EXPECT_EQ(sent[3].api, "getOnlineParams");
  EXPECT_EQ(sent[4].api, "getTaskList");  // the typed task list
  EXPECT_EQ(sent[4].params, R"({"list":"task"})");

  // Two of the five fail; the answers come in another order than the calls.
  Answer(4, R"({"code":1})");  // account record
  // The entries arrive as c, a, b with sort values 3, 1, 2. The cached list must come out as a, b,
  // c, which shows that the facade orders it by `sort`.
  Answer(2, R"({"code":0,"data":{"checkInList":[{"id":"c","sort":3},{"id":"a","sort":1},{"id":"b","sort":2}],
                "todayHasCheckIn":false,"checkInDays":2}})");
  // An empty answer is a second kind of failure beside code 1. It must count as an answer, or the
  // common callback would wait for ever.
  Answer(3, "");  // shop
  Answer(0, R"({"code":0,"data":[{"taskId":"t1","rewardAmount":500,"gameLevel":3},{"taskId":"t2"}]})");
  // Four of five have answered, two of them with failures, and the callback still waits for the
  // online parameters.
  EXPECT_EQ(done, 0);
  Answer(1, R"({"code":0,"data":{"doubleCoin":{"intervalTime":60,"countDown":60}}})");
  EXPECT_EQ(done, 1);

  // Both kinds of failure leave null instead of an empty record, so readers of these caches have
  // to check for it.
  EXPECT_EQ(GameSDK::user(), nullptr);
  EXPECT_EQ(GameSDK::shopData(), nullptr);
  ASSERT_NE(GameSDK::checkInInfo(), nullptr);
  const auto& list = GameSDK::checkInInfo()->checkInList;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, "a");
  EXPECT_EQ(list[1].id, "b");
  EXPECT_EQ(list[2].id, "c");
  auto params = GameSDK::onlineParams<OnlineParams>();
  ASSERT_NE(params, nullptr);
  ASSERT_TRUE(params->doubleCoin.has_value());
  EXPECT_EQ(params->doubleCoin->countDown, 60);
  // The second entry has nothing but an id and is still kept, so missing fields do not reject a
  // task.
  ASSERT_EQ(GameSDK::taskList().size(), 2u);
  auto* first = dynamic_cast<Vuxa::TaskItem*>(GameSDK::taskList()[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->taskId, "t1");
  EXPECT_EQ(first->gameLevel, 3);
  // Failed calls give up their pending entry as well as successful ones.
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 0u);
}

TEST_F(GameSDKTest, AFailedRefreshDropsThePreviousValueAndStillCallsBack) {
  Init();
  // The callback is optional. This first refresh fills the cache, so that the later failure has
  // something to drop.
  GameSDK::UpdateUserInfo();
  AnswerLast(R"({"code":0,"data":{"userId":5,"cashCoin":120}})");
  ASSERT_NE(GameSDK::user(), nullptr);
  EXPECT_EQ(GameSDK::user()->cashCoin, 120);
  // The record rules read the facade's cache.
  EXPECT_EQ(Vuxa::PlayerSource::CurrentUser(), GameSDK::user());

  int called = 0;
  GameSDK::UpdateUserInfo([&](std::shared_ptr<Vuxa::UserInfo> u) {
    ++called;
    EXPECT_EQ(u, nullptr);
  });
  AnswerLast(R"({"code":1})");
  // A counter instead of a flag, because calling back twice would be wrong too.
  EXPECT_EQ(called, 1);
  // The old balance of 120 is not kept as a fallback: after a failed refresh there is no account
  // record until a later one succeeds.
  EXPECT_EQ(GameSDK::user(), nullptr);
}

TEST_F(GameSDKTest, ACheckInAnswerWithCodeOneLeavesNoCalendarAndStillCallsBack) {
  Init();
  GameSDK::UpdateCheckInInfo();
  AnswerLast(R"({"code":0,"data":{"checkInList":[{"id":"x","sort":1}]}})");
  // A calendar must be there first, otherwise the null at the end would prove nothing.
  ASSERT_NE(GameSDK::checkInInfo(), nullptr);
  bool called = false;
  GameSDK::UpdateCheckInInfo([&] { called = true; });
  AnswerLast(R"({"code":1})");
  EXPECT_TRUE(called);
  EXPECT_EQ(GameSDK::checkInInfo(), nullptr);
}

TEST_F(GameSDKTest, OnlineParametersAreGivenOnlyAsTheRegisteredType) {
  Init();
  std::shared_ptr<OnlineParams> received;
  GameSDK::GetOnlineParams<OnlineParams>([&](std::shared_ptr<OnlineParams> p) { received = p; });
  AnswerLast(R"({"code":0,"data":{"balloonShow":{"duration":10}}})");
  ASSERT_NE(received, nullptr);
  // Compares pointers: the callback gets the cached object itself, not a copy with the same
  // content.
  EXPECT_EQ(received, GameSDK::onlineParams<OnlineParams>());
  // Asking for a type other than the registered one gives null although a record is cached. The
  // untyped call on the next line still finds it.
  EXPECT_EQ(GameSDK::onlineParams<Vuxa::CheckInInfo>(), nullptr);
  EXPECT_NE(GameSDK::onlineParams(), nullptr);
}

TEST_F(GameSDKTest, CanRedeemIsTheTasksOwnRule) {
  Init();
  Vuxa::TaskItem task;
  task.exchangeStatus = 1;  // an exchange is under way
  EXPECT_FALSE(GameSDK::CanRedeem(task));
  GameSDK::UpdateUserInfo();
  AnswerLast(R"({"code":0,"data":{"onlineDayNum":5,"usePropNum":5,"rewardAmount":500}})");
  Vuxa::PlayerSource::Instance().level = [] { return 5; };
  task.exchangeStatus = 0;
  // The task asks for exactly what the player has, level 5 against 5 and amount 500 against 500,
  // so reaching a bound is enough.
  task.gameLevel = 5;
  task.rewardAmount = 500;
  EXPECT_TRUE(GameSDK::CanRedeem(task));
}

TEST_F(GameSDKTest, TriggerPointSendsAnAnalyticsEventWithItsParameters) {
  Vuxa::ParamTable p;
  p.Set("win", "bank");
  GameSDK::TriggerPoint("openBankWin", p);
  EXPECT_EQ(Last().api, "analysisCustomLog");
  // The parameter table travels as a nested object under "param". The event without a table, sent
  // below, still carries an empty object there.
  EXPECT_EQ(Last().params, R"({"logEventName":"openBankWin","param":{"win":"bank"}})");
  GameSDK::TriggerPoint("openCashWin");
  EXPECT_EQ(Last().params, R"({"logEventName":"openCashWin","param":{}})");
  // Neither event was answered, yet nothing is pending: analytics events are sent without waiting
  // for a reply.
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 0u);
}

// ---- The trigger flow ----

struct TriggerCase {
  // Also becomes the test's name, so rows must still differ after punctuation and spaces have been
  // turned into underscores.
  const char* name;
  const char* answer;      // the trigger answer's data ("" empty)
  bool isDelay;            // TriggerReward (excitation callback only) instead of Trigger (both)
  const char* showAnswer;  // nullptr: no advertisement may be shown
  // Compared as a whole, so the order of the two callbacks is part of what each row fixes.
  std::vector<std::string> expected;
};

// Adds the table row to the ordinary fixture, so each row runs as a test of its own with fresh
// `sent` and `calls`.
class TriggerTableTest : public GameSDKTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTableTest, AnswerReachesTheCallbacksAsTheTableSays) {
  const TriggerCase& c = GetParam();
  if (c.isDelay)
    GameSDK::TriggerReward("FlyExci", "{}", ExciCb(), true);
  else
    GameSDK::Trigger("levelUp_plus", R"({"gameLevel":3})", AdCb(), ExciCb());
  // The flow goes in two stages: the trigger's answer either settles the callbacks at once or
  // leads to a showAds call, whose answer then settles them.
  ASSERT_EQ(Last().api, "trigger");
  AnswerLast(c.answer);
  if (c.showAnswer) {
    ASSERT_EQ(Last().api, "showAds") << c.name;
    // The id is the one from the trigger's answer, which shows that the advertisement asked for is
    // the one that was offered.
    EXPECT_EQ(Last().params, R"({"id":"AD_7"})");
    EXPECT_TRUE(calls.empty()) << "nobody hears of the advertisement before it has been shown";
    AnswerLast(c.showAnswer);
  } else {
    EXPECT_EQ(CountApi("showAds"), 0u) << c.name;
  }
  // One comparison covers the codes, the order, and a callback that is missing or comes twice.
  EXPECT_EQ(calls, c.expected) << c.name;
  // The clock is stopped while an advertisement is out, so each path through the flow has to end
  // with it running again, the failed show included.
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 0u);
}

// Builds the data part of an answer by joining string literals, so both arguments must be
// literals. It begins with a comma and leaves the outer object open: `{"code":201`, then this,
// then the closing brace added by the row.
#define DATA(type, kind) R"(,"data":{"id":"AD_7","type":")" type R"(","kind":")" kind R"(","price":250})"

// Only code 0 with normalAds through Trigger leads to a showAds call; the ad callback then gets
// the show answer's code, or -1 when that answer is empty. A delayed request gets the record
// without a show. Code 201 goes to the ad callback as code 0. Other failing codes with data reach
// the callback that matches the type, after the other one has heard "none". Without usable data
// both hear "none".
INSTANTIATE_TEST_SUITE_P(
    Rows, TriggerTableTest,
    ::testing::Values(TriggerCase{"no answer", "", false, nullptr, {"ad:none", "exci:none"}},
                      TriggerCase{"unreadable answer", "not json", false, nullptr, {"ad:none", "exci:none"}},
                      TriggerCase{"201 excitation",
                                  R"({"code":201)" DATA("excitationAds", "rewardVideo") "}",
                                  false,
                                  nullptr,
                                  {"ad:0 TRIGGER"}},
                      TriggerCase{"201 without data", R"({"code":201})", false, nullptr, {"ad:0 TRIGGER"}},
                      // Without an ad callback the offer's caller hears "none" rather than nothing.
                      TriggerCase{"201 to an offer request",
                                  R"({"code":201)" DATA("excitationAds", "rewardVideo") "}",
                                  true,
                                  nullptr,
                                  {"exci:none"}},
                      TriggerCase{
                          "other code without data", R"({"code":203})", false, nullptr, {"ad:none", "exci:none"}},
                      TriggerCase{"code 0 without data", R"({"code":0})", false, nullptr, {"ad:none", "exci:none"}},
                      TriggerCase{"failure, normalAds",
                                  R"({"code":202)" DATA("normalAds", "rewardVideo") "}",
                                  false,
                                  nullptr,
                                  {"exci:none", "ad:202 TRIGGER"}},
                      TriggerCase{"failure, excitationAds",
                                  R"({"code":-1)" DATA("excitationAds", "rewardVideo") "}",
                                  false,
                                  nullptr,
                                  {"ad:none", "exci:-1 TRIGGER"}},
                      TriggerCase{"failure, other type",
                                  R"({"code":203)" DATA("banner", "empty") "}",
                                  false,
                                  nullptr,
                                  {"exci:none", "ad:none"}},
                      TriggerCase{"normalAds shown",
                                  R"({"code":0)" DATA("normalAds", "rewardVideo") "}",
                                  false,
                                  R"({"code":0,"data":{"eventName":"","type":"normal"}})",
                                  {"ad:0 SHOWAD", "exci:none"}},
                      TriggerCase{"normalAds, show fails",
                                  R"({"code":0)" DATA("normalAds", "rewardVideo") "}",
                                  false,
                                  R"({"code":3})",
                                  {"ad:3 SHOWAD", "exci:none"}},
                      TriggerCase{"normalAds, empty show answer",
                                  R"({"code":0)" DATA("normalAds", "interstitial") "}",
                                  false,
                                  "",
                                  {"ad:-1 SHOWAD", "exci:none"}},
                      TriggerCase{"normalAds delayed",
                                  R"({"code":0)" DATA("normalAds", "rewardVideo") "}",
                                  true,
                                  nullptr,
                                  {"exci:0 TRIGGER"}},
                      TriggerCase{"excitationAds delayed",
                                  R"({"code":0)" DATA("excitationAds", "rewardVideo") "}",
                                  true,
                                  nullptr,
                                  {"exci:0 TRIGGER"}},
                      TriggerCase{"excitationAds",
                                  R"({"code":0)" DATA("excitationAds", "rewardVideo") "}",
                                  false,
                                  nullptr,
                                  {"exci:0 TRIGGER", "ad:none"}},
                      TriggerCase{"code 0, other type",
                                  R"({"code":0)" DATA("banner", "empty") "}",
                                  false,
                                  nullptr,
                                  {"exci:none", "ad:none"}}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) {
      // Test names may hold only letters, digits and underscores, so "normalAds, show fails"
      // becomes "normalAds__show_fails". The cast to unsigned char matters because isalnum is
      // undefined for negative values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

#undef DATA

TEST_F(GameSDKTest, TheRecordCarriesTheAnswersDataAndIsUpdatedInPlaceByTheShowAnswer) {
  GameSDK::Trigger("offlineReward", "{}", AdCb(), ExciCb());
  AnswerLast(R"({"code":0,"data":{"id":"AD_9","type":"normalAds","kind":"rewardVideo","price":420,
                 "eventName":"ignored","rewardName":"cashCoin"}})");
  ASSERT_EQ(Last().api, "showAds");
  EXPECT_EQ(engine::Time::timeScale, 0.0f);  // the city waits for the advertisement
  AnswerLast(R"({"code":0})");
  // The ad callback's record comes first; the second entry is the null given to the excitation
  // callback.
  ASSERT_EQ(records.size(), 2u);
  const auto& r = records[0];
  ASSERT_NE(r, nullptr);
  // The show answer holds nothing but a code. The id, type, kind, price and reward name checked
  // below must therefore have survived from the trigger's answer, while status and code were
  // overwritten.
  EXPECT_EQ(r->status, CallStatus::SHOWAD);
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(r->id, "AD_9");
  EXPECT_EQ(r->type, "normalAds");
  EXPECT_EQ(r->kind, "rewardVideo");
  EXPECT_EQ(r->price, 420);
  EXPECT_EQ(r->rewardName, "cashCoin");
  EXPECT_EQ(r->eventName, "offlineReward");  // this trigger's name, not the answer's
}

TEST_F(GameSDKTest, TheTriggerCarriesTheEventAndTheGameState) {
  GameSDK::TriggerAd("doubleGold", R"({"currentCountry":1})", {});
  // The game state is sent as a string that contains JSON, not as a nested object, hence the
  // escaped quotes.
  EXPECT_EQ(Last().params, R"({"event":"doubleGold","gameData":"{\"currentCountry\":1}"})");
  // A trigger without callbacks still waits for its answer.
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 1u);
}

TEST_F(GameSDKTest, OnlyInterstitialsAnsweredWithCodeZeroAreCounted) {
  const char* answers[] = {
      R"({"code":0,"data":{"id":"a","type":"excitationAds","kind":"interstitial"}})",
      R"({"code":1,"data":{"id":"a","type":"normalAds","kind":"interstitial"}})",
      R"({"code":0,"data":{"id":"a","type":"excitationAds","kind":"rewardVideo"}})",
      R"({"code":0,"data":{"id":"a","type":"excitationAds","kind":"interstitial"}})",
  };
  for (const char* a : answers) {
    GameSDK::TriggerExci("closeWindow", "{}", ExciCb());
    AnswerLast(a);
  }
  // The first and last answers count. The second fails on its code and the third on its kind. The
  // type plays no part, since both counted answers are excitationAds.
  EXPECT_EQ(GameSDK::interCnt(), 2);
}

// ---- Web substitution ----

// The web advertisement, served by a loopback server of the test, stands in when it is ready.
class WebSubstitutionTest : public GameSDKTest {
 protected:
  // The base fixture must run first because it provides `sdk`. The server's handlers are
  // registered before it starts, and the addresses are filled in afterwards, when the port is
  // known.
  void SetUp() override {
    GameSDKTest::SetUp();
    StartSdk();
    sdk->useWebInter = true;
    engine::Http::Get().Reset();
    engine::Http::Get().lockstep = true;
    // The handler reads `pageUrl` when a request arrives, not when it is registered, so the member
    // may still be empty here.
    server.Get("/target", [this](const engine::ServedRequest&) {
      return engine::ServedReply{
          200, R"({"err_code":0,"err_msg":"","url":")" + pageUrl + R"(","time":0})", "application/json", {}};
    });
    server.Get("/page", [](const engine::ServedRequest&) {
      return engine::ServedReply{200, "<html><title>Ad</title></html>", "text/html", {}};
    });
    ASSERT_TRUE(server.Start());
    pageUrl = "http://127.0.0.1:" + std::to_string(server.port()) + "/page";
    web = engine::Template::Load("Vuxa/Prefab/WebAd")->Instantiate(nullptr)->GetComponent<Vuxa::WebAd>();
    // Set before SetUp ends, so the frames that UntilReady steps work with the loopback address.
    web->url = "http://127.0.0.1:" + std::to_string(server.port()) + "/target";
  }
  void TearDown() override {
    // The client is reset before the server goes away, and the server stops while the fixture that
    // its handlers capture is still alive.
    engine::Http::Get().Reset();
    server.Stop();
    GameSDKTest::TearDown();
  }
  // Gives loading at most 300 frames, so an advertisement that never gets ready fails the test
  // instead of hanging it.
  bool UntilReady() {
    for (int i = 0; i < 300 && web->loadStatus != Vuxa::LoadStatus::READY; ++i) Step();
    return web->loadStatus == Vuxa::LoadStatus::READY;
  }
  // Stops halfway on purpose: the trigger is answered, but the advertisement it leads to, web or
  // ordinary, is left for the test to finish.
  void Interstitial() {
    GameSDK::Trigger("closeWindow", "{}", AdCb(), ExciCb());
    AnswerLast(R"({"code":0,"data":{"id":"AD_i","type":"normalAds","kind":"interstitial"}})");
  }
  int webShown() const { return web->adShowCnt; }
  engine::LocalHttpServer server;
  std::string pageUrl;
  Vuxa::WebAd* web = nullptr;
};

TEST_F(WebSubstitutionTest, TheFirstInterstitialShowsTheWebViewAndTheSecondTheOrdinaryOne) {
  ASSERT_TRUE(UntilReady());
  Interstitial();
  EXPECT_EQ(webShown(), 1);
  EXPECT_EQ(CountApi("showAds"), 0u);
  EXPECT_TRUE(calls.empty());  // the flow waits for the advertisement to close
  // Closing the web view ends the flow with the same two results as an ordinary advertisement, so
  // the callers cannot tell which one was shown.
  web->CloseWeb();
  EXPECT_EQ(calls, (std::vector<std::string>{"ad:0 SHOWAD", "exci:none"}));

  calls.clear();
  // The web view is ready again, so it is the turn, not a missing page, that sends the second
  // interstitial to the ordinary advertisement.
  ASSERT_TRUE(UntilReady());
  Interstitial();
  EXPECT_EQ(webShown(), 1);
  ASSERT_EQ(Last().api, "showAds");
  AnswerLast(R"({"code":0})");
  EXPECT_EQ(calls, (std::vector<std::string>{"ad:0 SHOWAD", "exci:none"}));

  // No new wait is needed: the second interstitial did not use the web view, so the page loaded
  // before it is still ready.
  Interstitial();
  EXPECT_EQ(webShown(), 2);
  // The count includes both kinds. Interstitials 1 and 3 went to the web view and number 2 to
  // showAds.
  EXPECT_EQ(GameSDK::interCnt(), 3);
}

TEST_F(WebSubstitutionTest, AWebViewThatIsNotReadyLeavesTheOrdinaryAdvertisementAndTheCounterStillCounts) {
  // No frame has been stepped since the web advertisement was created, so it cannot have loaded
  // yet.
  Interstitial();
  EXPECT_EQ(webShown(), 0);
  EXPECT_EQ(Last().api, "showAds");
  EXPECT_EQ(GameSDK::interCnt(), 1);
}

TEST_F(WebSubstitutionTest, OnlyInterstitialsAreSubstituted) {
  // With the web view ready, the kind of the advertisement is the only thing left that can keep it
  // from being used.
  ASSERT_TRUE(UntilReady());
  GameSDK::Trigger("levelUp_plus", "{}", AdCb(), ExciCb());
  AnswerLast(R"({"code":0,"data":{"id":"AD_r","type":"normalAds","kind":"rewardVideo"}})");
  EXPECT_EQ(webShown(), 0);
  EXPECT_EQ(Last().api, "showAds");
  EXPECT_EQ(GameSDK::interCnt(), 0);
}

TEST_F(WebSubstitutionTest, WithoutTheSettingTheWebViewIsNeverUsed) {
  ASSERT_TRUE(UntilReady());
  // Switched off only after loading has finished, which shows that the setting is looked at for
  // each interstitial and not just at the start.
  sdk->useWebInter = false;
  Interstitial();
  EXPECT_EQ(webShown(), 0);
  EXPECT_EQ(Last().api, "showAds");
}

TEST_F(GameSDKTest, WithoutAWebAdvertisementNothingIsReadyAndShowReportsNothingToShow) {
  EXPECT_FALSE(Vuxa::WebAd::IsAdReady());
  // Starts as true, so the false checked below can only have come from the callback, which must
  // have run before ShowWeb returned.
  bool reported = true;
  Vuxa::WebAd::ShowWeb([&](bool shown) { reported = shown; });
  EXPECT_FALSE(reported);
  EXPECT_EQ(Last().api, "analysisCustomLog");
  EXPECT_EQ(Last().params, R"({"logEventName":"WebviewNotFill","param":{"elapse":0.0}})");
}

}  // namespace
