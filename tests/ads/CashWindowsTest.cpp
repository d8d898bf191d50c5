// The three cash reward windows in the booted game: the bank window and its free collections, the
// SDK's cash offer played as an ad, the survey reward, and the openings they refuse.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdRewardMgr.h"
#include "ads/BankWindow.h"
#include "ads/CashWindow.h"
#include "ads/GameServices.h"
#include "ads/RandomCashWindow.h"
#include "city/SceneMgr.h"
#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "framework/LocalSave.h"
#include "sdk/SDKBackend.h"
#include "sdk/SDKRecords.h"
#include "sdk/VuxaMessages.h"
#include "support/FakeServices.h"
#include "ui/GameWindowFixture.h"

namespace {

using gamewintest::BusLog;
using gamewintest::GameWindowTest;

// Every CashChange on the SDK layer's bus as (total, amount).
class CashChanges {
 public:
  // Listening starts at construction, so got holds only the changes sent after the object was
  // made. Tests create one just before the step they watch.
  CashChanges() { subs.Listen<Vuxa::msg::CashChange>(this, &CashChanges::On); }
  std::vector<std::pair<int, int>> got;

 private:
  // A change that carries no amount is kept as -1, so an expectation such as (before + 7, 7) fails
  // on it instead of matching by accident.
  void On(const Vuxa::msg::CashChange& m) { got.emplace_back(m.cash, m.added.value_or(-1)); }
  Subscriptions subs;
};

// Keeps every call, as the recorder does, and lets the simulator answer it.
class SimulatedAndRecorded : public engine::NativePlugin {
 public:
  // The list is held by pointer and not owned: it must outlive the plug-in.
  explicit SimulatedAndRecorded(std::vector<sdktest::SentCall>* out) : out_(out) {}
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override {
    // Noted before it is passed on, so the call is already in the list if the simulator's handling
    // of it leads to further calls.
    out_->push_back({callId, api, paramsJson});
    simulator_.sendMessage(callId, api, paramsJson);
  }

