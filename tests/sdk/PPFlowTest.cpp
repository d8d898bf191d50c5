// The PayPal-card flow in the booted game with the SDK answered by hand: the reward offer
// (RewardCollect) with its advertisement, daily limit and bad openings, the card window (PPMain)
// and the balance entrance (PPEntrance) with its retries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CashOutFixture.h"
#include "economy/BattleMgr.h"
#include "economy/OnlineControl.h"
#include "economy/OnlineParams.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "framework/Send.h"
#include "sdk/FloatTip.h"
#include "sdk/PPEntrance.h"
#include "sdk/PPMain.h"
#include "sdk/RewardCollect.h"
#include "sdk/SdkWindowKit.h"
#include "sdk/VuxaMessages.h"

namespace {

using Vuxa::RewardCollect;

// The SDK bus messages that tell the screens an account changed.
class SdkBusLog {
 public:
  // Counting begins here, so a test creates the log before the step whose messages it wants to
  // see.
  SdkBusLog() {
    subs.Listen<Vuxa::msg::UpdateUserInfo>(this, &SdkBusLog::OnUser);
    subs.Listen<Vuxa::msg::UpdateExchangeView>(this, &SdkBusLog::OnView);
  }
  int userInfo = 0;
  int exchangeView = 0;

 private:
  void OnUser() { ++userInfo; }
  void OnView() { ++exchangeView; }
  Subscriptions subs;
};

// A test opens an offer, clicks its buttons and answers the SDK by hand. `results` collects what
// the offer's callback is told: 0 when an advertisement has paid, -1 when the offer was declined.
class PPFlowTest : public cashouttest::CashOutTest {
 protected:
  // Searches backwards for the newest showAds call. An empty string means that none was sent and
  // "?" that its parameters could not be read.
  std::string LastAdShown() const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->api == "showAds") {
        auto j = Vuxa::ParseJson(it->params);
        return j ? j->value("id", std::string()) : "?";
      }
    return "";
  }

  // Today's tally of collected PayPal-card rewards.
  static int Tally() { return OnlineControl::Collected(std::max(BattleMgr::Instance().KeepDays(), 0)); }
  // The online parameters say that nothing more may be collected today.
  static void ReachTodaysLimit() {
    // Written straight into the facade's cache, without an SDK answer. It replaces the whole
    // record, so the other parameters are unset afterwards.
    auto p = std::make_shared<OnlineParams>();
    p->ppLimitConf = PPLimitConf{};
    // The tally is kept by day with today at index KeepDays, never below 0, so the list needs one
    // entry more than that. With KeepDays 3 it holds four zeros, at indexes 0 to 3.
    p->ppLimitConf->dayLimits = std::vector<int>(static_cast<size_t>(std::max(BattleMgr::Instance().KeepDays(), 0)) + 1,
                                                 0);
    Vuxa::gamesdk_detail::State::Instance().onlineParams = p;
  }

  // Returns the exact callback type the window expects. A bare lambda put into the arguments would
  // be ignored, as OptionalArgumentsOfAnotherTypeAreIgnored shows.
  RewardCollect::Callback Recorder() {
    return [this](int r) { results.push_back(r); };
  }
  // The price is in cents. The window takes its arguments by position: id, price, result callback,
  // collect function, button text.
  RewardCollect* OpenOffer(int price, const std::string& id = "AD_PP") {
    return OpenOfferWith(MsgArgs::Of(id, price, Recorder()));
  }
  RewardCollect* OpenOfferWith(const MsgArgs& args) {
    sdkWindows().OpenWindow("RewardCollect", args);
    RunFor(0.6);  // past the opening animation
    return sdkWindows().GetWindow<RewardCollect>();
  }
  static std::string AmountShown(RewardCollect* w) { return w->txtAmount.Get()->text; }

  std::vector<int> results;
};

// ---- RewardCollect ----

TEST_F(PPFlowTest, TheSceneShowsTheEntranceWithTheBalance) {
  auto* e = eng().scene().FindObjectOfType<Vuxa::PPEntrance>(true);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->ButtonShown());
  EXPECT_TRUE(e->btnPP.Get()->gameObject()->activeInHierarchy());
  EXPECT_EQ(e->txtPPAmount.Get()->text, Vuxa::SdkWindowKit::PPAmountText(Vuxa::GameSDK::user()->ppCoin));
}

