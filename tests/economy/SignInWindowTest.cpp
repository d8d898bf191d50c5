// The daily sign-in window: how it shows the SDK's check-in record, the close button and the
// check-in itself (ad, entry sent, the cash total taken over), what it refuses, and the simulated
// calendar behind it running on across a restart and a new UTC day.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/SignInWindow.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/VuxaMessages.h"
#include "framework/SettingsMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/SDKSimulator.h"
#include "sdk/SimuCalendar.h"
#include "ui/GameWindowFixture.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"

namespace {

using gamewintest::BusLog;
using gamewintest::GameWindowTest;
using Vuxa::CheckInInfo;

// That is 86,400,000 ms. Moving the clock by exactly this much changes the calendar day by one,
// whatever time of day the test starts at.
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

// A calendar of `entries` entries "day-1" … paying 10, 20, 30 …
std::shared_ptr<CheckInInfo> Calendar(int days, bool today, size_t entries = SignInWindow::kCalendarSize) {
  // A new record for each call. It is shared, so a test can keep its pointer and watch what the
  // window's check-in does to the very record the facade holds.
  auto info = std::make_shared<CheckInInfo>();
  info->checkInDays = days;
  info->todayHasCheckIn = today;
  for (size_t i = 0; i < entries; ++i) {
    const int n = static_cast<int>(i) + 1;
    // Ids, days and rewards count from one: index 0 becomes "day-1" paying 10, and index 7 becomes
    // "day-8" paying 80, the last figure in `kCoins`.
    info->checkInList.push_back({"day-" + std::to_string(n), n, "cashCoin", 10 * n});
  }
  return info;
}

// Writes into the facade's state directly, with no SDK traffic and no message. A window that is
// already open shows the new record only after RefreshUI or its own retry. Null stands for "no
// record yet".
void SetRecord(std::shared_ptr<CheckInInfo> info) {
  Vuxa::gamesdk_detail::State::Instance().checkInInfo = std::move(info);
}

// What the window shows.
struct Look {
  std::string ticks;  // '1' where a cell's tick is on, in entry order
  bool grid = false, day7 = false, bonus = false;
  std::string coins;  // the eight reward texts
  std::string button;
  bool usable = false, finger = false;
  // Compares every field, so a whole look can be checked at once, also against one saved earlier.
  // The case table fills the fields by position, so their order has to match it.
  bool operator==(const Look&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it when a comparison
// fails. Without it the message would show the struct's raw bytes.
void PrintTo(const Look& l, std::ostream* os) {
  *os << "ticks " << l.ticks << " grid " << l.grid << " day7 " << l.day7 << " bonus " << l.bonus << " coins " << l.coins
      << " button '" << l.button << "' usable " << l.usable << " finger " << l.finger;
}

// Reads only the object's own flag and ignores its parents, which is why ticks can still count as
// on while the grid around them is hidden. A missing object counts as off.
bool On(const engine::GameObject* go) { return go && go->activeSelf(); }

// A missing cell or text does not stop the reading: it gives tick '0' and coin "?", which then
// differs from the expected strings. The button and its label are taken without such a guard, so
// the window must be fully built.
Look LookOf(SignInWindow* w) {
  Look l;
  for (auto& cell : w->SignItems) {
    engine::GameObject* go = cell.Get();
    l.ticks += On(go ? go->Find("imgDone") : nullptr) ? '1' : '0';
    auto* coin = go ? go->Find("txtCoin") : nullptr;
    l.coins += (coin ? coin->GetComponent<engine::Text>()->text : std::string("?")) + " ";
  }
  l.grid = On(w->gameObject()->Find("imgBg/Grid"));
  l.day7 = On(w->SignItems[SignInWindow::kDay7].Get());
  l.bonus = On(w->SignItems[SignInWindow::kBonus].Get());
  l.button = w->btnSignIn.Get()->gameObject()->Find("Text")->GetComponent<engine::Text>()->text;
  l.usable = w->btnSignIn.Get()->interactable();
  l.finger = On(w->finger.Get());
  return l;
}

// The space at the end belongs to it, as LookOf adds one after each of the eight texts.
constexpr const char* kCoins = "+10 +20 +30 +40 +50 +60 +70 +80 ";

// The SDK layer's `CashChange` messages.
struct CashLog {
  std::vector<Vuxa::msg::CashChange> got;
  Subscriptions subs;
  // Listens from construction on, so `got` holds only messages sent during the test that built it.
  CashLog() { subs.Listen<Vuxa::msg::CashChange>(this, &CashLog::On); }
  void On(const Vuxa::msg::CashChange& m) { got.push_back(m); }
};

class SignInWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    bus = std::make_unique<BusLog>(std::initializer_list<SendType>{SendType::ShowCoin, SendType::UpdateCheckIn});
    cash = std::make_unique<CashLog>();
  }
  // The two listeners go first, in the reverse of SetUp, so neither outlives the game the base
  // fixture takes down.
  void TearDown() override {
    bus.reset();
    cash.reset();
    GameWindowTest::TearDown();
  }
  // The record is put in place before opening because the window reads it as it opens; with none
  // there it would start its retry timer instead.
  SignInWindow* OpenWith(std::shared_ptr<CheckInInfo> info) {
    SetRecord(std::move(info));
    return Open<SignInWindow>();
  }
  // The "id" of every check-in sent to the SDK.
  std::vector<std::string> CheckIns() const { return EventsOf("checkIn", "id"); }
  void AnswerCheckIn(const std::string& data) {
    // Searches from the newest call backwards. `sent` also holds ad requests and, in tests that
    // loop over cases, older check-ins, and the answer must carry the id of the latest one.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->api == "checkIn") {
        Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(it->id, data));
        return;
      }
    ADD_FAILURE() << "no check-in was sent";
  }
  // Presses the sign-in button and lets the ad be watched.
  void SignInWithAd(SignInWindow* w) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run.
    ASSERT_TRUE(w->btnSignIn.Get()->Click());
    AnswerAd("signIn", true);
  }

  std::unique_ptr<BusLog> bus;
  std::unique_ptr<CashLog> cash;
};