 private:
  std::vector<sdktest::SentCall>* out_;
  Vuxa::SimulatorPlugin simulator_;
};

// Drives the windows by clicks and plays the SDK's side by hand. Outgoing calls gather in sent,
// and Answer replies to one of them later, which lets a test look at the state between a request
// and its confirmation. Most lists and counters run on through a test, so checks inside loops
// compare with a value taken beforehand.
class CashWindowsTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    bus = std::make_unique<BusLog>(std::initializer_list<SendType>{SendType::ShowCoin, SendType::BankChange});
    services = std::make_unique<zrtest::FakeMainWindowServices>(&GameServices::Instance());
    // Each switch of the survey wall lands in pollra as its flag, false meaning closed. The hook
    // writes into the fixture, so it must not be called once the fixture is gone.
    services->setPollra = [this](bool open) { pollra.push_back(open); };
    services->Install();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the fake services and the bus log go before the base
    // takes down the game they were set up on.
    services.reset();
    bus.reset();
    GameWindowTest::TearDown();
  }

  // Dereferenced without a check, so a current scene must exist. It is looked up anew at each call
  // instead of being kept.
  static SceneInfo& City() { return *SceneMgr::Instance().GetCurInfo(); }
  std::vector<int> Coins() const {
    std::vector<int> out;
    for (const MsgArgs& a : bus->Of(SendType::ShowCoin)) out.push_back(a.Int(0));
    return out;
  }
  // Parameters that do not parse become a null value instead of being dropped, so the size of the
  // result still equals the number of calls made.
  std::vector<Vuxa::Json> Params(const std::string& api) const {
    std::vector<Vuxa::Json> out;
    for (const auto& c : sent)
      if (c.api == api) out.push_back(Vuxa::ParseJson(c.params).value_or(Vuxa::Json()));
    return out;
  }
  // Answers the last call of `api` with `data`.
  void Answer(const std::string& api, const std::string& data) {
    // Searched from the newest call backwards, and the reply carries that call's id. Answering
    // twice with no new call in between would therefore reply to the same id again.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->api == api) {
        Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(it->id, data));
        return;
      }
    // This marks the test as failed but does not stop it, so the checks after a missing call still
    // run.
    ADD_FAILURE() << "no " << api << " call was sent";
  }
  void AnswerCashCredit(int total) {
    // The total is the new balance, not the sum credited: the bank tests collect 8 and answer with
    // 108.
    Answer("increaseProperty", R"({"code":0,"data":{"type":"cashCoin","totalValue":)" + std::to_string(total) + "}}");
  }
  static bool Usable(const engine::Weak<engine::Button>& b) { return b.Get() && b.Get()->IsInteractable(); }

  // The ad manager's own close action for a cash popup, which also notes every result.
  AdRewardMgr::PopupClose CashPopupClose() {
    // The real action is copied into the lambda, so it outlives this function. Each result is
    // noted first and then handed on, so the effects of the real action, the coins or the close
    // ad, can be checked as well.
    AdRewardMgr::PopupClose real = AdRewardMgr::Instance().PopupCloseAction(AdRewardMgr::kMaskCash, "cashPopup_close");
    return [this, real](int result) {
      closeResults.push_back(result);
      real(result);
    };
  }
  RandomCashWindow* OpenOffer(const std::string& adId, int amount) {
    return Open<RandomCashWindow>(MsgArgs::Of(adId, amount, CashPopupClose()));
  }

  struct BadOpening {
    const char* name;
    MsgArgs args;
    const char* log;  // a part of the line that tells why
  };
  // Opens `window` with each set of arguments: every time it stays closed, unseen, and its refusal
  // is logged; `check` then looks at what else happened (the survey flag here).
  void ExpectRefused(const std::string& window, const std::vector<BadOpening>& cases,
                     const std::function<void()>& check = {}) {
    for (const BadOpening& c : cases) {
      SCOPED_TRACE(c.name);
      // Cleared for each case, so check sees only what this opening did to the survey wall.
      pollra.clear();
      // A fresh capture for each case: the refusal logged for an earlier case cannot satisfy this
      // one.
      engine::LogCapture cap;
      WindowMgr::Instance().OpenWindow(window, c.args);
      // Leaves time for a window that opens late to show itself before the checks that it stayed
      // closed.
      RunFor(0.4);
      EXPECT_FALSE(IsOpen(window));
      EXPECT_FALSE(Shown(WindowMgr::Instance().GetWindow(window)->gameObject()));
      EXPECT_TRUE(cap.Contains(c.log));
      EXPECT_TRUE(cap.Contains("nothing is paid"));
      if (check) check();
    }
  }

  std::unique_ptr<BusLog> bus;
  std::vector<bool> pollra;
  std::unique_ptr<zrtest::FakeMainWindowServices> services;
  // What the close action heard, in order: 0 for a collected offer, -1 for one that was dismissed
  // or whose ad failed.
  std::vector<int> closeResults;
};

// ---- the bank ----

