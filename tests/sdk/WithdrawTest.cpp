// Finishing a withdrawal: the confirmation twins (address, terms, verification code, the answer
// codes), the history twins (date, amount, state and a failed exchange's explanation), the
// fonts that draw their texts, and the simulator's cash-out desk behind them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "CashOutFixture.h"
#include "SdkFixture.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "framework/GameBoot.h"
#include "framework/LocalSave.h"
#include "framework/StateReport.h"
#include "sdk/ExchangeWindows.h"
#include "sdk/SdkWindowKit.h"
#include "sdk/SimuExchange.h"
#include "sdk/SimuShop.h"

namespace {

using namespace Vuxa::exchange_text;
using Vuxa::ExchangeConfirm;
using Vuxa::ExchangeStatusList;

// Several expectations spell out parts of this address: the red text of the message box, the
// masked "al***@example.com" in the log, and the searches for "alice.smith" in the log and "alice"
// in the saved store. A new address means changing those literals as well, or the searches would
// pass without checking anything.
constexpr const char* kAddress = "alice.smith@example.com";
constexpr const char* kGoogle = "vuxa-simu-googleShop-1";  // a $5 card of the simulated shop

// What a card of the simulated shop costs in cash and pays in cents.
std::pair<int, int> CostAndValue(const std::string& itemId) {
  // The first card with a matching id wins. consumes.at(0) throws for a card without a cost, so
  // such a card ends the test instead of counting as free.
  for (const auto& group : Vuxa::SimuShop::Groups())
    for (const auto& item : group.taskList)
      if (item.taskId == itemId) return {item.consumes.at(0).value, item.cashReward.cashAmount};
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with a cost
  // and a value of 0.
  ADD_FAILURE() << "no card " << itemId << " in the simulated shop";
  return {0, 0};
}

// The phone's time zone for one test.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the environment changes.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // The C library keeps its own reading of TZ; tzset makes it take over the new value for the
    // local-time calls that follow.
    tzset();
  }
  ~TimeZone() {
    // An empty old_ stands for "nothing to restore", so the variable is removed. Setting it to an
    // empty string would not give the system's default zone back.
    if (old_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  std::string old_;
};

// Counts the UpdateExchangeView messages that arrive while it exists. The listener is registered
// with the object's own address, so the object has to stay where it was built.
struct ExchangeViews {
  ExchangeViews() { subs.Listen<Vuxa::msg::UpdateExchangeView>(this, &ExchangeViews::On); }
  void On() { ++exchangeView; }
  int exchangeView = 0;
  Subscriptions subs;
};

class WithdrawTest : public cashouttest::CashOutTest {
 protected:
  // The task id travels as a std::string argument. The type matters: a window opened with the
  // number 42 instead is expected to close by itself.
  ExchangeConfirm* OpenConfirm(const char* name = "CashConfirm", const char* taskId = "t-1") {
    return OpenSdk<ExchangeConfirm>(name, MsgArgs::Of(std::string(taskId)));
  }
  // Fills the form and presses confirm (the toggle as given).
  void Confirm(ExchangeConfirm* w, const std::string& address, bool terms, const std::string& code = "") {
    w->inAccount.Get()->SetText(address);
    w->inVerification.Get()->SetText(code);
    w->toggle.Get()->SetIsOn(terms);
    Step();  // the confirm button follows the toggle
    // The handler is called directly and not through the button, so it runs even while the button
    // is disabled. That is how a confirm with the toggle off can reach the "read the terms" tip.
    w->OnConfirmClick();
  }
  // The window asks for its list while it opens, so the answer can only be given afterwards. The
  // spelling of the call's name has to match the one the window sends.
  ExchangeStatusList* OpenHistory(const char* name, const std::string& answer) {
    auto* w = OpenSdk<ExchangeStatusList>(name, MsgArgs::Of(std::string("t-1")));
    Answer("exchangeSingleHistroy", answer);
    return w;
  }
  // Rows are the direct children of the content node, in the order of the answer's data, so row 0
  // is the first entry. The index must be below LineCount().
  static engine::GameObject* Line(ExchangeStatusList* w, int i) {
    return w->content.Get()->transform().GetChild(i)->gameObject();
  }
  static std::string LineText(ExchangeStatusList* w, int i, const char* path) {
    return Vuxa::SdkWindowKit::TextIn(Line(w, i), path)->text;
  }
};

// ---- Confirmation ----

TEST_F(WithdrawTest, EveryAnswerCodeEndsAsTheTableSays) {
  struct Case {
    const char* answer;
    const char* tip;  // nullptr: no tip
    bool staysOpen;
  };
  const Case cases[] = {
      {R"({"code":0})", nullptr, false},
      {R"({"code":402})", nullptr, true},
      {R"({"code":403})", kBadAddress, true},
      {R"({"code":404})", kBadCode, true},
      {R"({"code":401})", kNetwork, true},
      {R"({"code":-1})", kNetwork, true},
      {"", kNetwork, true},  // an empty answer reads as -2
  };
  for (const Case& c : cases) {
    // The last three cases expect the same network tip. Without closing the previous one, a case
    // that showed no tip at all would still pass.
    CloseTip();
    ExchangeConfirm* w = OpenConfirm();
    ASSERT_NE(w, nullptr);
    Confirm(w, kAddress, true);
    // Makes sure the request really went out with the window's task id before it is answered; if
    // not, the remaining checks would mean nothing.
    ASSERT_EQ(LastParams("exchange").value("taskId", ""), "t-1") << c.answer;
    Answer("exchange", c.answer);
    Step();  // the overlay sees its request answered
    EXPECT_FALSE(SdkOpen("Loading")) << c.answer;
    EXPECT_EQ(FloatTipText(), c.tip ? c.tip : "<no tip>") << c.answer;
    EXPECT_EQ(SdkOpen("CashConfirm"), c.staysOpen) << c.answer;
    if (SdkOpen("CashConfirm")) sdkWindows().CloseWindow("CashConfirm");
    // Gives the closing window time to go before the next case opens one under the same name.
    RunFor(0.6);
  }
}

TEST_F(WithdrawTest, ASuccessClosesAtOnceAndTellsTheScreensOnceTheDataIsFresh) {
  ExchangeViews bus;
  ExchangeConfirm* w = OpenConfirm("PPConfirm");
  Confirm(w, kAddress, true);
  // Remembers how many requests had been sent before the success, so that AnswerSince below deals
  // only with the refresh that the success sets off.
  const size_t mark = sent.size();
  const size_t userAsks = Calls("getUserInfo");
  Answer("exchange", R"({"code":0})");
  EXPECT_FALSE(SdkOpen("PPConfirm"));
  EXPECT_EQ(Calls("getUserInfo"), userAsks + 1);
  // The refresh has been asked for but not answered, so the screens must not be told yet; they
  // would redraw with the old balance.
  EXPECT_EQ(bus.exchangeView, 0);
  // All four requests are answered with an empty text. The message must still go out once, so it
  // depends on the requests having ended and not on what they brought.
  AnswerSince(mark, {"getUserInfo", "getTaskList", "getCheckInList", "getOnlineParams"}, "");
  EXPECT_EQ(bus.exchangeView, 1);
}

TEST_F(WithdrawTest, TheAddressIsCheckedBeforeTheTermsAndNothingIsSentUntilBothPass) {
  ExchangeConfirm* w = OpenConfirm();
  EXPECT_FALSE(w->btnConfirm.Get()->interactable());
  EXPECT_FALSE(w->toggle.Get()->isOn());
  // Both the address and the terms are missing here, and the tip names the address: this is what
  // fixes the order of the two checks.
  Confirm(w, "", false);
  EXPECT_EQ(FloatTipText(), kNoAddress);
  Confirm(w, kAddress, false);
  EXPECT_EQ(FloatTipText(), kReadTerms);
  EXPECT_FALSE(w->btnConfirm.Get()->interactable());
  w->toggle.Get()->SetIsOn(true);
  Step();
  EXPECT_TRUE(w->btnConfirm.Get()->interactable());
  EXPECT_EQ(Calls("exchange"), 0u);
}

TEST_F(WithdrawTest, AnAddressThatIsNoEmailAddressNeverLeavesTheWindow) {
  const std::string longLocal(10000, 'a');
  // Each entry breaks the form in its own way: no @, a local part of 10000 letters, a domain
  // without a dot, markup characters, two @ signs, and a letter outside ASCII.
  const std::string cases[] = {"not-an-address",  longLocal + "@example.com", "alice@example",
                               "<b>@example.com", "alice@@example.com",       "alice@example.c\xC3\xA9m"};
  ExchangeConfirm* w = OpenConfirm();
  for (const std::string& address : cases) {
    CloseTip();
    engine::LogCapture cap;
    Confirm(w, address, true);
    EXPECT_EQ(FloatTipText(), kBadAddress) << address.substr(0, 40);
    w->OnSendClick();
    EXPECT_EQ(FloatTipText(), kBadAddress) << address.substr(0, 40);
    // The refused text is user input too, so the window may report the refusal but must not write
    // the address itself to the log.
    for (const auto& line : cap.Lines()) EXPECT_EQ(line.text.find(address), std::string::npos);
  }
  // Both ways out are counted together, since the address leaves either with the exchange or with
  // the request for a code.
  EXPECT_EQ(Calls("exchange") + Calls("sendCaptcha"), 0u);
  EXPECT_TRUE(SdkOpen("CashConfirm"));

  // The field drops control characters as they are typed; what it keeps goes out clean.
  Confirm(w,
          "ali\x01"
          "ce@exam\nple.com",
          true);
  ASSERT_EQ(Calls("exchange"), 1u);
  const std::string account = LastParams("exchange").value("account", "");
  // Where char is signed, bytes from 0x80 upwards are negative. The test c >= 0 keeps them from
  // being taken for control characters.
  EXPECT_TRUE(std::none_of(account.begin(), account.end(), [](char c) { return c >= 0 && c < 0x20; })) << account;
}

TEST(WithdrawTexts, ControlCharactersAndOverlongAddressesAreNoAddresses) {
  for (const std::string& bad :
       {std::string("ali\x01"
                    "ce@example.com"),
        std::string("alice@exam\nple.com"), std::string("alice@example.com\x7F"),
        std::string(250, 'a') + "@example.com", std::string(1000000, ' ') + "a@b.cd", std::string()})
    EXPECT_FALSE(CheckedAddress(bad)) << bad.substr(0, 30);
  // Leading and trailing spaces and tabs are trimmed, while underscore, hyphen and several dots
  // are kept. The "?" stands in for a refusal, so a failure prints a readable difference instead
  // of reading an empty result.
  EXPECT_EQ(CheckedAddress(" a_b-c.d@x.example.info\t").value_or("?"), "a_b-c.d@x.example.info");
}

TEST_F(WithdrawTest, SurroundingSpaceIsDroppedAndATypedCodeGoesWithTheExchange) {
  ExchangeConfirm* w = OpenConfirm();
  Confirm(w, "  bob_1@mail.example.org\t", true);
  Vuxa::Json p = LastParams("exchange");
  EXPECT_EQ(p.value("account", ""), "bob_1@mail.example.org");
  // The default "?" tells a missing key from an empty one: the captcha has to be sent even when no
  // code was typed.
  EXPECT_EQ(p.value("captcha", "?"), "");
  // 402 leaves the window open, which lets the same form be filled in and sent a second time
  // below.
  Answer("exchange", R"({"code":402})");
  Confirm(w, kAddress, true, "834211");
  p = LastParams("exchange");
  EXPECT_EQ(p.value("account", ""), kAddress);
  EXPECT_EQ(p.value("captcha", ""), "834211");
  EXPECT_EQ(Calls("exchange"), 2u);
}

TEST_F(WithdrawTest, ASentCodeIsConfirmedInAMessageBoxAndAFailedSendAsksForTheNetwork) {
  ExchangeConfirm* w = OpenConfirm();
  w->inAccount.Get()->SetText("");
  w->OnSendClick();
  EXPECT_EQ(FloatTipText(), kNoAddress);
  EXPECT_EQ(Calls("sendCaptcha"), 0u);

  w->inAccount.Get()->SetText(kAddress);
  w->OnSendClick();
  EXPECT_EQ(LastParams("sendCaptcha").value("account", ""), kAddress);
  // An answer that can be read counts as a sent code even with code 7; only the empty answer at
  // the end of this test is treated as a failed send.
  Answer("sendCaptcha", R"({"code":7})");  // whatever its code
  Step();
  EXPECT_FALSE(SdkOpen("Loading"));
  // The words are joined by no-break spaces, except for the ordinary space between "to" and
  // "your". The two look alike in an editor, but the comparison tells them apart, so copy the
  // escapes when changing the text.
  EXPECT_EQ(MessageBoxText(),
            "Verification\u00A0code\u00A0has\u00A0been\u00A0sent\u00A0to your\u00A0email\uFF1A\n"
            "\u201C<color=red>alice.smith@example.com</color>\u201D");
  sdkWindows().CloseWindow("Confirm");
  CloseTip();
  w->OnSendClick();
  Answer("sendCaptcha", "");
  EXPECT_EQ(FloatTipText(), kNetwork);
}

TEST_F(WithdrawTest, TheAddressAndTheCodeNeverReachTheLog) {
  // The capture starts before the window opens and lasts beyond the exchange, so it covers the
  // sending of the code, the confirmation and the closing.
  engine::LogCapture cap;
  ExchangeConfirm* w = OpenConfirm();
  w->inAccount.Get()->SetText(kAddress);
  w->OnSendClick();
  Answer("sendCaptcha", R"({"code":0})");
  Confirm(w, kAddress, true, "834211");
  Answer("exchange", R"({"code":0})");
  RunFor(1);
  for (const auto& line : cap.Lines()) {
    EXPECT_EQ(line.text.find("alice.smith"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("834211"), std::string::npos) << line.text;
  }
  // The masked form keeps the first two letters and the domain. Finding it proves that the address
  // was logged in this form; a log that stayed silent would pass the two searches above as well.
  EXPECT_TRUE(cap.Contains("al***@example.com"));
}

TEST_F(WithdrawTest, AnSdkThatNeverAnswersGivesTheScreenBackAndALateAnswerStillCounts) {
  ExchangeConfirm* w = OpenConfirm();
  Confirm(w, kAddress, true);
  EXPECT_TRUE(SdkOpen("Loading"));
  // Twelve seconds outlast the wait of the loading overlay. Only the overlay goes; the form stays,
  // so the answer that follows still has a window to act on.
  RunFor(12);
  EXPECT_FALSE(SdkOpen("Loading"));
  EXPECT_TRUE(SdkOpen("CashConfirm"));
  Answer("exchange", R"({"code":403})");
  EXPECT_EQ(FloatTipText(), kBadAddress);

  auto* h = OpenSdk<ExchangeStatusList>("CashExchangeStatus", MsgArgs::Of(std::string("t-1")));
  RunFor(12);
  EXPECT_FALSE(SdkOpen("Loading"));
  EXPECT_EQ(h->LineCount(), 0);
}

TEST_F(WithdrawTest, OpeningWithoutATaskIdClosesAtOnceAndAsksNothing) {
  for (const char* name : {"CashConfirm", "PPConfirm", "CashExchangeStatus", "PPExchangeStatus"}) {
    engine::LogCapture cap;
    sdkWindows().OpenWindow(name, MsgArgs::Of(42));
    RunFor(0.6);
    EXPECT_FALSE(SdkOpen(name)) << name;
    EXPECT_TRUE(cap.Contains("opened without a task id")) << name;
  }
  EXPECT_EQ(Calls("exchangeSingleHistroy"), 0u);
}

TEST_F(WithdrawTest, TheStateReportCountsTheSimulatedExchanges) {
  // Puts exactly the price of one card into the saved cash, since an exchange that the balance
  // does not cover is refused and would leave nothing to count.
  Vuxa::LocalSave::SetInt(Vuxa::SDKSimulator::kSaveKey, CostAndValue(kGoogle).first);
  Vuxa::SimuExchange::Exchange(kAddress, kGoogle, "");
  const nlohmann::json report = StateReport::Build();
  EXPECT_EQ(report["sdk"]["exchanges"], 1);
  EXPECT_EQ(report["sdk"]["ppCoin"], Vuxa::GameSDK::user()->ppCoin);
}

// ---- History ----

TEST_F(WithdrawTest, AFailedExchangeIsBoldRedWithAQuestionMarkAndExplainsItself) {
  // 1609459200000 is midnight UTC on 1 January 2021. In any zone west of UTC the same moment is
  // still 31/12/2020, so the zone must be fixed before the rows are drawn.
  TimeZone utc("UTC");
  auto* w = OpenHistory("PPExchangeStatus", R"({"code":0,"data":[
      {"exchangeAmount":1234,"cashAmount":50,"exchangeStatus":3,"exchangeTime":1609459200000},
      {"exchangeAmount":250,"exchangeStatus":2,"exchangeTime":1609459200000},
      {"exchangeAmount":500,"exchangeStatus":3,"exchangeTime":1609459200000,"userTips":"Card out of stock"}]})");
  ASSERT_EQ(w->LineCount(), 3);
  Step();
  EXPECT_FALSE(SdkOpen("Loading"));
  EXPECT_EQ(LineText(w, 0, "txtTime"), "01/01/2021");
  // Amounts are in cents: 1234 becomes 12.34 with the sign behind it. This history uses
  // exchangeAmount and ignores the cashAmount of 50 in the same entry.
  EXPECT_EQ(LineText(w, 0, "txtGift"), "12.34$");
  EXPECT_EQ(LineText(w, 0, "txtStatus"), "Failed");
  auto* status = Vuxa::SdkWindowKit::TextIn(Line(w, 0), "txtStatus");
  EXPECT_TRUE(status->bold);
  EXPECT_EQ(status->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(Shown(Line(w, 0)->Find("txtStatus/imgWhat")));
  ASSERT_TRUE(status->gameObject()->GetComponent<engine::Button>()->Click());
  // The first row has no userTips, so the default text appears. This check ties it to the support
  // address in the options; the next one spells out the whole wording with the default address.
  EXPECT_EQ(MessageBoxText(), DefaultFailedTips(GameBoot::Options().supportEmail));
  EXPECT_EQ(MessageBoxText(),
            "Due to the busy sever and a large number of applicants.Please re-enter the <color=red>correct email "
            "address</color> and we will work on it soon.\nIf you have any other questions, please email "
            "<color=red> \"" +
                std::string(BootOptions::kDefaultSupportEmail) + "\" </color>^.^ ");

  EXPECT_EQ(LineText(w, 1, "txtStatus"), "Success");
  // Trailing zeros are dropped: 250 cents show as 2.5 and not as 2.50.
  EXPECT_EQ(LineText(w, 1, "txtGift"), "2.5$");
  EXPECT_FALSE(Vuxa::SdkWindowKit::TextIn(Line(w, 1), "txtStatus")->bold);
  EXPECT_FALSE(Shown(Line(w, 1)->Find("txtStatus/imgWhat")));
  // The box opened from the first row has not been closed, so its text has to give way to this
  // row's own explanation.
  ASSERT_TRUE(
      Vuxa::SdkWindowKit::TextIn(Line(w, 2), "txtStatus")->gameObject()->GetComponent<engine::Button>()->Click());
  EXPECT_EQ(MessageBoxText(), "Card out of stock");
}

TEST_F(WithdrawTest, TheGiftCardHistoryShowsTheCardAmountInFront) {
  auto* w = OpenHistory("CashExchangeStatus", R"({"code":0,"data":[{"exchangeAmount":1,"cashAmount":1234,
      "exchangeStatus":1,"exchangeTime":1609459200000},{"cashAmount":500,"exchangeStatus":0,"exchangeTime":0}]})");
  ASSERT_EQ(w->LineCount(), 2);
  // The gift-card twin reads cashAmount instead: 1234 cents give $12.34 and 500 give $5, while the
  // exchangeAmount of 1 is ignored and may be missing altogether.
  EXPECT_EQ(LineText(w, 0, "txtGift"), "$12.34");
  EXPECT_EQ(LineText(w, 0, "txtStatus"), "Redeeming");
  EXPECT_EQ(LineText(w, 1, "txtGift"), "$5");
  EXPECT_EQ(LineText(w, 1, "txtStatus"), "Not");
}