// One window stays open through all the cases, so each refresh must also undo what the one before
// it showed: the bonus view clears the week's ticks, and the last case has to bring the grid back.
TEST_F(SignInWindowTest, TheCalendarShowsTheRecordDayByDay) {
  struct Case {
    const char* what;
    int days;
    bool today;
    Look look;
  };
  // Seven days alone do not decide the view. With today collected the week's grid stays; once the
  // next day is open the bonus cell takes its place.
  const Case cases[] = {
      {"first day", 0, false, {"00000000", true, true, false, kCoins, "Watch Ad", true, true}},
      {"third day open", 2, false, {"11000000", true, true, false, kCoins, "Watch Ad", true, true}},
      {"sixth day collected", 6, true, {"11111100", true, true, false, kCoins, "Collected", false, false}},
      {"seventh day collected", 7, true, {"11111110", true, true, false, kCoins, "Collected", false, false}},
      // The eighth day: only the bonus cell, without its tick (the week's ticks stay under it).
      {"seventh day done, next day open", 7, false, {"11111110", false, false, true, kCoins, "Watch Ad", true, true}},
      {"twelve days, today collected", 12, true, {"00000001", false, false, true, kCoins, "Collected", false, false}},
      {"twelve days, today open", 12, false, {"00000000", false, false, true, kCoins, "Watch Ad", true, true}},
      {"a calendar reset to the start", 0, false, {"00000000", true, true, false, kCoins, "Watch Ad", true, true}},
  };
  SignInWindow* w = OpenWith(Calendar(0, false));
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRecord(Calendar(c.days, c.today));
    w->RefreshUI();
    EXPECT_EQ(LookOf(w), c.look);
    if (c.look.bonus) {
      EXPECT_EQ(TextAt(w, "imgBg/btnSigninDayN/txtDay"), "Daily Bonus");
    }
  }
}