TEST_F(CashWindowsTest, AnEmptyBankCannotBeCollectedUntilDollarsArriveWhileItShows) {
  City().BankCount(0);
  BankWindow* win = Open<BankWindow>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->txtBank.Get()->text, "0");
  EXPECT_FALSE(Usable(win->btnCollect));
  EXPECT_EQ(win->btnCollect.Get()->GetComponent<engine::Image>()->sprite, "bt_grey");
  EXPECT_FALSE(win->btnCollect.Get()->Click());
  EXPECT_TRUE(CashCredits().empty());
  EXPECT_EQ(win->imgIcon.Get()->sprite, "bank_01");
  EXPECT_EQ(CountOf(Points(), "openBankWin"), 1u);

  // The window is not reopened here: the label, icon and button must all follow the bank while it
  // shows.
  SceneMgr::Instance().AddBank(City().Index(), 19);  // a gold passenger's dollars, in bulk
  EXPECT_EQ(win->txtBank.Get()->text, "19");
  EXPECT_EQ(win->imgIcon.Get()->sprite, SceneMgr::Instance().GetBankSprite());
  // The line before only proves that window and scene manager agree; this one pins the picture
  // that belongs to 19 dollars.
  EXPECT_EQ(win->imgIcon.Get()->sprite, "bank_03");
  EXPECT_TRUE(Usable(win->btnCollect));
  EXPECT_EQ(win->btnCollect.Get()->GetComponent<engine::Image>()->sprite, "bt_green");

  EXPECT_FALSE(Shown(win->btnClose.Get()->gameObject()));
  RunFor(1.8);
  ASSERT_TRUE(Shown(win->btnClose.Get()->gameObject()));
  // By now the button must have reached its full size, not merely have become visible.
  EXPECT_EQ(win->btnClose.Get()->transform().localScale, win->closeDelay.closeScale());
  ASSERT_TRUE(win->btnClose.Get()->Click());
  EXPECT_FALSE(IsOpen("BankWindow"));
  EXPECT_EQ(CountOf(Triggers(), "closeWindow"), 1u);
  EXPECT_TRUE(CashCredits().empty());
  EXPECT_EQ(City().BankCount(), 19);

  // Closed, the window no longer follows the bank.
  SceneMgr::Instance().AddBank(City().Index(), 1);
  // The bank has gone from 19 to 20, yet the label keeps the number it had when the window closed.
  EXPECT_EQ(win->txtBank.Get()->text, "19");
}

TEST_F(CashWindowsTest, TheFirstFiveCollectionsAreFreeAndTheSixthAsksForTheCashWithdrawAd) {
  // All six rounds run in one test because the count of collections is saved and carries over from
  // one opening to the next. Rounds 1 to 5 bring it to 5, and round 6 is the first that needs an
  // ad.
  for (int collection = 1; collection <= 6; ++collection) {
    SCOPED_TRACE(collection);
    const bool needsAd = collection == 6;
    // Filled again each round, since the confirmation at the end of the round before emptied the
    // bank.
    City().BankCount(8);
    BankWindow* win = Open<BankWindow>();
    EXPECT_EQ(Shown(win->imgPlay.Get()->gameObject()), needsAd);
    const size_t credits = CashCredits().size();
    const size_t haptic = haptics.size();
    ClearSounds();
    ASSERT_TRUE(win->btnCollect.Get()->Click());
    EXPECT_TRUE(Played("click"));
    if (needsAd) {
      EXPECT_EQ(CashCredits().size(), credits);  // nothing before the ad
      EXPECT_FALSE(Usable(win->btnCollect));     // no second request while it plays
      AnswerAd("cashWithdraw", false);
      EXPECT_TRUE(IsOpen("BankWindow"));
      EXPECT_EQ(CashCredits().size(), credits);
      // A failed ad does not use up a collection: the count stays at 5, the window stays open and
      // the button can be pressed again.
      EXPECT_EQ(BankWindow::BankShowTimes(), 5);
      ASSERT_TRUE(win->btnCollect.Get()->Click());  // tried again
      EXPECT_EQ(CountOf(Triggers(), "cashWithdraw"), 2u);
      AnswerAd("cashWithdraw", true);
    } else {
      EXPECT_EQ(CountOf(Triggers(), "cashWithdraw"), 0u);
    }
    ASSERT_EQ(CashCredits().size(), credits + 1);
    EXPECT_EQ(CashCredits().back(), 8);
    EXPECT_FALSE(IsOpen("BankWindow"));
    // The count rises with the collection itself: it already equals the round number here, before
    // the SDK has confirmed the credit.
    EXPECT_EQ(LocalSave::GetInt(BankWindow::BANK_SHOW_TIMES_KEY, -1), collection);
    EXPECT_TRUE(Played("cost"));
    EXPECT_EQ(haptics.size(), haptic + 1);
    EXPECT_EQ(City().BankCount(), 8);  // until the SDK confirms
    // The total is only a made-up balance. What matters is that a successful reply arrives, as
    // that is what takes the bank from 8 to 0.
    AnswerCashCredit(100 + collection);
    EXPECT_EQ(City().BankCount(), 0);
  }
}