TEST_F(PPFlowTest, TheOfferShowsItsPriceInDollarsAndReportsItsOpening) {
  // Whole cents become dollars without trailing zeros: 150 gives 1.5, 100 gives 1 and 7 gives
  // 0.07. The largest int checks that no digit is lost on the way.
  const std::pair<int, const char*> cases[] = {{150, "1.5$"}, {100, "1$"},          {7, "0.07$"},
                                               {0, "0$"},     {123456, "1234.56$"}, {2147483647, "21474836.47$"}};
  for (const auto& [price, shown] : cases) {
    engine::LogCapture cap;
    RewardCollect* w = OpenOffer(price);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(AmountShown(w), shown) << price;
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, "RewardCollect open"), 1);
    // The window must be closed before the next round, because an offer that arrives while another
    // shows is declined.
    ASSERT_TRUE(w->btnClose.Get()->Click());
  }
  EXPECT_EQ(CountOf(Points(), "openPPWin"), std::size(cases));
}

TEST_F(PPFlowTest, AWatchedAdBooksThePriceRefreshesTheAccountAndReportsZero) {
  SdkBusLog bus;
  // The tests compare differences, so they do not depend on the day's tally starting at 0.
  const int before = Tally();
  RewardCollect* w = OpenOffer(150, "AD_42");
  // Drops the sounds made by the opening, so the click heard below belongs to the button.
  ClearSounds();
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_EQ(CountOf(Points(), "ppCollectClick"), 1u);
  EXPECT_EQ(LastAdShown(), "AD_42");
  EXPECT_TRUE(w->WaitingForAd());
  // Taken before the advertisement is answered, because that answer is what sets off the new
  // account request.
  const size_t userAsks = Calls("getUserInfo");
  Answer("showAds", R"({"code":0,"data":{"type":"normal"}})");
  EXPECT_EQ(Tally() - before, 150);
  EXPECT_EQ(results, std::vector<int>{0});
  EXPECT_FALSE(SdkOpen("RewardCollect"));
  // The account record is asked for again; its answer tells the screens.
  ASSERT_EQ(Calls("getUserInfo"), userAsks + 1);
  // The messages wait for the new record. Sent any earlier, they would make the screens draw the
  // old balance again.
  EXPECT_EQ(bus.userInfo, 0);
  Answer("getUserInfo", R"({"code":0,"data":{"ppCoin":300}})");
  EXPECT_EQ(bus.userInfo, 1);
  EXPECT_EQ(bus.exchangeView, 1);
  EXPECT_EQ(Vuxa::GameSDK::user()->ppCoin, 300);
  // Gives the closing window time to finish; it must not add a -1 to the 0 already reported.
  RunFor(1);
  EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(PPFlowTest, TheDailyLimitDeclinesWithoutAnAd) {
  ReachTodaysLimit();
  const int before = Tally();
  RewardCollect* w = OpenOffer(150);
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  EXPECT_EQ(results, std::vector<int>{-1});
  EXPECT_FALSE(SdkOpen("RewardCollect"));
  EXPECT_EQ(FloatTipText(), "PP has reached today's limit");
  // The limit is checked before the advertisement is requested, so the player does not watch one
  // for nothing.
  EXPECT_EQ(Calls("showAds"), 0u);
  EXPECT_EQ(Tally(), before);
}

TEST_F(PPFlowTest, AnAdStillLoadingDeclinesButKeepsTheOfferOpenForAnotherTry) {
  const int before = Tally();
  RewardCollect* w = OpenOffer(150);
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  // Code 302 is the one failure that keeps the window open. The callback still hears -1 at once,
  // so the flow that opened the offer can go on.
  Answer("showAds", R"({"code":302})");
  EXPECT_EQ(results, std::vector<int>{-1});
  EXPECT_TRUE(SdkOpen("RewardCollect"));
  EXPECT_EQ(FloatTipText(), "Ad is loading");
  EXPECT_EQ(Tally(), before);
  // The second try pays; the opening's one result has already been given.
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  EXPECT_EQ(Calls("showAds"), 2u);
  Answer("showAds", R"({"code":0})");
  EXPECT_EQ(Tally() - before, 150);
  EXPECT_FALSE(SdkOpen("RewardCollect"));
  // The callback is told one result per opening. It stays at -1 even though the second try has
  // booked 150 cents, so the tally, not the callback, shows what was paid.
  EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(PPFlowTest, AFailedOrEmptyAdAnswerDeclinesAndCloses) {
  const int before = Tally();
  // Error codes, an empty answer, text that is not JSON and JSON that is not an object all have to
  // end the same way. Each round can open the window again only because the one before closed it.
  for (const char* answer : {R"({"code":-1})", R"({"code":500,"data":{}})", "", "nonsense", "[1,2]"}) {
    results.clear();
    RewardCollect* w = OpenOffer(150);
    ASSERT_TRUE(w->btnCollect.Get()->Click());
    Answer("showAds", answer);
    EXPECT_EQ(results, std::vector<int>{-1}) << answer;
    EXPECT_FALSE(SdkOpen("RewardCollect")) << answer;
    // The tip about loading belongs to code 302 alone.
    EXPECT_NE(FloatTipText(), "Ad is loading") << answer;
  }
  EXPECT_EQ(Tally(), before);
  EXPECT_EQ(engine::Time::timeScale, 1) << "the city runs again after every answer";
}

TEST_F(PPFlowTest, ClosingDeclinesOnceWhicheverWayTheWindowCloses) {
  RewardCollect* w = OpenOffer(150);
  ClearSounds();
  ASSERT_TRUE(w->btnClose.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_EQ(results, std::vector<int>{-1});
  EXPECT_FALSE(SdkOpen("RewardCollect"));
  // Closed from outside (another flow closing it).
  OpenOffer(150);
  // No button is involved, so the -1 has to come from the closing itself.
  sdkWindows().CloseWindow("RewardCollect");
  EXPECT_EQ(results, (std::vector<int>{-1, -1}));
  // The closing must have run its course before the second check, which rules out a late extra
  // report.
  RunFor(1);
  EXPECT_EQ(results, (std::vector<int>{-1, -1}));
  EXPECT_EQ(Calls("showAds"), 0u);
}

TEST_F(PPFlowTest, WhileTheAdIsOutTheButtonsWaitAndTheAnswerDecides) {
  RewardCollect* w = OpenOffer(150);
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  // Click returns false when the button does not accept it, so neither closing nor a second
  // request is possible while the answer is outstanding.
  EXPECT_FALSE(w->btnClose.Get()->Click());
  EXPECT_FALSE(w->btnCollect.Get()->Click());
  EXPECT_EQ(Calls("showAds"), 1u);
  // Even closed from outside meanwhile, the watched ad pays and reports.
  sdkWindows().CloseWindow("RewardCollect");
  // Closing would normally report -1 at once. With an advertisement out the result is held back
  // until its answer decides between 0 and -1.
  EXPECT_TRUE(results.empty());
  const int before = Tally();
  Answer("showAds", R"({"code":0})");
  EXPECT_EQ(Tally() - before, 150);
  EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(PPFlowTest, AnAnswerBelongsToTheOpeningThatAskedForIt) {
  std::vector<int> first;
  // The callback writes to its own list, so the results of the two openings can be told apart.
  RewardCollect* w = OpenOfferWith(
      MsgArgs::Of("AD_A", 100, RewardCollect::Callback([&](int r) { first.push_back(r); })));
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  sdkWindows().CloseWindow("RewardCollect");
  OpenOffer(250, "AD_B");
  Answer("showAds", R"({"code":-1})");
  // The answer goes to the callback of the opening that asked for it, although by now the same
  // window shows another offer.
  EXPECT_EQ(first, std::vector<int>{-1});
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(SdkOpen("RewardCollect")) << "the failed ad of the earlier offer leaves the new one open";
  // `w` was fetched for the first opening and now shows 250 cents, so the window object is used
  // again. State kept in it must therefore be tied to one opening.
  EXPECT_EQ(AmountShown(w), "2.5$");
}

TEST_F(PPFlowTest, AnOfferThatComesWhileAnotherShowsIsDeclinedAtOnce) {
  std::vector<int> second;
  RewardCollect* w = OpenOffer(150, "AD_A");
  OpenOfferWith(MsgArgs::Of("AD_B", 990, RewardCollect::Callback([&](int r) { second.push_back(r); })));
  // The newcomer is refused during the open call itself, and the offer on display keeps its price,
  // its id and its own callback.
  EXPECT_EQ(second, std::vector<int>{-1});
  EXPECT_EQ(AmountShown(w), "1.5$");
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  EXPECT_EQ(LastAdShown(), "AD_A");
  Answer("showAds", R"({"code":0})");
  EXPECT_EQ(results, std::vector<int>{0});
  // Still a single -1: the payment for the first offer does not reach the refused one.
  EXPECT_EQ(second, std::vector<int>{-1});
}

TEST_F(PPFlowTest, ACollectFunctionTakesThePlaceOfTheAd) {
  int collected = 0;
  RewardCollect* w = OpenOfferWith(
      MsgArgs::Of("AD_PP", 150, Recorder(), RewardCollect::CollectDelegate([&] { ++collected; }), "Claim"));
  EXPECT_EQ(w->txtBtn.Get()->text, "Claim");
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  EXPECT_EQ(collected, 1);
  // With a collect function the window leaves the outcome to that function, and the result
  // callback hears neither 0 nor -1.
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(SdkOpen("RewardCollect"));
  EXPECT_EQ(Calls("showAds"), 0u);
  // The next opening without a text shows the button's own text again.
  OpenOfferWith(MsgArgs::Of("AD_PP", 150, Recorder(), RewardCollect::CollectDelegate{}, ""));
  // An empty function and an empty text count as not given. The text "Claim" of the earlier
  // opening must not linger in the reused window.
  EXPECT_EQ(w->txtBtn.Get()->text, "Collect");
}

TEST_F(PPFlowTest, BadOpeningsAreLoggedPayNothingAndDoNotStayOpen) {
  using Make = std::function<MsgArgs(RewardCollect::Callback)>;
  struct Case {
    const char* name;
    // Builds the arguments around the callback it is given; the first two rows ignore it, which is
    // why they expect no report.
    Make args;
    bool reports;  // a callback was given, so the decline reaches it
    const char* error;
  };
  const char* const noId = "RewardCollect: opened without an ad id; the window closes";
  const char* const noPrice = "RewardCollect: opened without a price of 0 cents or more; the window closes";
  // A price must be an int of 0 or more; text and floats are not converted. The value 1 << 40 is
  // 1099511627776, and cutting it to 32 bits would give 0, an acceptable price, so it has to be
  // refused before it is narrowed. The first row lacks both values and expects the complaint about
  // the id.
  const Case cases[] = {
      {"nothing", [](auto) { return MsgArgs(); }, false, noId},
      {"id_only", [](auto) { return MsgArgs::Of("AD_PP"); }, false, noPrice},
      {"negative_price", [](auto cb) { return MsgArgs::Of("AD_PP", -150, cb); }, true, noPrice},
      {"price_as_text", [](auto cb) { return MsgArgs::Of("AD_PP", "150", cb); }, true, noPrice},
      {"price_as_float", [](auto cb) { return MsgArgs::Of("AD_PP", 1.5f, cb); }, true, noPrice},
      {"price_too_large", [](auto cb) { return MsgArgs::Of("AD_PP", int64_t{1} << 40, cb); }, true, noPrice},
      {"id_as_number", [](auto cb) { return MsgArgs::Of(42, 150, cb); }, true, noId},
      {"empty_id", [](auto cb) { return MsgArgs::Of("", 150, cb); }, true, noId},
  };
  const int before = Tally();
  for (const Case& c : cases) {
    results.clear();
    engine::LogCapture cap;
    OpenOfferWith(c.args(Recorder()));
    EXPECT_FALSE(SdkOpen("RewardCollect")) << c.name;
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, c.error), 1) << c.name;
    // A refused opening must leave no trace of a real one, neither this log line nor the analytics
    // event checked after the loop.
    EXPECT_EQ(cap.Count("RewardCollect open"), 0) << c.name;
    EXPECT_EQ(results, c.reports ? std::vector<int>{-1} : std::vector<int>{}) << c.name;
  }
  EXPECT_EQ(Tally(), before);
  EXPECT_EQ(Calls("showAds"), 0u);
  EXPECT_EQ(CountOf(Points(), "openPPWin"), 0u);
}

TEST_F(PPFlowTest, OptionalArgumentsOfAnotherTypeAreIgnored) {
  engine::LogCapture cap;
  // The lambda has a suitable signature but is not stored as a RewardCollect::Callback, so it is
  // ignored like the numbers after it. Unlike a bad id or price, a bad optional argument is logged
  // and the offer still opens.
  RewardCollect* w = OpenOfferWith(MsgArgs::Of(
      "AD_PP", 150, [](int) {}, 7, 99));
  ASSERT_TRUE(SdkOpen("RewardCollect"));
  EXPECT_EQ(AmountShown(w), "1.5$");
  EXPECT_EQ(w->txtBtn.Get()->text, "Collect");
  EXPECT_TRUE(cap.Contains("the result callback is not of the expected type"));
  EXPECT_TRUE(cap.Contains("the collect function is not of the expected type"));
  EXPECT_TRUE(cap.Contains("the button text is not a string"));
  // Without a usable collect function it plays the ad.
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  EXPECT_EQ(Calls("showAds"), 1u);
  Answer("showAds", R"({"code":0})");
  EXPECT_FALSE(SdkOpen("RewardCollect"));
}

// ---- PPMain ----

TEST_F(PPFlowTest, TheCardWindowStatesTheLimitInWholeDollars) {
  // The limit is in cents and is cut, not rounded, to whole dollars: 1999 gives 19 and 99 gives 0.
  const std::pair<int, const char*> cases[] = {{20000, "Play Zanbury Rails to win $200 Paypal card!"},
                                               {1999, "Play Zanbury Rails to win $19 Paypal card!"},
                                               {99, "Play Zanbury Rails to win $0 Paypal card!"}};
  for (const auto& [limit, shown] : cases) {
    sdkWindows().OpenWindow("PPMain", MsgArgs::Of(limit));
    auto* w = sdkWindows().GetWindow<Vuxa::PPMain>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtAmount.Get()->text, shown);
    ASSERT_TRUE(w->btnClose.Get()->Click());
    EXPECT_FALSE(SdkOpen("PPMain"));
  }
  // Opened without a limit (or with something else) the text stays.
  for (const MsgArgs& args : {MsgArgs(), MsgArgs::Of("lots")}) {
    sdkWindows().OpenWindow("PPMain", args);
    // This "$0" is left over from the last row of the table above, so changing that row's limit
    // changes the text expected here.
    EXPECT_EQ(sdkWindows().GetWindow<Vuxa::PPMain>()->txtAmount.Get()->text,
              "Play Zanbury Rails to win $0 Paypal card!");
    sdkWindows().CloseWindow("PPMain");
  }
}

TEST_F(PPFlowTest, CollectingOnTheCardWindowSaysThereIsNotEnough) {
  sdkWindows().OpenWindow("PPMain", MsgArgs::Of(20000));
  auto* w = sdkWindows().GetWindow<Vuxa::PPMain>();
  ClearSounds();
  ASSERT_TRUE(w->btnCollect.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_FALSE(SdkOpen("PPMain"));
  EXPECT_EQ(FloatTipText(), "Not Enough PPCash");
}

// ---- PPEntrance ----

class PPEntranceTest : public PPFlowTest {
 protected:
  void SetUp() override {
    // The base class boots the game, and the entrances to be removed come with its scene. The loop
    // that follows ends only because a destroyed entrance is no longer found by the next search.
    PPFlowTest::SetUp();
    // A fresh entrance from the template in place of the scene's own (and of its task twin, which
    // asks for the account record the same way).
    while (auto* e = eng().scene().FindObjectOfType<Vuxa::PPEntrance>(true))
      engine::GameObject::Destroy(e->gameObject());
    Step();
  }
  // Gives null when the template or its component is missing. The tests step a frame afterwards,
  // since the entrance does its work in the frames that follow.
  Vuxa::PPEntrance* Place() {
    auto tpl = engine::Template::Load("Vuxa/Prefab/PPEntrance");
    engine::GameObject* go = tpl ? tpl->Instantiate(nullptr) : nullptr;
    return go ? go->GetComponent<Vuxa::PPEntrance>() : nullptr;
  }
  // Empties only the cache. An account request that is still out can fill it again when it is
  // answered.
  static void ForgetAccount() { Vuxa::gamesdk_detail::State::Instance().user = nullptr; }
  // Both conditions are needed: the entrance may regard its button as shown while an inactive
  // parent keeps it off the screen.
  static bool Shown(const Vuxa::PPEntrance* e) {
    return e->ButtonShown() && e->btnPP.Get()->gameObject()->activeInHierarchy();
  }
  static std::string Balance(const Vuxa::PPEntrance* e) { return e->txtPPAmount.Get()->text; }
};

TEST_F(PPEntranceTest, ShowsTheBalanceAtOnceWhenTheAccountRecordIsThere) {
  Vuxa::PPEntrance* e = Place();
  ASSERT_NE(e, nullptr);
  Step();
  ASSERT_TRUE(Shown(e));
  EXPECT_EQ(Balance(e), Vuxa::SdkWindowKit::PPAmountText(Vuxa::GameSDK::user()->ppCoin));
  EXPECT_FALSE(e->imgRedTip.Get()->activeSelf());
  EXPECT_EQ(CountOf(Points(), "ppEntranceAppear"), 1u);
}

TEST_F(PPEntranceTest, HiddenUntilTheAccountRecordComesThenShownForGood) {
  ForgetAccount();
  Vuxa::PPEntrance* e = Place();
  RunFor(3);
  EXPECT_FALSE(Shown(e));
  EXPECT_EQ(CountOf(Points(), "ppEntranceAppear"), 0u);
  Answer("getUserInfo", R"({"code":0,"data":{"ppCoin":150}})");
  // Taken after the account answer but before the next frame, because it is in that frame that the
  // entrance notices the record and starts the refresh.
  const size_t shopAsks = Calls("getTaskList");
  Step();
  EXPECT_TRUE(Shown(e));
  EXPECT_EQ(Balance(e), "1.5$");
  EXPECT_EQ(CountOf(Points(), "ppEntranceAppear"), 1u);
  EXPECT_EQ(Calls("getTaskList"), shopAsks + 2) << "the SDK data is refreshed (shop and task list)";
  ForgetAccount();
  RunFor(10);
  EXPECT_TRUE(Shown(e)) << "once shown it stays";
  EXPECT_EQ(CountOf(Points(), "ppEntranceAppear"), 1u);
}

TEST_F(PPEntranceTest, RetriesAFifthOfASecondApartNineTimesThenEveryFiveSeconds) {
  ForgetAccount();
  Vuxa::PPEntrance* e = Place();
  ASSERT_NE(e, nullptr);
  // Small frames keep the measuring error low: a request can be seen at most about one frame late,
  // which is the tolerance used below.
  constexpr double dt = 0.01;
  std::vector<double> asked;
  const double start = engine::Time::time;
  // Stops between the request expected at 16.8 s and the one that would follow at 21.8 s.
  for (size_t before = Calls("getUserInfo"); engine::Time::time - start < 17.05;) {
    Step(1, dt);
    // Notes one time per new request, so two requests in the same frame would show up as a gap of
    // 0.
    for (size_t now = Calls("getUserInfo"); before < now; ++before) asked.push_back(engine::Time::time - start);
  }
  // The first ten requests span 9 x 0.2 = 1.8 s, and three more follow at 5 s intervals. Gaps 1 to
  // 9 are therefore 0.2 s and gaps 10 to 12 are 5 s.
  ASSERT_EQ(asked.size(), 13u);  // at once, nine more 0.2 s apart, then 6.8, 11.8 and 16.8 s
  EXPECT_LE(asked[0], dt + 1e-6);
  for (size_t i = 1; i < asked.size(); ++i)
    EXPECT_NEAR(asked[i] - asked[i - 1], i < 10 ? 0.2 : 5.0, dt + 1e-6) << "gap " << i;
  // Once the record is there it no longer asks.
  Answer("getUserInfo", R"({"code":0,"data":{"ppCoin":1}})");
  Step();
  // Counted after the frame in which the entrance appears, because the data refresh started there
  // asks for the account once more.
  const size_t afterRecord = Calls("getUserInfo");
  // Long enough for two more retries at the slow pace, had they gone on.
  RunFor(12);
  EXPECT_EQ(Calls("getUserInfo"), afterRecord);
}

TEST_F(PPEntranceTest, StaysQuietWhileTheFacadeHasNotStarted) {
  ForgetAccount();
  // Set directly to act as if init had not run. The entrance must then neither show nor ask,
  // however long it waits.
  Vuxa::gamesdk_detail::State::Instance().initSucc = false;
  Vuxa::PPEntrance* e = Place();
  const size_t asks = Calls("getUserInfo");
  RunFor(3);
  EXPECT_FALSE(Shown(e));
  EXPECT_EQ(Calls("getUserInfo"), asks);
}

TEST_F(PPEntranceTest, AClickOpensTheCardWindowWithTheWithdrawalLimit) {
  Vuxa::PPEntrance* e = Place();
  Step();
  ASSERT_TRUE(Shown(e));
  ClearSounds();
  ASSERT_TRUE(e->btnPP.Get()->Click());
  EXPECT_TRUE(Played("click"));
  ASSERT_TRUE(SdkOpen("PPMain"));
  EXPECT_EQ(CountOf(Points(), "openPPMall"), 1u);
  // The limit is kept in cents and the division drops the rest, as in the window's own text.
  const int dollars = OnlineControl::Instance().GetPPMaxLimit() / 100;
  EXPECT_EQ(sdkWindows().GetWindow<Vuxa::PPMain>()->txtAmount.Get()->text,
            "Play Zanbury Rails to win $" + std::to_string(dollars) + " Paypal card!");
}

TEST_F(PPEntranceTest, AnExchangeShowsTheBalanceAtOnceAndAgainAfterTheDataRefresh) {
  Vuxa::PPEntrance* e = Place();
  Step();
  ASSERT_TRUE(Shown(e));
  // Changes the cached record in place, so the new balance can be drawn without an SDK call.
  Vuxa::GameSDK::user()->ppCoin = 250;
  const size_t asks = Calls("getUserInfo");
  Vuxa::Send::SendMsg(Vuxa::msg::UpdateExchangeView{});
  EXPECT_EQ(Balance(e), "2.5$");
  // This run and the one of 0.2 s below lie on either side of two seconds after the message, which
  // is when the refresh goes out.
  RunFor(1.9);
  EXPECT_EQ(Calls("getUserInfo"), asks);
  // Remembers where the refresh begins in `sent`, so that AnswerSince leaves older unanswered
  // calls alone.
  const size_t mark = sent.size();
  RunFor(0.2);
  // The cash entrance refreshes on an exchange as well.
  ASSERT_GE(Calls("getUserInfo"), asks + 1);
  // The refresh completes when all five parts have answered.
  AnswerSince(mark, {"getUserInfo"}, R"({"code":0,"data":{"ppCoin":990}})");
  // The account has already answered with 990, but the entrance draws again only when the whole
  // refresh is complete.
  EXPECT_EQ(Balance(e), "2.5$");
  // These parts fail, and the refresh still completes: a failed answer counts as an answer.
  AnswerSince(mark, {"getTaskList", "getCheckInList", "getOnlineParams"}, R"({"code":-1})");
  EXPECT_EQ(Balance(e), "9.9$");
}

}  // namespace

// ---- The automatic player ----

class PPAutoplayTest : public zrtest::GameTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = GameTest::Options();
    o.autoplay = true;
    return o;
  }
};