TEST_F(SignInWindowTest, AShortCalendarIsReportedAndLeavesTheCellsAlone) {
  SignInWindow* w = OpenWith(Calendar(6, true));
  const Look before = LookOf(w);
  engine::LogCapture cap;
  auto shortOne = Calendar(2, false, 7);
  // 999 appears nowhere in the normal calendar, so even one cell filled from the short list would
  // change the coin texts compared below.
  for (auto& e : shortOne->checkInList) e.rewardAmount = 999;
  SetRecord(shortOne);
  w->RefreshUI();
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "CheckIn list length less than 8, it's length = 7"), 1);
  EXPECT_EQ(LookOf(w), before);
  // Nor can it be checked in on.
  w->SignIn();
  EXPECT_TRUE(CheckIns().empty());
  EXPECT_FALSE(shortOne->todayHasCheckIn);
}

TEST_F(SignInWindowTest, OpeningAsksForTheAnalyticsPointAndTheCloseButtonComesLater) {
  SignInWindow* w = OpenWith(Calendar(1, false));
  EXPECT_EQ(CountOf(Points(), "openSignInWin"), 1u);
  engine::Button* close = w->btnClose.Get();
  EXPECT_FALSE(Shown(close->gameObject()));
  // A hidden button refuses the press, so Click returns false and the window stays open.
  EXPECT_FALSE(close->Click());
  RunFor(1.2);
  EXPECT_FALSE(Shown(close->gameObject()));
  // Brings the time to 1.8 s. The button was still hidden at 1.2 s, so the delay must end between
  // the two.
  RunFor(0.6);
  ASSERT_TRUE(Shown(close->gameObject()));
  EXPECT_EQ(close->transform().localScale, w->closeDelay.closeScale());
  // Forgets earlier sounds, so the "click" found below comes from this press.
  ClearSounds();
  ASSERT_TRUE(close->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_FALSE(IsOpen("SignInWindow"));
  EXPECT_EQ(CountOf(Triggers(), "closeWindow"), 1u);
  EXPECT_TRUE(CheckIns().empty());
  // Opened again, the button waits again.
  Open<SignInWindow>();
  // `close` was taken before the window was closed, so this relies on the closed window being kept
  // and shown again rather than built anew.
  EXPECT_FALSE(Shown(close->gameObject()));
}

TEST_F(SignInWindowTest, AWatchedAdChecksInTheDueEntryAndClosesTheWindow) {
  struct Case {
    int days;
    const char* sentId;
  };
  // The due entry is the one at index `checkInDays`, held at the last: 3 days done gives index 3,
  // "day-4", while 12 days done still gives index 7, "day-8".
  const Case cases[] = {{0, "day-1"}, {3, "day-4"}, {6, "day-7"}, {7, "day-8"}, {12, "day-8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    auto info = Calendar(c.days, false);
    SignInWindow* w = OpenWith(info);
    ClearSounds();
    SignInWithAd(w);
    EXPECT_TRUE(Played("click"));
    ASSERT_FALSE(CheckIns().empty());
    // Earlier cases leave their check-ins in the list, so only the last one belongs to this case.
    EXPECT_EQ(CheckIns().back(), c.sentId);
    EXPECT_FALSE(IsOpen("SignInWindow"));
    // The facade's record says checked in before the SDK answers.
    EXPECT_TRUE(info->todayHasCheckIn);
    // The count is not held at the calendar's eight entries: 12 becomes 13.
    EXPECT_EQ(info->checkInDays, c.days + 1);
  }
}

TEST_F(SignInWindowTest, ARefusedAdChangesNothing) {
  auto info = Calendar(2, false);
  SignInWindow* w = OpenWith(info);
  const Look before = LookOf(w);
  ASSERT_TRUE(w->btnSignIn.Get()->Click());
  EXPECT_EQ(CountOf(Triggers(), "signIn"), 1u);
  AnswerAd("signIn", false);
  // Gives a delayed close, check-in or coin effect time to appear before the checks that there is
  // none.
  RunFor(0.5);
  EXPECT_TRUE(IsOpen("SignInWindow"));
  EXPECT_TRUE(CheckIns().empty());
  EXPECT_FALSE(info->todayHasCheckIn);
  EXPECT_EQ(info->checkInDays, 2);
  EXPECT_EQ(LookOf(w), before);
  EXPECT_EQ(bus->Count(SendType::ShowCoin), 0u);
}

TEST_F(SignInWindowTest, ASecondWatchedAdOnTheSameDayChecksNothingIn) {
  auto info = Calendar(2, false);
  SignInWindow* w = OpenWith(info);
  ASSERT_TRUE(w->btnSignIn.Get()->Click());
  ASSERT_TRUE(w->btnSignIn.Get()->Click());  // pressed twice before the first ad answered
  AnswerAd("signIn", true);
  // The first answer has already set `todayHasCheckIn` and raised the count from 2 to 3. This one
  // finds the day taken, so it must neither send "day-4" nor raise the count again.
  AnswerAd("signIn", true);
  EXPECT_EQ(CheckIns(), std::vector<std::string>{"day-3"});
  EXPECT_EQ(info->checkInDays, 3);
}

TEST_F(SignInWindowTest, WithoutARecordTheWindowTriesAgainEveryThreeSeconds) {
  SetRecord(nullptr);
  SignInWindow* w = Open<SignInWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->RetryPending());
  // The look before any record has been read. The retry that finds nothing must leave it as it is.
  const Look asBuilt = LookOf(w);
  RunFor(3.2);
  EXPECT_TRUE(w->RetryPending());  // still none: waiting again
  EXPECT_EQ(LookOf(w), asBuilt);
  // Nothing announces the new record; the window finds it on its next try.
  SetRecord(Calendar(3, true));
  RunFor(2.6);
  EXPECT_EQ(LookOf(w).ticks, "11100000");
  EXPECT_FALSE(w->RetryPending());
  // Long enough for further tries if the timer still ran. A record once found ends the retrying.
  RunFor(6);
  EXPECT_FALSE(w->RetryPending());
}

TEST_F(SignInWindowTest, BadCheckInAnswersPayNothing) {
  struct Case {
    const char* what;
    const char* answer;
    bool user;
    const char* logged;  // a fragment of the line that says why, or empty
  };
  // Each answer fails for one reason while the rest of it is plausible. The absurd total of
  // 2,000,000,000 still fits a 32-bit int, so overflow is not what stops it: the amount itself has
  // to be refused.
  const Case cases[] = {
      {"a failed check-in", R"({"code":-1})", true, ""},
      {"a negative reward", R"({"code":0,"data":{"rewardName":"cashCoin","rewardAmount":-5,"total":40}})", true,
       "check-in answer refused"},
      {"an absurd reward", R"({"code":0,"data":{"rewardName":"cashCoin","rewardAmount":5000000,"total":5000000}})",
       true, "check-in answer refused"},
      {"a negative total", R"({"code":0,"data":{"rewardName":"cashCoin","rewardAmount":20,"total":-20}})", true,
       "check-in answer refused"},
      {"an absurd total", R"({"code":0,"data":{"rewardName":"cashCoin","rewardAmount":20,"total":2000000000}})", true,
       "check-in answer refused"},
      {"no account record", R"({"code":0,"data":{"rewardName":"cashCoin","rewardAmount":20,"total":20}})", false,
       "without an account record"},
  };
  std::shared_ptr<Vuxa::UserInfo> user = Vuxa::GameSDK::user();
  ASSERT_NE(user, nullptr);
  // A start value other than zero, so that both a reset and a total taken over by mistake would
  // show.
  user->cashCoin = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case leaves the facade without an account. The local `user` keeps the record alive,
    // so its cash can still be read below.
    Vuxa::gamesdk_detail::State::Instance().user = c.user ? user : nullptr;
    SignInWindow* w = OpenWith(Calendar(1, false));
    SignInWithAd(w);
    // Started after the ad, so the lines captured come from the answer and not from the opening or
    // the check-in request.
    engine::LogCapture cap;
    ClearSounds();
    AnswerCheckIn(c.answer);
    RunFor(0.5);
    EXPECT_EQ(user->cashCoin, 7);
    EXPECT_EQ(bus->Count(SendType::ShowCoin), 0u);
    EXPECT_EQ(bus->Count(SendType::UpdateCheckIn), 0u);
    EXPECT_TRUE(cash->got.empty());
    EXPECT_FALSE(Played("cost"));
    EXPECT_FALSE(cap.Contains("checkIn 回调成功"));
    if (*c.logged) {
      EXPECT_TRUE(cap.Contains(c.logged));
    }
    // The window closed when the ad was watched, before the answer came, so a refused answer does
    // not bring it back.
    EXPECT_FALSE(IsOpen("SignInWindow"));
  }
}