TEST_F(CashWindowsTest, ABankReopenedBeforeTheSdkConfirmsCannotBePaidTwice) {
  City().BankCount(8);
  BankWindow* win = Open<BankWindow>();
  ASSERT_TRUE(win->btnCollect.Get()->Click());
  // The request is still unanswered. The new opening shows the 8 dollars but must keep the button
  // off, so the pending state has to outlast the window that sent it.
  win = Open<BankWindow>();
  EXPECT_EQ(win->txtBank.Get()->text, "8");
  EXPECT_FALSE(Usable(win->btnCollect));
  EXPECT_EQ(CashCredits(), std::vector<int>{8});
  EXPECT_EQ(BankWindow::BankShowTimes(), 1);
  AnswerCashCredit(108);
  // The confirmation reaches the reopened window too. The button now stays off because the bank is
  // empty, no longer because a credit is pending.
  EXPECT_EQ(win->txtBank.Get()->text, "0");
  EXPECT_FALSE(Usable(win->btnCollect));
}

TEST_F(CashWindowsTest, TheBankPaysItsDollarsAsCashUnderBankThroughTheSimulatedSdk) {
  // Replaces the recorder but writes to the same list, so Params keeps working while the replies
  // come from the simulator instead of from Answer.
  engine::NativeBridge::Get().SetPlugin(std::make_unique<SimulatedAndRecorded>(&sent));
  CashChanges cash;
  std::shared_ptr<Vuxa::UserInfo> user = Vuxa::GameSDK::user();
  ASSERT_NE(user, nullptr);
  // Kept as a number, because the credit changes the balance. The final check asks the facade for
  // the record again.
  const int before = user->cashCoin;
  City().BankCount(7);
  // The simulator refuses a credit now and then; a refused one leaves the bank to try again.
  for (int attempt = 0; attempt < 5 && City().BankCount() != 0; ++attempt) {
    BankWindow* win = Open<BankWindow>();
    ASSERT_TRUE(win->btnCollect.Get()->Click());
    // Steps until no call is pending and the simulator's queue is empty. The limit of 60 steps
    // keeps a reply that never comes from hanging the test.
    for (int i = 0; i < 60 && (Vuxa::SDK_API_Caller::PendingCount() || !Vuxa::SDKSimulator::simuList().empty()); ++i)
      Step();
  }
  ASSERT_EQ(City().BankCount(), 0);
  EXPECT_EQ(LocalSave::GetInt("SceneBankKey_" + std::to_string(City().Index()), -1), 0);
  // Refused attempts are in this list as well, and each must have asked for the same 7 dollars.
  for (const Vuxa::Json& p : Params("increaseProperty")) {
    EXPECT_EQ(p.value("eventName", ""), "Bank");
    EXPECT_EQ(p.value("propertyKey", ""), "cashCoin");
    EXPECT_EQ(p.value("propertyValue", 0), 7);
  }
  EXPECT_EQ(Vuxa::GameSDK::user()->cashCoin, before + 7);
  // However many attempts were needed, only the successful one may announce cash, so there is
  // exactly one entry.
  EXPECT_EQ(cash.got, (std::vector<std::pair<int, int>>{{before + 7, 7}}));
  ASSERT_EQ(bus->Count(SendType::BankChange), 1u);
  EXPECT_EQ(bus->Of(SendType::BankChange)[0].Int(0), 0);
  EXPECT_EQ(Coins(), std::vector<int>{2});
}

// ---- the cash offer ----