TEST_F(WithdrawTest, UnknownStatesAndTimesOutsideTheCalendarShowEmptyWithAWarning) {
  engine::LogCapture cap;
  auto* w = OpenHistory("PPExchangeStatus", R"({"code":0,"data":[
      {"exchangeAmount":100,"exchangeStatus":9,"exchangeTime":1609459200000},
      {"exchangeAmount":100,"exchangeStatus":-1,"exchangeTime":9223372036854775807},
      {"exchangeAmount":100,"exchangeStatus":4,"exchangeTime":-9223372036854775807},
      {"exchangeAmount":100,"exchangeStatus":5,"exchangeTime":253402300800000}]})");
  ASSERT_EQ(w->LineCount(), 4);
  EXPECT_EQ(LineText(w, 0, "txtStatus"), "");
  EXPECT_FALSE(Shown(Line(w, 0)->Find("txtStatus/imgWhat")));
  // The times of rows 1 and 2 lie at the two ends of the 64-bit range, where a careless conversion
  // would overflow; they must come out as an empty text.
  EXPECT_EQ(LineText(w, 1, "txtTime"), "");
  EXPECT_EQ(LineText(w, 2, "txtTime"), "");
  // State and time are judged separately: this row has no date and still shows its state.
  EXPECT_EQ(LineText(w, 2, "txtStatus"), "Terminated");
  // This row's time is the first moment of the year 10000 in UTC. West of UTC it is still 9999,
  // and this test fixes no zone, so only the state is compared.
  EXPECT_EQ(LineText(w, 3, "txtStatus"), "Agreed");
  EXPECT_TRUE(cap.Contains("unknown exchange status 9"));
  EXPECT_TRUE(cap.Contains("outside the calendar"));
}