// ---- Through the simulated SDK ----

// The simulator answers everything but the ad requests, which the test answers by hand.
class AdsByHandPlugin : public engine::NativePlugin {
 public:
  // `out` is borrowed, not owned: the list must outlive the plug-in.
  explicit AdsByHandPlugin(std::vector<sdktest::SentCall>* out) : out_(out) {}
  // Every call is recorded, so the fixture's searches through `sent` work as usual. Only "trigger"
  // is held back from the simulator, otherwise it would answer the ad before AnswerAd could.
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override {
    out_->push_back({callId, api, paramsJson});
    if (api != "trigger") Vuxa::SDKSimulator::sendMessage(callId, api, paramsJson);
  }

 private:
  std::vector<sdktest::SentCall>* out_;
};

class SignInThroughTheSimulatorTest : public SignInWindowTest {
 protected:
  void SetUp() override {
    SignInWindowTest::SetUp();
    // Replaced after the base SetUp, so this plug-in sees only the calls made from here on.
    engine::NativeBridge::Get().SetPlugin(std::make_unique<AdsByHandPlugin>(&sent));
  }
};

// What the facade held when `UpdateCheckIn` went out.
struct CheckInSnapshot {
  // Keeps the pointers rather than the day counts, so a replaced record can be told from an old
  // one changed in place.
  std::vector<std::shared_ptr<CheckInInfo>> seen;
  Subscriptions subs;
  CheckInSnapshot() { subs.Listen<msg::UpdateCheckIn>(this, &CheckInSnapshot::On); }
  void On() { seen.push_back(Vuxa::GameSDK::checkInInfo()); }
};