TEST_F(CashWindowsTest, ACashOfferIsCollectedByWatchingItsAd) {
  struct Case {
    const char* answer;  // the SDK's answer to the ad
    int result;          // what the close action hears
    bool credited;
  };
  // Only code 0 counts as watched. Code 3 fails although its data looks like that of a success,
  // and an answer that cannot be parsed is treated as a failure instead of leaving the window
  // waiting.
  const Case cases[] = {{R"({"code":0,"data":{"type":"normal"}})", 0, true},
                        {R"({"code":-1})", -1, false},
                        {R"({"code":3,"data":{"type":"normal"}})", -1, false},
                        {R"(not json)", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    closeResults.clear();
    CashChanges cash;
    const size_t coins = Coins().size(), closeAds = CountOf(Triggers(), "cashPopup_close");
    const size_t refreshes = Params("getUserInfo").size(), points = Points().size();
    const int balance = Vuxa::GameSDK::user()->cashCoin;
    RandomCashWindow* win = OpenOffer("AD_7", 25);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(IsOpen("RandomCashWindow"));
    EXPECT_EQ(win->txtCash.Get()->text, "25");
    ASSERT_TRUE(win->btnCollect.Get()->Click());
    const std::vector<std::string> pointsNow = Points();
    // Cuts off the points of earlier cases, leaving this one's in order: the opening first, then
    // the press.
    EXPECT_EQ(std::vector<std::string>(pointsNow.begin() + static_cast<long>(points), pointsNow.end()),
              (std::vector<std::string>{"openCashWin", "cashCollectClick"}));
    ASSERT_FALSE(Params("showAds").empty());
    EXPECT_EQ(Params("showAds").back().value("id", ""), "AD_7");
    EXPECT_FALSE(win->btnCollect.Get()->Click());  // one ad at a time
    Answer("showAds", c.answer);
    EXPECT_FALSE(IsOpen("RandomCashWindow"));
    EXPECT_EQ(closeResults, std::vector<int>{c.result});
    if (c.credited) {
      // The ad's answer carries no balance, so the total announced is the old balance plus the
      // offer's 25.
      EXPECT_EQ(cash.got, (std::vector<std::pair<int, int>>{{balance + 25, 25}}));
      EXPECT_EQ(Params("getUserInfo").size(), refreshes + 1);
      EXPECT_EQ(Coins().size(), coins + 1);
      EXPECT_EQ(Coins().back(), 2);
      EXPECT_EQ(CountOf(Triggers(), "cashPopup_close"), closeAds);
    } else {
      EXPECT_TRUE(cash.got.empty());
      EXPECT_EQ(Coins().size(), coins);
      EXPECT_EQ(CountOf(Triggers(), "cashPopup_close"), closeAds + 1);
    }
  }
}

TEST_F(CashWindowsTest, ACashOfferDismissedWithTheCloseButtonAsksForTheCloseAdAndPlaysNothing) {
  RandomCashWindow* win = OpenOffer("AD_8", 40);
  EXPECT_FALSE(win->btnClose.Get()->Click());  // not there yet
  RunFor(1.8);
  ASSERT_TRUE(win->btnClose.Get()->Click());
  EXPECT_FALSE(IsOpen("RandomCashWindow"));
  EXPECT_EQ(closeResults, std::vector<int>{-1});
  EXPECT_EQ(CountOf(Triggers(), "cashPopup_close"), 1u);
  EXPECT_TRUE(Params("showAds").empty());
  EXPECT_TRUE(Coins().empty());
}

TEST_F(CashWindowsTest, AnAdAnsweredAfterTheOfferWasDismissedDecidesNothingMore) {
  CashChanges cash;
  RandomCashWindow* win = OpenOffer("AD_9", 40);
  RunFor(1.8);  // the close button is there (the game stands still while an ad plays)
  ASSERT_TRUE(win->btnCollect.Get()->Click());
  ASSERT_TRUE(win->btnClose.Get()->Click());
  const size_t refreshes = Params("getUserInfo").size();
  Answer("showAds", R"({"code":0,"data":{"type":"normal"}})");
  // The dismissal has already reported -1. The late success must not add a 0, which would pay out
  // coins for an offer closed as refused.
  EXPECT_EQ(closeResults, std::vector<int>{-1});
  EXPECT_TRUE(cash.got.empty());
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(Params("getUserInfo").size(), refreshes + 1);  // the SDK credited it: the balance is read again
  // The next offer starts afresh.
  win = OpenOffer("AD_10", 5);
  EXPECT_TRUE(Usable(win->btnCollect));
  EXPECT_FALSE(Shown(win->btnClose.Get()->gameObject()));
}

// ---- the survey reward ----

TEST_F(CashWindowsTest, TheSurveyRewardPaysOnlyWhenCollectedAndClosesTheSurveyWallEitherWay) {
  struct Case {
    bool collect;
    bool passUser;  // the survey reward passes its record; without one the facade's is paid
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.collect ? "collect" : "close") + (c.passUser ? " with" : " without") + " a record");
    pollra.clear();
    const size_t credits = Params("increaseProperty").size(), points = Points().size();
    CashWindow* win = c.passUser ? Open<CashWindow>(MsgArgs::Of(30, Vuxa::GameSDK::user()))
                                 : Open<CashWindow>(MsgArgs::Of(30));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->txt_amount.Get()->text, "+30");
    EXPECT_TRUE(pollra.empty());
    ClearSounds();
    ASSERT_TRUE((c.collect ? win->btn_get : win->btn_close).Get()->Click());
    EXPECT_TRUE(Played("click"));
    EXPECT_FALSE(IsOpen("CashWindow"));
    // Exactly one false, and only after the press: the list was still empty while the window
    // showed.
    EXPECT_EQ(pollra, std::vector<bool>{false});
    const std::vector<Vuxa::Json> creditParams = Params("increaseProperty");
    if (c.collect) {
      ASSERT_EQ(creditParams.size(), credits + 1);
      EXPECT_EQ(creditParams.back().value("eventName", ""), "Pollra");
      EXPECT_EQ(creditParams.back().value("propertyValue", 0), 30);
      const std::vector<Vuxa::Json> logs = Params("analysisCustomLog");
      EXPECT_EQ(logs.back(), (Vuxa::Json{{"logEventName", "tp_reward"}, {"param", {{"value", 30}}}}));
    } else {
      EXPECT_EQ(creditParams.size(), credits);
      EXPECT_EQ(Points().size(), points);
    }
  }
}