TEST_F(WithdrawTest, NoListLeavesTheHistoryEmptyAndAReopeningStartsAfresh) {
  auto* w = OpenHistory("PPExchangeStatus", R"({"code":-1})");
  EXPECT_EQ(w->LineCount(), 0);
  sdkWindows().CloseWindow("PPExchangeStatus");
  RunFor(0.6);
  // The entry has no exchangeTime, and it must still become a row.
  w = OpenHistory("PPExchangeStatus", R"({"code":0,"data":[{"exchangeAmount":100,"exchangeStatus":2}]})");
  EXPECT_EQ(w->LineCount(), 1);
  sdkWindows().CloseWindow("PPExchangeStatus");
  RunFor(0.6);
  w = OpenSdk<ExchangeStatusList>("PPExchangeStatus", MsgArgs::Of(std::string("t-2")));
  // The new request has not been answered yet, so any row seen here would be left over from t-1.
  EXPECT_EQ(w->LineCount(), 0);
  EXPECT_EQ(LastParams("exchangeSingleHistroy").value("taskId", ""), "t-2");
}

TEST(WithdrawTexts, DatesAreTheDayOfThePhonesTimeZone) {
  TimeZone utc("UTC");
  EXPECT_EQ(DateText(1609459200000), "01/01/2021");
  // One millisecond before midnight still belongs to the old day, so the milliseconds must not be
  // rounded up.
  EXPECT_EQ(DateText(1609459199999), "31/12/2020");
  // Zero is an ordinary date here, not a sign for "no time".
  EXPECT_EQ(DateText(0), "01/01/1970");
  // EST5 is five hours behind UTC, so midnight UTC is 19:00 on the day before. The two zone
  // objects are destroyed in reverse order: this one puts UTC back, then the first restores the
  // original zone.
  TimeZone ny("EST5");
  EXPECT_EQ(DateText(1609459200000), "31/12/2020");
}