TEST_F(PPAutoplayTest, HalfAnHourOfAutoplayOpensAndCollectsTheRewardOffers) {
  engine::LogCapture cap;
  // Frames go on while an advertisement stops the game clock, as the program's own loop does.
  const double end = engine::Time::time + 1800;
  // While the clock stands still, game time does not advance, so waiting for a point in time would
  // not end. Such frames are stepped one by one, and their number is capped so that a clock that
  // never starts again cannot hang the test.
  for (int paused = 0; engine::Time::time < end && paused < 100000;) {
    if (engine::Time::timeScale > 0) {
      RunFor(end - engine::Time::time);
    } else {
      Step();
      ++paused;
    }
  }
  int opened = 0, failed = 0;
  for (const auto& line : cap.Lines()) {
    // Openings are counted from the log, since the windows themselves are long closed by the end
    // of the run.
    opened += line.text == "RewardCollect open";
    failed += line.text.find("open window fail") != std::string::npos;
  }
  EXPECT_GT(opened, 0);
  EXPECT_EQ(failed, 0);
  int collected = 0;
  // Adds up each day from 0 to today's, so rewards collected before a change of day during the run
  // are not missed.
  for (int day = 0; day <= std::max(BattleMgr::Instance().KeepDays(), 0); ++day)
    collected += OnlineControl::Collected(day);
  EXPECT_GT(collected, 0) << "the automatic player collects the offers it is shown";
}