TEST_F(CashWindowsTest, ASecondSurveyRewardWhileOneShowsIsAddedToIt) {
  CashWindow* win = Open<CashWindow>(MsgArgs::Of(30, Vuxa::GameSDK::user()));
  WindowMgr::Instance().OpenWindow("CashWindow", MsgArgs::Of(20, Vuxa::GameSDK::user()));
  WindowMgr::Instance().OpenWindow("CashWindow", MsgArgs::Of(-4));  // refused, the shown one stays
  EXPECT_TRUE(IsOpen("CashWindow"));
  // 30 plus 20 gives 50; the refused -4 neither lowers the sum nor closes the window.
  EXPECT_EQ(win->txt_amount.Get()->text, "+50");
  ASSERT_TRUE(win->btn_get.Get()->Click());
  EXPECT_EQ(CashCredits(), std::vector<int>{50});
}

TEST_F(CashWindowsTest, ASurveyRewardWithNoUserRecordAnywherePaysNothing) {
  Vuxa::GameSDK::UpdateUserInfo();
  // A failed reply leaves the facade with no user record, which the next line makes sure of before
  // the window opens.
  Answer("getUserInfo", R"({"code":-1})");
  ASSERT_EQ(Vuxa::GameSDK::user(), nullptr);
  engine::LogCapture cap;
  // The missing record does not prevent the opening; it matters only when the reward is collected.
  CashWindow* win = Open<CashWindow>(MsgArgs::Of(30));
  ASSERT_TRUE(IsOpen("CashWindow"));
  ASSERT_TRUE(win->btn_get.Get()->Click());
  EXPECT_TRUE(Params("increaseProperty").empty());
  EXPECT_TRUE(cap.Contains("CashWindow: no user record to pay the survey reward of 30"));
  EXPECT_EQ(pollra, std::vector<bool>{false});
  EXPECT_FALSE(IsOpen("CashWindow"));
}

// ---- refused openings ----