TEST(WithdrawTexts, EveryTextOfTheWindowsHasItsGlyphs) {
  engine::FontCache fonts(nullptr);
  ASSERT_TRUE(fonts.ok());
  for (bool bold : {false, true}) {
    for (const std::string& text :
         {CodeSentText(kAddress), DefaultFailedTips(BootOptions::kDefaultSupportEmail), std::string(kNoAddress),
          std::string(kReadTerms), std::string(kNetwork), std::string(kBadAddress), std::string(kBadCode)})
      EXPECT_TRUE(fonts.MissingGlyphs(text, bold).empty()) << text;
  }
  // The full-width colon comes from the fallback face, and the measure counts it.
  EXPECT_GT(fonts.Width("a\uFF1A", 36, false), fonts.Width("a", 36, false));
  // The character takes four bytes in UTF-8 but counts as one missing glyph, so the text is
  // examined by character and not by byte.
  EXPECT_EQ(fonts.MissingGlyphs("\U0001F600", false).size(), 1u);  // nothing here draws emoji
}

// ---- The simulator's cash-out desk ----

class SimuDeskTest : public sdktest::SimulatorFixture {
 protected:
  void SetUp() override {
    SimulatorFixture::SetUp();
    // With a fixed clock, exchange times can be compared exactly and settling happens only when a
    // test moves the time forward.
    engine::Clock::SetFixedMs(1'700'000'000'000);
    // The desk's captcha state is shared by the whole process, so a code sent in an earlier test
    // could otherwise be accepted here.
    Vuxa::SimuExchange::ResetCaptcha();
  }
  void TearDown() override {
    engine::Clock::UseSystem();
    // The settings are static and would carry over into later tests. The constant is in
    // milliseconds and the setter takes seconds, hence the division.
    Vuxa::SimuExchange::SetSettleSeconds(Vuxa::SimuExchange::kSettleMs / 1000.0);
    Vuxa::SimuExchange::SetFailPercent(Vuxa::SimuExchange::kFailPercent);
    SimulatorFixture::TearDown();
  }
  int Exchange(const std::string& account, const std::string& taskId, const std::string& code = "") {
    // -99 is no answer code, so it shows that the callback never came. The callback writes into
    // this local variable, so Settle() must deliver the answer before the method returns.
    int got = -99;
    sdk->exchange(account, taskId, code, [&](int c) { got = c; });
    Settle();
    return got;
  }
  // A missing list and an empty one both come back as an empty vector. Asking also settles what is
  // due and pays failures back, so a call can change Cash().
  std::vector<Vuxa::ExchangeItem> History(const std::string& taskId) {
    std::vector<Vuxa::ExchangeItem> out;
    sdk->exchangeList(taskId, [&](std::optional<std::vector<Vuxa::ExchangeItem>> l) { out = l.value_or(out); });
    Settle();
    return out;
  }
  static int Cash() { return Vuxa::LocalSave::GetInt(Vuxa::SDKSimulator::kSaveKey, 0); }
  static int PP() { return Vuxa::LocalSave::GetInt(Vuxa::SimuExchange::kPPCoinKey, 0); }
};