TEST_F(SignInThroughTheSimulatorTest, ACheckInIsPaidByTheSdkAndTheHudFollows) {
  std::shared_ptr<CheckInInfo> local = Vuxa::GameSDK::checkInInfo();
  ASSERT_NE(local, nullptr);
  ASSERT_EQ(local->checkInDays, 0);  // a new player
  std::shared_ptr<Vuxa::UserInfo> user = Vuxa::GameSDK::user();
  ASSERT_EQ(user->cashCoin, 0);
  const int firstDay = Vuxa::SimuCalendar::kEntries[0].rewardAmount;
  MainWindow* hud = MainWindow::Instance();
  engine::GameObject* hudTip = hud->btnSignIn.Get()->gameObject()->Find("imgTip");
  // Switched on by hand, so that finding it off at the end shows that the check-in turned it off.
  hudTip->SetActive(true);

  SignInWindow* w = Open<SignInWindow>();
  EXPECT_EQ(LookOf(w).button, "Watch Ad");
  CheckInSnapshot snapshot;
  SignInWithAd(w);
  EXPECT_EQ(CheckIns(), std::vector<std::string>{Vuxa::SimuCalendar::kEntries[0].id});
  EXPECT_FALSE(IsOpen("SignInWindow"));
  // Haptics and log are started afresh after the ad, so what they hold below comes from the SDK's
  // answer.
  haptics.clear();
  engine::LogCapture cap;
  // Time for the simulator's answer and for the data refresh that follows it.
  RunFor(1.0);

  EXPECT_EQ(user->cashCoin, firstDay);
  ASSERT_EQ(bus->Count(SendType::ShowCoin), 1u);
  EXPECT_EQ(bus->Of(SendType::ShowCoin)[0].Int(0), 2);
  ASSERT_EQ(cash->got.size(), 1u);
  // The player started with 0, so the new total and the amount added are the same figure here.
  EXPECT_EQ(cash->got[0].cash, firstDay);
  EXPECT_EQ(cash->got[0].added, firstDay);
  EXPECT_TRUE(Played("cost"));
  ASSERT_FALSE(haptics.empty());
  EXPECT_EQ(haptics.front(), engine::HapticTypes::Failure);  // the collection pattern
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, "checkIn 回调成功"), 1);
  // `UpdateCheckIn` comes once the SDK data are fresh: the facade then holds the SDK's own record.
  ASSERT_EQ(snapshot.seen.size(), 1u);
  ASSERT_NE(snapshot.seen[0], nullptr);
  // The old record was already raised to one day when the ad was watched, so the count alone would
  // prove nothing. The different pointer shows that fresh data replaced it.
  EXPECT_NE(snapshot.seen[0], local);
  EXPECT_EQ(snapshot.seen[0]->checkInDays, 1);
  EXPECT_TRUE(snapshot.seen[0]->todayHasCheckIn);
  EXPECT_EQ(Vuxa::GameSDK::user()->cashCoin, firstDay);
  EXPECT_FALSE(Shown(hudTip));

  // Opened again on the same day, there is nothing more to collect.
  w = Open<SignInWindow>();
  EXPECT_EQ(LookOf(w).button, "Collected");
  EXPECT_EQ(LookOf(w).ticks, "10000000");
  EXPECT_FALSE(w->btnSignIn.Get()->Click());
}