TEST_F(CashWindowsTest, ACashOfferWithBadArgumentsIsRefusedAndTheWindowStillWorksAfterwards) {
  const AdRewardMgr::PopupClose close = CashPopupClose();
  // Each case spoils one argument. The limits are inclusive, so 1000001 is the first amount too
  // high. The huge amount, 2 to the 40th, would become 0 if cut to 32 bits and pass as valid, so
  // the range has to be checked on the full value.
  ExpectRefused(
      "RandomCashWindow",
      {
          {"no arguments", MsgArgs(), "RandomCashWindow: opening argument 0 (ad id) is missing or not a string"},
          {"empty ad id", MsgArgs::Of(std::string(), 10, close),
           "RandomCashWindow: opening argument 0 (ad id) is empty"},
          {"ad id as a number", MsgArgs::Of(7, 10, close), "(ad id) is missing or not a string"},
          {"negative amount", MsgArgs::Of(std::string("AD"), -5, close), "(amount) -5 is outside 0..1000000"},
          {"absurd amount", MsgArgs::Of(std::string("AD"), 1000001, close), "(amount) 1000001 is outside 0..1000000"},
          {"huge amount", MsgArgs::Of(std::string("AD"), int64_t{1} << 40, close), "is outside 0..1000000"},
          {"amount as text", MsgArgs::Of(std::string("AD"), std::string("10"), close),
           "(amount) is missing or not an integer"},
          {"no amount", MsgArgs::Of(std::string("AD")), "(amount) is missing or not an integer"},
          {"close action of another kind", MsgArgs::Of(std::string("AD"), 10, 3),
           "(close action) is missing or of another type"},
      },
      [this] { EXPECT_TRUE(pollra.empty()); });
  // The cases share a close action that notes its results, so an empty list shows that no refusal
  // ran it.
  EXPECT_TRUE(closeResults.empty());
  EXPECT_TRUE(Params("showAds").empty());
  EXPECT_EQ(CountOf(Triggers(), "cashPopup_close"), 0u);
  EXPECT_EQ(CountOf(Points(), "openCashWin"), 0u);

  // A refused offer leaves no click handler behind: the next good one collects once.
  RandomCashWindow* win = Open<RandomCashWindow>(MsgArgs::Of(std::string("AD_ok"), 0));  // no close action
  // Amount 0 is the lowest one accepted, and the close action may be left out, although one of the
  // wrong type is refused.
  ASSERT_TRUE(IsOpen("RandomCashWindow"));
  ASSERT_TRUE(win->btnCollect.Get()->Click());
  EXPECT_EQ(Params("showAds").size(), 1u);
  Answer("showAds", R"({"code":0,"data":{"type":"normal"}})");
  EXPECT_FALSE(IsOpen("RandomCashWindow"));
}

TEST_F(CashWindowsTest, ASurveyRewardWithBadArgumentsPaysNothingButClosesTheSurveyWall) {
  // ExpectRefused clears pollra before each opening, so every refusal must close the survey wall
  // exactly once by itself.
  ExpectRefused(
      "CashWindow",
      {
          {"no arguments", MsgArgs(), "CashWindow: opening argument 0 (amount) is missing or not an integer"},
          {"negative amount", MsgArgs::Of(-1, Vuxa::GameSDK::user()), "(amount) -1 is outside 0..1000000"},
          {"absurd amount", MsgArgs::Of(2000000, Vuxa::GameSDK::user()), "(amount) 2000000 is outside 0..1000000"},
          {"amount as text", MsgArgs::Of(std::string("30")), "(amount) is missing or not an integer"},
          {"a record of another kind", MsgArgs::Of(30, std::string("user")),
           "(user record) is missing or of another type"},
      },
      [this] { EXPECT_EQ(pollra, std::vector<bool>{false}); });
  EXPECT_TRUE(Params("increaseProperty").empty());
  CashWindow* win = Open<CashWindow>(MsgArgs::Of(12));
  ASSERT_TRUE(win->btn_get.Get()->Click());
  EXPECT_EQ(CashCredits(), std::vector<int>{12});
}

}  // namespace