TEST_F(SimuDeskTest, TheAddressChoosesTheCode) {
  const int cost = CostAndValue(kGoogle).first;
  const int start = 3 * cost;
  Vuxa::LocalSave::SetInt(Vuxa::SDKSimulator::kSaveKey, start);
  EXPECT_EQ(Exchange("alice.example.com", kGoogle), 403);
  EXPECT_EQ(Exchange("limit@example.com", kGoogle), 402);
  EXPECT_EQ(Exchange("wrongcode@example.com", kGoogle), 404);
  EXPECT_EQ(Exchange(kAddress, kGoogle, "1234"), 404);  // no code was sent
  EXPECT_EQ(Exchange(kAddress, "no-such-item"), 402);
  // None of the five refusals above may cost anything or leave an entry in the history.
  EXPECT_EQ(Cash(), start);
  EXPECT_TRUE(History(kGoogle).empty());
  int sent = -99;
  // Keeps three outcomes apart: -99 if no answer came, -98 if the answer was null, otherwise its
  // code.
  sdk->sendCaptcha(kAddress, [&](std::shared_ptr<Vuxa::CaptchaReturn> r) { sent = r ? r->code : -98; });
  Settle();
  EXPECT_EQ(sent, 0);
  // A malformed code is refused without using up the one that was sent, so the next exchange can
  // still succeed.
  EXPECT_EQ(Exchange(kAddress, kGoogle, "12ab"), 404);
  EXPECT_EQ(Exchange(kAddress, kGoogle, "834211"), 0);
  EXPECT_EQ(Exchange(kAddress, kGoogle, "834211"), 404);  // a code is good once
  EXPECT_EQ(Exchange(kAddress, kGoogle), 0);
  EXPECT_EQ(Cash(), start - 2 * cost);
  // The store keeps neither the address nor the code.
  const std::string saved = Vuxa::LocalSave::GetString(Vuxa::SimuExchange::kHistoryKey, "");
  // Shows first that the store holds the exchange; in an empty store the two searches below would
  // prove nothing.
  EXPECT_NE(saved.find(kGoogle), std::string::npos);
  EXPECT_EQ(saved.find("alice"), std::string::npos);
  EXPECT_EQ(saved.find("834211"), std::string::npos);
}