// The simulated calendar with the whole game around it, restarted on the same store.
class SignInCalendarTest : public uitest::HudTest {
 protected:
  // Talks to the SDK bridge directly, past the window and the facade. Null means that no result
  // came. The callback writes to a local variable by reference, so the answer has to arrive within
  // the 0.6 s wait, before the function returns.
  std::shared_ptr<Vuxa::CheckInResult> CheckIn(const std::string& id) {
    std::shared_ptr<Vuxa::CheckInResult> got;
    Vuxa::PelkoSDK::Instance()->checkIn(id, [&](std::shared_ptr<Vuxa::CheckInResult> r) { got = r; });
    RunFor(0.6);
    return got;
  }
  // CheckIn goes past the facade, so its record and user must be fetched again with this before
  // they are read.
  void Refresh() {
    bool done = false;
    Vuxa::GameSDK::UpdateSDKData([&] { done = true; });
    RunFor(0.6);
    ASSERT_TRUE(done);
  }
};

TEST_F(SignInCalendarTest, TheSimulatedCalendarRunsOnAcrossARestartAndAUtcDay) {
  using Vuxa::SimuCalendar::kEntries;
  ASSERT_NE(Vuxa::GameSDK::checkInInfo(), nullptr);
  EXPECT_EQ(Vuxa::GameSDK::checkInInfo()->checkInDays, 0);
  auto paid = CheckIn(kEntries[0].id);
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(paid->total, kEntries[0].rewardAmount);

  Restart();
  // Lets the restarted game load its record and user from the SDK before they are read.
  RunFor(1.0);
  auto info = Vuxa::GameSDK::checkInInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->checkInDays, 1);
  EXPECT_TRUE(info->todayHasCheckIn);
  auto user = Vuxa::GameSDK::user();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->chekckInDays, 1);
  EXPECT_TRUE(user->isTodayCheckIn);
  EXPECT_EQ(user->cashCoin, kEntries[0].rewardAmount);
  EXPECT_EQ(CheckIn(kEntries[1].id), nullptr);  // not twice a day

  engine::Clock::AdvanceMs(kDayMs);
  Refresh();
  // Taken from the facade again, because a refresh replaces the record and the old pointer would
  // still show yesterday.
  info = Vuxa::GameSDK::checkInInfo();
  // A new day opens the next entry but does not count as a check-in, so the count stays at 1 until
  // the second entry is paid.
  EXPECT_EQ(info->checkInDays, 1);
  EXPECT_FALSE(info->todayHasCheckIn);
  EXPECT_FALSE(Vuxa::GameSDK::user()->isTodayCheckIn);
  paid = CheckIn(kEntries[1].id);
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(paid->rewardAmount, kEntries[1].rewardAmount);
  // `total` is the running balance, while `rewardAmount` is this entry alone. The sum shows that
  // the first day's pay survived the restart.
  EXPECT_EQ(paid->total, kEntries[0].rewardAmount + kEntries[1].rewardAmount);
  Refresh();
  EXPECT_EQ(Vuxa::GameSDK::user()->chekckInDays, 2);
  EXPECT_TRUE(Vuxa::GameSDK::user()->isTodayCheckIn);
}

}  // namespace