TEST_F(SimuDeskTest, ABalanceThatDoesNotCoverTheCostIsRefused) {
  // With 60 coins the price of 100 is refused, the price of 50 leaves 10, and a second 50 is
  // refused again. Only the paid exchange enters the history.
  Vuxa::LocalSave::SetInt(Vuxa::SimuExchange::kPPCoinKey, 60);
  EXPECT_EQ(Exchange(kAddress, "vuxa-simu-pp-2"), 402);  // costs 100
  EXPECT_EQ(Exchange(kAddress, "vuxa-simu-pp-1"), 0);    // costs 50
  EXPECT_EQ(PP(), 10);
  EXPECT_EQ(Exchange(kAddress, "vuxa-simu-pp-1"), 402);
  ASSERT_EQ(History("vuxa-simu-pp-1").size(), 1u);
  EXPECT_EQ(History("vuxa-simu-pp-1")[0].exchangeAmount, 50);
}

TEST_F(SimuDeskTest, TheHistoryGrowsAndSettlesAfterAMinuteOneInFiveFailingAndPayingBack) {
  const auto [cost, value] = CostAndValue(kGoogle);
  constexpr int kCount = 200;  // the card's whole stock
  const int start = kCount * cost;
  Vuxa::LocalSave::SetInt(Vuxa::SDKSimulator::kSaveKey, start);
  engine::Random::Seed(7);
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(Exchange(kAddress, kGoogle), 0);
  std::vector<Vuxa::ExchangeItem> list = History(kGoogle);
  ASSERT_EQ(list.size(), static_cast<size_t>(kCount));
  EXPECT_EQ(Vuxa::SimuExchange::HistoryLength(), kCount);
  for (const auto& e : list) {
    EXPECT_EQ(e.exchangeStatus, 1);
    EXPECT_EQ(e.cashAmount, value);
    EXPECT_EQ(e.exchangeTime, 1'700'000'000'000);
  }
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Exchange(kAddress, kGoogle), 402);  // sold out (and nothing left to pay with)
  // Checks both sides of the limit: one millisecond short of the settle time the state is still 1,
  // and with the next millisecond it is settled.
  engine::Clock::AdvanceMs(Vuxa::SimuExchange::kSettleMs - 1);
  EXPECT_EQ(History(kGoogle)[0].exchangeStatus, 1);
  engine::Clock::AdvanceMs(1);
  int failed = 0, withTips = 0;
  for (const auto& e : History(kGoogle)) {
    ASSERT_TRUE(e.exchangeStatus == 2 || e.exchangeStatus == 3) << e.exchangeStatus;
    if (e.exchangeStatus == 3) ++failed;
    if (e.userTips && !e.userTips->empty()) ++withTips;
    if (e.exchangeStatus == 2) {
      EXPECT_FALSE(e.userTips && !e.userTips->empty());
    }
  }
  // One in five of 200 is 40; the bounds accept 21 to 59, which leaves room for the spread of
  // random draws.
  EXPECT_GT(failed, kCount / 10);
  EXPECT_LT(failed, kCount * 3 / 10);
  EXPECT_GT(withTips, 0);
  // Fewer tips than failures means that some failures carry no explanation, which is the case
  // where the history window falls back to its default text.
  EXPECT_LT(withTips, failed);
  EXPECT_EQ(Cash(), failed * cost);  // failures pay back, once
  // A second look at settled entries must not pay the failures back again.
  History(kGoogle);
  EXPECT_EQ(Cash(), failed * cost);
}

TEST_F(SimuDeskTest, ASetSettleTimeShortensTheWaitAndTheCountsFollowTheHistory) {
  const int cost = CostAndValue(kGoogle).first;
  Vuxa::LocalSave::SetInt(Vuxa::SDKSimulator::kSaveKey, 10 * cost);
  Vuxa::SimuExchange::SetSettleSeconds(2);
  engine::LogCapture cap;
  Vuxa::SimuExchange::SetSettleSeconds(-1);   // ignored, logged
  Vuxa::SimuExchange::SetSettleSeconds(1e9);  // more than a day: ignored
  EXPECT_TRUE(cap.Contains("SDK simulator: a settle time of -1 s is ignored"));
  EXPECT_TRUE(cap.Contains("SDK simulator: a settle time of 1000000000 s is ignored"));
  // Both refused values leave the 2 seconds set before them in force, instead of falling back to
  // the default.
  EXPECT_EQ(Vuxa::SimuExchange::SettleMs(), 2000);
  engine::Random::Seed(7);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Exchange(kAddress, kGoogle), 0);
  auto counts = Vuxa::SimuExchange::CountStatuses();
  EXPECT_EQ(counts.redeeming, 10);
  EXPECT_EQ(counts.success + counts.failed, 0);
  engine::Clock::AdvanceMs(1999);
  EXPECT_EQ(Vuxa::SimuExchange::CountStatuses().redeeming, 10);
  engine::Clock::AdvanceMs(1);
  counts = Vuxa::SimuExchange::CountStatuses();
  EXPECT_EQ(counts.redeeming, 0);
  EXPECT_EQ(counts.success + counts.failed, 10);
  int failed = 0;
  for (const auto& e : History(kGoogle)) failed += e.exchangeStatus == 3;
  EXPECT_EQ(failed, counts.failed);
  EXPECT_EQ(Cash(), counts.failed * cost);  // settling for the counts paid the failures back, once
}

TEST_F(SimuDeskTest, TheFailureShareIsASettingThatLeavesTheGamesDrawsAlone) {
  const int cost = CostAndValue(kGoogle).first;
  constexpr int kCount = 20;
  struct Case {
    int percent;
    int failedAtLeast, failedAtMost;
  };
  const Case cases[] = {{0, 0, 0}, {100, kCount, kCount}, {Vuxa::SimuExchange::kFailPercent, 1, kCount - 1}};
  // Empty in the first round, which has nothing to compare with; each later round must draw the
  // same number as the one before it.
  std::optional<int> nextDraw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    Vuxa::SimuExchange::SetFailPercent(c.percent);
    // History, stock, cash and seed are all reset, so the rounds differ only in the failure share.
    // Without the reset, entries of the previous round would be counted again.
    Vuxa::LocalSave::SetString(Vuxa::SimuExchange::kHistoryKey, "");
    Vuxa::SimuShop::ResetStock();
    Vuxa::LocalSave::SetInt(Vuxa::SDKSimulator::kSaveKey, kCount * cost);
    engine::Random::Seed(11);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(Exchange(kAddress, kGoogle), 0);
    // The same seed leaves the game's generator at the same place whatever the share and the fates.
    const int draw = engine::Random::Range(0, 1 << 30);
    if (nextDraw) {
      EXPECT_EQ(draw, *nextDraw);
    }
    nextDraw = draw;
    engine::Clock::AdvanceMs(Vuxa::SimuExchange::SettleMs());
    int failed = 0, withTips = 0;
    for (const auto& e : History(kGoogle)) {
      failed += e.exchangeStatus == 3;
      withTips += e.exchangeStatus == 3 && e.userTips && !e.userTips->empty();
    }
    EXPECT_GE(failed, c.failedAtLeast);
    EXPECT_LE(failed, c.failedAtMost);
    if (c.percent == 100) {
      EXPECT_GT(withTips, 0);
      EXPECT_LT(withTips, failed);  // with and without an explanation
    }
    EXPECT_EQ(Cash(), failed * cost);
  }
  engine::LogCapture cap;
  Vuxa::SimuExchange::SetFailPercent(-1);
  Vuxa::SimuExchange::SetFailPercent(101);
  EXPECT_TRUE(cap.Contains("SDK simulator: a failure share of -1% is ignored"));
  EXPECT_TRUE(cap.Contains("SDK simulator: a failure share of 101% is ignored"));
  // The last case of the loop set the default share, so this value shows that both out-of-range
  // calls changed nothing.
  EXPECT_EQ(Vuxa::SimuExchange::FailPercent(), Vuxa::SimuExchange::kFailPercent);
}

TEST_F(SimuDeskTest, ATaskFollowsItsExchangeAndAnUnreadableStoreStartsAgain) {
  Vuxa::SDKSimulator::SetTaskFunc([] { return std::make_shared<Vuxa::TaskItem>(); });
  auto tasks = [&] {
    std::vector<std::shared_ptr<Vuxa::TaskItem>> out;
    sdk->getTaskList<Vuxa::TaskItem>([&](std::vector<std::shared_ptr<Vuxa::TaskItem>> l) { out = std::move(l); });
    Settle();
    return out;
  };
  Vuxa::LocalSave::SetInt(Vuxa::SimuExchange::kPPCoinKey, 100);
  ASSERT_EQ(Exchange(kAddress, "vuxa-simu-pp-1"), 0);
  // The first task in the list is the one that follows vuxa-simu-pp-1; the checks below rely on
  // that position.
  EXPECT_EQ(tasks()[0]->exchangeStatus, 1);
  engine::Clock::AdvanceMs(Vuxa::SimuExchange::kSettleMs);
  const int settled = tasks()[0]->exchangeStatus;
  EXPECT_TRUE(settled == 2 || settled == 0) << settled;  // a failed one may be tried again

  engine::LogCapture cap;
  // Text that is not valid JSON counts as an empty history and is logged. The task then loses its
  // exchange and goes back to 0.
  Vuxa::LocalSave::SetString(Vuxa::SimuExchange::kHistoryKey, "{broken");
  EXPECT_TRUE(History("vuxa-simu-pp-1").empty());
  EXPECT_TRUE(cap.Contains("the saved exchange history cannot be read"));
  EXPECT_EQ(tasks()[0]->exchangeStatus, 0);
}

}  // namespace
