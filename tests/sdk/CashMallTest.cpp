// The cash entrance, the exchange mall and the card window in the booted game, with the SDK
// answered by hand and the facade's caches set by the tests; and the simulated shop behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Animator.h"
#include "framework/LocalSave.h"
#include "framework/StateReport.h"
#include "sdk/CashEntrance.h"
#include "sdk/CashExchange.h"
#include "sdk/CashRedeem.h"
#include "sdk/FloatTip.h"
#include "sdk/RedemptionFeed.h"
#include "sdk/SimuShop.h"
#include "ui/IMainWindowServices.h"
#include "ui/GameWindowFixture.h"

namespace {

using Vuxa::BaseShopGroup;
using Vuxa::BaseShopItem;

// Describes a card by the fields that matter to a case. The defaults give one the mall can sell: a
// $5 AMAZON card costing 100 with 5 left. The cases use designated initialisers, which must follow
// the declaration order, so moving a field here breaks those that name it.
struct CardSpec {
  std::string id;
  std::string brand = "AMAZON";
  int cents = 500;
  std::optional<int> cost = 100;  // none: no consume entry
  int rest = 5;
  int sort = 1;
  // Cards with the same mutex share their stock. Unset and empty both mean no sharing, and the
  // cases try both.
  std::optional<std::string> mutex = std::nullopt;
  bool reviewing = false;
};

BaseShopItem Card(const CardSpec& s) {
  BaseShopItem item;
  item.taskId = s.id;
  item.cashReward.cashType = s.brand;
  item.cashReward.cashAmount = s.cents;
  // Without a cost the consumes list stays empty, which is how the "no consume" case is made. A
  // negative cost still gets its entry.
  if (s.cost) {
    Vuxa::Item c;
    c.key = "cashCoin";
    c.value = *s.cost;
    item.consumes.push_back(c);
  }
  item.restExchangeTimes = s.rest;
  item.sort = s.sort;
  item.mutexId = s.mutex;
  item.reviewing = s.reviewing;
  return item;
}

// Keeps the cards in the order given, so a test can hand over an unsorted list and see the mall
// sort it.
BaseShopGroup Group(const std::string& key, int sort, std::vector<BaseShopItem> items) {
  BaseShopGroup g;
  g.taskType = key;
  g.sort = sort;
  g.taskList = std::move(items);
  return g;
}

// The InitSDKFinish messages of the SDK bus.
class InitFinishLog {
 public:
  // Messages sent before this object exists are not recorded, so it has to be built ahead of the
  // step that is expected to send one.
  InitFinishLog() { subs.Listen<Vuxa::msg::InitSDKFinish>(this, &InitFinishLog::On); }
  std::vector<bool> shown;

 private:
  void On(const Vuxa::msg::InitSDKFinish& m) { shown.push_back(m.shown); }
  Subscriptions subs;
};

// What one card button of the mall shows.
struct ShownCard {
  // cost and soldOut stay empty while their image is hidden. Comparing both therefore also checks
  // which of the two images the button shows.
  std::string price, remain, cost, soldOut;
  bool interactable = false;
  bool newTag = false;
  engine::Color colour;
};

// One shop group of the mall as shown: its title ("" for the new-player group) and its cards.
struct ShownGroup {
  std::string title;
  std::vector<ShownCard> cards;
};

class CashMallTest : public gamewintest::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // lines below would run on a game that had not booted.
    if (HasFatalFailure()) return;
    // 1000 covers the default card cost of 100, so a test that changes nothing starts with a card
    // it can afford.
    State().user->cashCoin = 1000;
    SetShop({Group("amazonShop", 1, {Card({.id = "a1"})})});
  }

  static Vuxa::gamesdk_detail::State& State() { return Vuxa::gamesdk_detail::State::Instance(); }
  static Vuxa::WindowMgr& sdkWindows() { return Vuxa::WindowMgr::Instance(); }
  static bool SdkOpen(const std::string& name) { return sdkWindows().IsOpen(name); }
  // Puts a new list in the cache rather than editing the old one. Tests with the mall already open
  // follow this with RefreshShopData(false) and a step before they read the cards.
  static void SetShop(std::vector<BaseShopGroup> groups) {
    State().shopData = std::make_shared<std::vector<BaseShopGroup>>(std::move(groups));
  }

  // The 0.4 s count towards the timings of a test that goes on from here, as in the ticker test.
  // The result can be null, so callers check it before use.
  Vuxa::CashExchange* OpenMall() {
    sdkWindows().OpenWindow("CashExchange");
    RunFor(0.4);
    return sdkWindows().GetWindow<Vuxa::CashExchange>();
  }
  void CloseMall() {
    sdkWindows().CloseWindow("CashExchange");
    RunFor(0.4);
  }
  Vuxa::CashEntrance* Entrance() { return eng().scene().FindObjectOfType<Vuxa::CashEntrance>(true); }

  static std::string TextOf(engine::GameObject* go, const std::string& path) {
    engine::GameObject* at = go ? go->Find(path) : nullptr;
    auto* t = at ? at->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text : "<none>";
  }
  // Reads groups and cards in tree order, so comparing the result also checks the sorting. Hidden
  // groups are skipped, while each child of a grid counts as a card. A null window gives an empty
  // list.
  static std::vector<ShownGroup> Shown(Vuxa::CashExchange* w) {
    std::vector<ShownGroup> out;
    if (!w || !w->content.Get()) return out;
    for (const auto& g : w->content.Get()->children()) {
      if (!g->activeSelf()) continue;
      ShownGroup sg;
      // The new-player group has no title object, so its title stays "".
      if (g->Find("imgBg/txtTitle")) sg.title = TextOf(g.get(), "imgBg/txtTitle");
      for (const auto& c : g->Find("grid")->children()) {
        ShownCard sc;
        sc.price = TextOf(c.get(), "txtPrice");
        sc.remain = TextOf(c.get(), "txtRemain");
        if (c->Find("btnExchange/imgCash")->activeSelf()) sc.cost = TextOf(c.get(), "btnExchange/imgCash");
        if (c->Find("btnExchange/imgSoldOut")->activeSelf()) sc.soldOut = TextOf(c.get(), "btnExchange/imgSoldOut");
        sc.interactable = c->Find("btnExchange")->GetComponent<engine::Button>()->interactable();
        sc.newTag = c->Find("imgNewbeeTag")->activeSelf();
        sc.colour = c->GetComponent<engine::Image>()->color;
        sg.cards.push_back(sc);
      }
      out.push_back(sg);
    }
    return out;
  }
  static std::vector<std::string> Titles(Vuxa::CashExchange* w) {
    std::vector<std::string> out;
    for (const auto& g : Shown(w)) out.push_back(g.title);
    return out;
  }
  static std::vector<std::string> Prices(const ShownGroup& g) {
    std::vector<std::string> out;
    for (const auto& c : g.cards) out.push_back(c.price);
    return out;
  }
  // The exchange button of card `k` of group `g`.
  static engine::Button* ExchangeButton(Vuxa::CashExchange* w, size_t g, size_t k) {
    // Only active groups are counted, as in Shown, so the same index means the same group in both.
    // An index past the end throws from at() and fails the test.
    std::vector<engine::GameObject*> groups;
    for (const auto& go : w->content.Get()->children())
      if (go->activeSelf()) groups.push_back(go.get());
    return groups.at(g)->Find("grid")->children().at(k)->Find("btnExchange")->GetComponent<engine::Button>();
  }
  static std::string FloatTipText() {
    // The window object may outlast its closing, so its text counts only while the manager also
    // reports it open.
    auto* tip = sdkWindows().GetWindow<Vuxa::FloatTip>();
    return SdkOpen("FloatTip") && tip ? tip->txtTip.Get()->text : "<no tip>";
  }
  // The shop requests go out under the name "getTaskList" without the task-list marker.
  static bool IsShopCall(const sdktest::SentCall& c) {
    return c.api == "getTaskList" && c.params.find("\"list\"") == std::string::npos;
  }
  // Counts over the whole of `sent`, so the figures add up through a test: a second request is
  // expected as 2, not as 1 again.
  size_t ShopCalls() const { return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), IsShopCall)); }
  size_t Calls(const std::string& api) const {
    return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& c) { return c.api == api; }));
  }
};

// ---- The mall's groups and cards ----

TEST_F(CashMallTest, GroupsShowByKeyAndSort) {
  struct Case {
    const char* name;
    std::vector<BaseShopGroup> shop;
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> prices;
  };
  // Face values are cents, shown as dollars without trailing zeros: 250 gives "$2.5", 1000 gives
  // "$10", 1025 gives "$10.25" and 1 gives "$0.01".
  const Case cases[] = {
      {"no groups at all", {}, {}, {}},
      {"an empty group and an unknown key are left out",
       {Group("amazonShop", 1, {}), Group("robuxShop", 2, {Card({.id = "r"})}),
        Group("steamShop", 3, {Card({.id = "s", .brand = "STEAM"})})},
       {"Steam"},
       {{"$5"}}},
      {"groups by their sort, cards by theirs",
       {Group("googleShop", 2,
              {Card({.id = "g2", .brand = "GOOGLE", .cents = 2500, .sort = 2}),
               Card({.id = "g1", .brand = "GOOGLE", .cents = 1000, .sort = 1})}),
        Group("paypalShop", 1, {Card({.id = "p", .brand = "PAYPAL", .cents = 250})})},
       {"Paypal", "Google"},
       {{"$2.5"}, {"$10", "$25"}}},
      {"the new-player group has no title; every title from the table",
       {Group("starbucksShop", 3, {Card({.id = "sb", .brand = "STARBUCKS", .cents = 1025})}),
        Group("newUser", 1, {Card({.id = "n"})}), Group("amazonShop", 2, {Card({.id = "am", .cents = 1})})},
       {"", "Amazon", "Starbucks"},
       {{"$5"}, {"$0.01"}, {"$10.25"}}},
  };
  auto* w = OpenMall();
  ASSERT_NE(w, nullptr);
  // One open window goes through all the cases, so a group left over from the case before would
  // show up as a wrong title or count.
  for (const auto& c : cases) {
    SetShop(c.shop);
    w->RefreshShopData(false);
    Step();
    auto shown = Shown(w);
    EXPECT_EQ(Titles(w), c.titles) << c.name;
    ASSERT_EQ(shown.size(), c.prices.size()) << c.name;
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(Prices(shown[i]), c.prices[i]) << c.name;
  }
  // The facade's own list is sorted in place.
  EXPECT_EQ(State().shopData->front().taskType, "newUser");
}

TEST_F(CashMallTest, CardStates) {
  struct Case {
    const char* name;
    CardSpec card;
    std::string remain, cost, soldOut;
    bool interactable;
  };
  // Reviewing outranks the stock: with 4 left the button still reads "Proceeding", and with 0 left
  // it reads that instead of "Sold out". The remaining count is shown in each state.
  const Case cases[] = {
      {"on sale", {.id = "x", .cost = 300, .rest = 3}, "Left: 3", "300", "", true},
      {"none left and no mutex", {.id = "x", .rest = 0}, "Left: 0", "", "Sold out", false},
      {"none left but reviewing", {.id = "x", .rest = 0, .reviewing = true}, "Left: 0", "", "Proceeding", false},
      {"stock left but reviewing", {.id = "x", .rest = 4, .reviewing = true}, "Left: 4", "", "Proceeding", false},
      {"an empty mutex counts as none", {.id = "x", .rest = 0, .mutex = ""}, "Left: 0", "", "Sold out", false},
  };
  auto* w = OpenMall();
  ASSERT_NE(w, nullptr);
  for (const auto& c : cases) {
    SetShop({Group("amazonShop", 1, {Card(c.card)})});
    w->RefreshShopData(false);
    Step();
    auto shown = Shown(w);
    ASSERT_EQ(shown.size(), 1u) << c.name;
    ASSERT_EQ(shown[0].cards.size(), 1u) << c.name;
    const ShownCard& s = shown[0].cards[0];
    EXPECT_EQ(s.remain, c.remain) << c.name;
    EXPECT_EQ(s.cost, c.cost) << c.name;
    EXPECT_EQ(s.soldOut, c.soldOut) << c.name;
    EXPECT_EQ(s.interactable, c.interactable) << c.name;
  }
}

TEST_F(CashMallTest, MutexCardsShareTheirStockAndNewPlayerCardsLookApart) {
  // n1 has none left itself, but n2 under the same mutex "m" has 2, so both must stay on sale.
  // Without the mutex n1 would be sold out, as in CardStates.
  SetShop({Group("newUser", 1,
                 {Card({.id = "n1", .rest = 0, .sort = 1, .mutex = "m"}),
                  Card({.id = "n2", .rest = 2, .sort = 2, .mutex = "m"})}),
           Group("amazonShop", 2, {Card({.id = "a"})})});
  auto* w = OpenMall();
  auto shown = Shown(w);
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_EQ(shown[0].cards.size(), 2u);
  for (const auto& c : shown[0].cards) {
    EXPECT_TRUE(c.interactable);
    EXPECT_TRUE(c.newTag);
    // The colour channels are written as 8-bit values over 255 and compared exactly, so a change
    // to either colour in the mall has to be repeated here.
    EXPECT_EQ(c.colour, (engine::Color{190 / 255.0f, 254 / 255.0f, 210 / 255.0f, 1}));
  }
  EXPECT_FALSE(shown[1].cards[0].newTag);
  EXPECT_EQ(shown[1].cards[0].colour, (engine::Color{13 / 255.0f, 73 / 255.0f, 39 / 255.0f, 1}));
  EXPECT_EQ(TextAt(w, "imgAccount/txtCash"), "Cash Remain:1000");
}

TEST_F(CashMallTest, BadCardsAreLeftOutWithAWarning) {
  struct Case {
    const char* name;
    CardSpec bad;
    const char* why;
  };
  // `why` is the end of the expected warning. Each bad card breaks one rule and comes with a good
  // card that must still be listed, so one bad entry does not cost the group its place.
  const Case cases[] = {
      {"unknown brand", {.id = "bad", .brand = "ITUNES"}, "unknown brand \"ITUNES\""},
      {"no consume", {.id = "bad", .cost = std::nullopt}, "no cost"},
      {"negative cost", {.id = "bad", .cost = -100}, "negative cost -100"},
      {"negative face value", {.id = "bad", .cents = -500}, "negative face value -500"},
      {"negative stock", {.id = "bad", .rest = -3}, "negative stock -3"},
  };
  auto* w = OpenMall();
  ASSERT_NE(w, nullptr);
  auto* entrance = Entrance();
  ASSERT_NE(entrance, nullptr);
  for (const auto& c : cases) {
    State().user->cashCoin = 50;  // affords only the bad card (the good one costs 100)
    SetShop({Group("amazonShop", 1, {Card(c.bad), Card({.id = "good", .sort = 2})})});
    // A new capture for each case keeps the warnings of earlier cases out of the count.
    engine::LogCapture cap;
    w->RefreshShopData(false);
    entrance->Refresh();
    Step();
    auto shown = Shown(w);
    ASSERT_EQ(shown.size(), 1u) << c.name;
    ASSERT_EQ(shown[0].cards.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].cards[0].cost, "100") << c.name;
    // The mall and the entrance both go through this shop, yet the warning is expected once.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warn, std::string("CashExchange: card bad of amazonShop left out: ") + c.why),
              1)
        << c.name;
    // The good card costs 100 and the balance is 50, so a dot could come only from the bad card. A
    // cost of -100 would pass a plain comparison with the balance.
    EXPECT_FALSE(entrance->imgRedTip.Get()->activeSelf()) << c.name;
    EXPECT_EQ(entrance->txtCashAmount.Get()->text, "$50") << c.name;
  }
}

TEST_F(CashMallTest, ExchangeNeedsTheCashThenOpensTheCard) {
  SetShop({Group("googleShop", 1, {Card({.id = "g", .brand = "GOOGLE", .cents = 2500, .cost = 600})})});
  // One below the cost of 600. The button can still be clicked, because the cash is checked on the
  // click, which answers with a tip instead of the card window.
  State().user->cashCoin = 599;
  auto* w = OpenMall();
  ASSERT_TRUE(ExchangeButton(w, 0, 0)->Click());
  Step();
  EXPECT_EQ(FloatTipText(), "Not enough cash");
  EXPECT_FALSE(SdkOpen("CashRedeem"));

  // Exactly the cost is enough. The mall stayed open after the refusal, and no refresh is needed
  // for the new balance to count.
  State().user->cashCoin = 600;
  ASSERT_TRUE(ExchangeButton(w, 0, 0)->Click());
  RunFor(0.4);
  ASSERT_TRUE(SdkOpen("CashRedeem"));
  auto* r = sdkWindows().GetWindow<Vuxa::CashRedeem>();
  ASSERT_TRUE(r->task);
  EXPECT_EQ(r->task->taskId, "g");
  EXPECT_EQ(r->txtCost.Get()->text, "$25");
  EXPECT_EQ(r->imgLogo.Get()->SpritePath(), "Atlas/UI/CashExchange/card_02");
  EXPECT_EQ(r->txtCost.Get()->color, Vuxa::kCardDarkGrey);
  EXPECT_FALSE(r->txtTipNewbee.Get()->activeSelf());
}

TEST_F(CashMallTest, EveryCardsFaceOpensItsHistoryWhateverItsStockOrTheCash) {
  // 150 covers the first card's 100 but not the last one's 900, so the four cards stand for on
  // sale, sold out, reviewing and too dear.
  State().user->cashCoin = 150;
  SetShop({Group("amazonShop", 1,
                 {Card({.id = "on-sale", .cost = 100, .sort = 1}), Card({.id = "sold-out", .rest = 0, .sort = 2}),
                  Card({.id = "proceeding", .sort = 3, .reviewing = true}),
                  Card({.id = "out-of-reach", .cost = 900, .sort = 4})})});
  auto* w = OpenMall();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Cards().size(), 4u);
  for (const char* id : {"on-sale", "sold-out", "proceeding", "out-of-reach"}) {
    const Vuxa::CashExchange::Card* card = w->CardOf(id);
    ASSERT_TRUE(card && card->face.Get()) << id;
    // Requests pile up in `sent` over the loop, so the search starts at this position. An index
    // stays valid when the vector grows, which an iterator taken before the click would not.
    const size_t mark = sent.size();
    ASSERT_TRUE(card->face.Get()->Click()) << id;
    RunFor(0.6);
    ASSERT_TRUE(SdkOpen("CashExchangeStatus")) << id;
    const auto asked = std::find_if(sent.begin() + static_cast<std::ptrdiff_t>(mark), sent.end(),
                                    [](const auto& c) { return c.api == "exchangeSingleHistroy"; });
    ASSERT_NE(asked, sent.end()) << id;
    // The quotes around the id make it match as a whole value in the request and not as part of a
    // longer one.
    EXPECT_NE(asked->params.find(std::string("\"") + id + "\""), std::string::npos) << asked->params;
    EXPECT_FALSE(SdkOpen("CashRedeem")) << id;
    EXPECT_EQ(FloatTipText(), "<no tip>") << id;  // not "Not enough cash"
    // The history request is never answered here, so the Loading window is closed by hand as well,
    // and the next card starts from the mall alone.
    sdkWindows().CloseWindow("CashExchangeStatus");
    sdkWindows().CloseWindow("Loading");
    RunFor(0.6);
  }
  // The cost buttons keep their own rules.
  EXPECT_FALSE(w->CardOf("sold-out")->exchange.Get()->interactable());
  EXPECT_FALSE(w->CardOf("proceeding")->exchange.Get()->interactable());
  // A cost beyond the balance does not disable the button, unlike no stock or a review, since the
  // cash is checked on the click.
  EXPECT_TRUE(w->CardOf("out-of-reach")->exchange.Get()->interactable());
  EXPECT_EQ(w->CardOf("no-such-card"), nullptr);
}

// ---- The card window ----

TEST_F(CashMallTest, CardWindowShowsLogoRequirementsAndRedeemState) {
  // These two numbers are the progress that the cases measure against: 4 active days and 9 items
  // used.
  State().user->onlineDayNum = 4;
  State().user->usePropNum = 9;
  struct Case {
    const char* name;
    const char* brand;
    const char* sprite;  // empty: left as it was
    std::vector<std::pair<const char*, int>> conditions;
    bool isNew;
    std::vector<std::string> lines;  // "label prog red?"
    bool redeemable;
  };
  // A requirement is met when progress reaches its target: 9/2 and 4/4 pass, 9/10 is red and
  // disables the button. The second case names usePropNum first but expects the days first, so the
  // lines have a fixed order of their own. An unknown key adds no line and leaves the button on.
  const Case cases[] = {
      {"all met",
       "STEAM",
       "card_04",
       {{"onlineDayNum", 4}, {"usePropNum", 2}},
       false,
       {"Active days 4/4", "Number of using item 9/2"},
       true},
      {"one short",
       "AMAZON",
       "card_01",
       {{"usePropNum", 10}, {"onlineDayNum", 1}},
       true,
       {"Active days 4/1", "Number of using item 9/10 red"},
       false},
      {"unknown condition keys give no line", "PAYPAL", "card_03", {{"cashCoin", 99}}, false, {}, true},
  };
  for (const auto& c : cases) {
    BaseShopItem item = Card({.id = "c", .brand = c.brand, .cents = 1000});
    for (const auto& [key, target] : c.conditions) {
      Vuxa::ConditionItem cond;
      cond.key = key;
      cond.value = target;
      item.conditions.push_back(cond);
    }
    // The arguments go by position: the card wrapped in std::any, then the new-player flag that
    // shows txtTipNewbee.
    sdkWindows().OpenWindow("CashRedeem", MsgArgs::Of(std::any(item), c.isNew));
    RunFor(0.4);
    auto* r = sdkWindows().GetWindow<Vuxa::CashRedeem>();
    ASSERT_TRUE(r && SdkOpen("CashRedeem")) << c.name;
    EXPECT_EQ(r->imgLogo.Get()->SpritePath(), std::string("Atlas/UI/CashExchange/") + c.sprite) << c.name;
    EXPECT_EQ(r->txtCost.Get()->text, "$10") << c.name;
    EXPECT_EQ(r->txtTipNewbee.Get()->activeSelf(), c.isNew) << c.name;
    std::vector<std::string> lines;
    for (const auto& row : r->content.Get()->children()) {
      auto* prog = row->Find("txtProg")->GetComponent<engine::Text>();
      std::string line = row->Find("txtDesc")->GetComponent<engine::Text>()->text + " " + prog->text;
      // Adding the colour to the text lets one string comparison cover label, numbers and the red
      // mark together.
      if (prog->color == Vuxa::CashRedeem::kUnmet) line += " red";
      lines.push_back(line);
    }
    // The third case expects no lines after two cases that had two each, so rows of an earlier
    // opening must be gone.
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(r->btnRedeem.Get()->interactable(), c.redeemable) << c.name;
    sdkWindows().CloseWindow("CashRedeem");
    RunFor(0.4);
  }
}

TEST_F(CashMallTest, CardWindowLeadsOnByNameAndClosesOnAnExchange) {
  sdkWindows().OpenWindow("CashRedeem", MsgArgs::Of(std::any(Card({.id = "vuxa-7"})), false));
  RunFor(0.4);
  auto* r = sdkWindows().GetWindow<Vuxa::CashRedeem>();
  ASSERT_NE(r, nullptr);
  // The confirmation and history windows open by name; where they are missing the window
  // manager says so and the card window stays as it is.
  for (const char* path : {"bg/btnRedeem", "bg/btnHistory"}) {
    // Captured anew for each button, so a message about one window cannot satisfy the check for
    // the other.
    engine::LogCapture cap;
    ASSERT_TRUE(Click(r, path)) << path;
    RunFor(0.4);
    EXPECT_TRUE(SdkOpen("CashRedeem")) << path;
    const bool confirm = std::string(path) == "bg/btnRedeem";
    const std::string name = confirm ? "CashConfirm" : "CashExchangeStatus";
    if (!sdkWindows().GetWindow(name)) {
      EXPECT_TRUE(cap.Contains(name)) << path;
    }
  }
  Vuxa::Send::SendMsg(Vuxa::msg::UpdateExchangeView{});
  RunFor(0.4);
  EXPECT_FALSE(SdkOpen("CashRedeem"));
}

TEST_F(CashMallTest, CardWindowWithoutACardClosesAgain) {
  engine::LogCapture cap;
  // An argument is present but of another type, so the window has to check what it was given and
  // not just that something was.
  sdkWindows().OpenWindow("CashRedeem", MsgArgs::Of(std::string("not a card")));
  RunFor(0.4);
  EXPECT_FALSE(SdkOpen("CashRedeem"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "CashRedeem: opened without a shop item; closing"), 1);
}

// ---- Caching, refreshing and the ticker ----

TEST_F(CashMallTest, SecondOpeningUsesTheCacheUnlessTheShopChanged) {
  OpenMall();
  CloseMall();
  OpenMall();
  // The shop set in SetUp serves both openings, so neither sends a request.
  EXPECT_EQ(ShopCalls(), 0u);
  CloseMall();

  // An exchange while closed: the next opening asks the SDK.
  Vuxa::Send::SendMsg(Vuxa::msg::UpdateExchangeView{});
  Step();
  OpenMall();
  // The entrance fetches fresh SDK data two seconds after an exchange. The runs here stay below
  // that, so the counts show the mall's requests alone.
  EXPECT_EQ(ShopCalls(), 1u);

  // An exchange while open asks at once; the answer rebuilds the list.
  const size_t mark = sent.size();
  Vuxa::Send::SendMsg(Vuxa::msg::UpdateExchangeView{});
  Step();
  EXPECT_EQ(ShopCalls(), 2u);
  auto shop = Vuxa::SimuShop::Document();
  for (size_t i = mark; i < sent.size(); ++i) {
    const auto& c = sent[i];
    if (IsShopCall(c)) Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(c.id, shop));
    if (c.api == "getUserInfo")
      Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(c.id, R"({"code":0,"data":{"cashCoin":77}})"));
  }
  Step();
  auto* w = sdkWindows().GetWindow<Vuxa::CashExchange>();
  // Just the shop and the user info have been answered so far, so the mall must still show the
  // group from SetUp.
  EXPECT_EQ(Titles(w), std::vector<std::string>{"Amazon"}) << "waits for all the SDK data";
  for (size_t i = mark; i < sent.size(); ++i) {
    const auto& c = sent[i];
    // The remaining requests get code 1 with no data. They still count as answered, which is
    // enough to end the wait and rebuild the list.
    if (c.api == "getCheckInList" || c.api == "getOnlineParams" || (c.api == "getTaskList" && !IsShopCall(c)))
      Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(c.id, R"({"code":1})"));
  }
  Step(2);
  EXPECT_EQ(Titles(w).size(), Vuxa::SimuShop::Groups().size());
  // 77 comes from the getUserInfo answer above, so the balance is refreshed along with the groups.
  EXPECT_EQ(TextAt(w, "imgAccount/txtCash"), "Cash Remain:77");
}

TEST_F(CashMallTest, WithoutShopDataTheMallAsksAndStaysEmpty) {
  // Resetting the pointer means no shop data at all, which differs from an empty list: here the
  // mall has to ask the SDK on its first opening.
  State().shopData.reset();
  auto* w = OpenMall();
  EXPECT_EQ(ShopCalls(), 1u);
  EXPECT_TRUE(Shown(w).empty());
}

TEST_F(CashMallTest, TickerRisesHoldsAndStartsAgainUntilClosed) {
  int n = 0;
  // Each call to the source gives the next number, so the text on screen also tells how many
  // records have been fetched.
  Vuxa::RedemptionFeed::Install([&n] { return "record " + std::to_string(++n); });
  engine::LogCapture cap;
  auto* w = OpenMall();
  engine::Text* t = w->txtPlayer.Get();
  const float x = t->transform().localPosition.x;
  EXPECT_EQ(t->text, "record 1");
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, "zorp show recoed."), 1);
  RunFor(1.7);  // 2 s of rising in all
  EXPECT_NEAR(t->transform().localPosition.y, -30, 0.5);
  EXPECT_EQ(t->transform().localPosition.x, x);
  // With the 0.4 s of the opening, 4.9 s have passed: the 2 s rise is over and the 3 s hold ends
  // at 5 s. The next 0.3 s cross that point and bring record 2.
  RunFor(2.8);  // held 3 s less a little
  EXPECT_EQ(t->text, "record 1");
  RunFor(0.3);
  EXPECT_EQ(t->text, "record 2");
  // The rise ended near -30, so a height below -70 shows that the new record started again from
  // the bottom.
  EXPECT_LT(t->transform().localPosition.y, -70);
  CloseMall();
  // 6 s is longer than a whole round of 5 s, so a ticker still running behind the closed mall
  // would have moved on to record 3.
  RunFor(6);
  EXPECT_EQ(t->text, "record 2");
  // Opening again starts it afresh with a new record.
  OpenMall();
  EXPECT_EQ(t->text, "record 3");
}

// ---- The entrance ----

TEST_F(CashMallTest, EntranceWaitsForTheAccountAndTheShopThenStays) {
  auto* placed = Entrance();
  ASSERT_NE(placed, nullptr);
  // A second entrance from the same object starts hidden.
  engine::GameObject* copy = engine::GameObject::Instantiate(placed->gameObject(), placed->gameObject()->parent());
  auto* e = copy->GetComponent<Vuxa::CashEntrance>();
  ASSERT_NE(e, nullptr);
  // Built after the boot, so it does not see what the placed entrance sent then. The one message
  // expected below is the copy's.
  InitFinishLog bus;
  State().shopData.reset();
  Step(3);
  EXPECT_FALSE(e->ButtonShown());
  EXPECT_EQ(bus.shown.size(), 0u);

  State().user->cashCoin = 42;
  // A cost of 40 is within the balance of 42, so the first showing must already carry the red dot.
  SetShop({Group("amazonShop", 1, {Card({.id = "a", .cost = 40})})});
  Step();
  ASSERT_TRUE(e->ButtonShown());
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$42");
  EXPECT_TRUE(e->imgRedTip.Get()->activeSelf());
  ASSERT_EQ(bus.shown.size(), 1u);
  EXPECT_TRUE(bus.shown[0]);

  // Once shown it stays, whatever the caches do.
  State().shopData.reset();
  State().user.reset();
  // With both caches gone the entrance must neither hide nor send InitSDKFinish a second time, and
  // the last amount stays on the button.
  Step(3);
  EXPECT_TRUE(e->ButtonShown());
  EXPECT_EQ(bus.shown.size(), 1u);
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$42");
}

TEST_F(CashMallTest, TheMainWindowShowsTheEntrancesHintThroughItsServices) {
  auto* e = Entrance();
  ASSERT_NE(e, nullptr);
  ASSERT_FALSE(e->finger.Get()->activeSelf());
  MainWindowServices::Get().CashEntranceShowTips(e->gameObject(), true);
  EXPECT_TRUE(e->finger.Get()->activeSelf());
  MainWindowServices::Get().CashEntranceShowTips(nullptr, false);  // nothing to show it on
  EXPECT_TRUE(e->finger.Get()->activeSelf());
}

TEST_F(CashMallTest, EntranceFloatsTheAddedCashAndShowsTheBalanceASecondLater) {
  auto* e = Entrance();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->ButtonShown());
  State().user->cashCoin = 100;
  engine::LogCapture cap;
  // The message holds the new balance and then the amount added. Each balance appears one second
  // after its own message: 120 at 1.0 s and, as the second is sent at 0.9 s, 150 at 1.9 s. The
  // checks at 0.9, 1.1 and 2.0 s lie on either side of those moments.
  Vuxa::Send::SendMsg(Vuxa::msg::CashChange{120, 20});
  EXPECT_EQ(cap.Count(engine::LogLevel::Info, "OnCashChange 120"), 1);
  EXPECT_EQ(e->txtAdd.Get()->text, "+20");
  EXPECT_TRUE(e->txtAdd.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(e->addAnimator.Get()->IsInState("FloatCash"));
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$100");
  RunFor(0.9);
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$100");
  EXPECT_TRUE(e->txtAdd.Get()->gameObject()->activeSelf());
  // Kept to show the restart: just after the second message the label must be lower than it had
  // climbed by now.
  const float risen = e->txtAdd.Get()->transform().localPosition.y;
  // A second amount in the middle of the float starts it over.
  Vuxa::Send::SendMsg(Vuxa::msg::CashChange{150, 30});
  EXPECT_EQ(e->txtAdd.Get()->text, "+30");
  EXPECT_LT(e->txtAdd.Get()->transform().localPosition.y, risen);
  RunFor(0.2);
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$120");
  // The first float would be over by now, but the second one has run for just 0.2 s, so the label
  // must not be hidden yet.
  EXPECT_TRUE(e->txtAdd.Get()->gameObject()->activeSelf());
  RunFor(0.9);
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$150");
  EXPECT_FALSE(e->txtAdd.Get()->gameObject()->activeSelf()) << "the float ends hidden";

  // Without an added amount there is nothing to wait for, and the balance changes at once.
  Vuxa::Send::SendMsg(Vuxa::msg::CashChange{300});
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$300");
}

TEST_F(CashMallTest, EntranceRedDotFollowsWhatIsAffordable) {
  auto* e = Entrance();
  ASSERT_NE(e, nullptr);
  struct Case {
    const char* name;
    int cash;
    CardSpec card;
    bool dot;
  };
  // A balance equal to the cost lights the dot, one below does not. The last two cases have 500 to
  // spend, so it is the review or the missing stock that keeps the dot off.
  const Case cases[] = {
      {"affordable", 100, {.id = "a", .cost = 100}, true},
      {"too dear", 99, {.id = "a", .cost = 100}, false},
      {"affordable but reviewing", 500, {.id = "a", .cost = 100, .reviewing = true}, false},
      {"affordable but sold out", 500, {.id = "a", .cost = 100, .rest = 0}, false},
  };
  for (const auto& c : cases) {
    State().user->cashCoin = c.cash;
    SetShop({Group("amazonShop", 1, {Card(c.card)})});
    e->Refresh();
    EXPECT_EQ(e->imgRedTip.Get()->activeSelf(), c.dot) << c.name;
    EXPECT_EQ(e->txtCashAmount.Get()->text, "$" + std::to_string(c.cash)) << c.name;
  }
}

TEST_F(CashMallTest, EntranceClickOpensTheMallAndRetiresTheHint) {
  auto* e = Entrance();
  ASSERT_NE(e, nullptr);
  // Set to 0 first, so the 1 read below can come only from the click.
  engine::Prefs().SetInt("CashTips", 0);
  e->ShowTips(true);
  ASSERT_TRUE(e->btnCash.Get()->Click());
  RunFor(0.4);
  EXPECT_TRUE(SdkOpen("CashExchange"));
  EXPECT_EQ(engine::Prefs().GetInt("CashTips").value_or(0), 1);
  EXPECT_FALSE(e->finger.Get()->activeSelf());
  EXPECT_EQ(CountOf(Points(), "openCashMall"), 1u);
  EXPECT_EQ(Calls("dismissBannerAds"), 1u);

  // Closing asks for the banner back.
  auto* w = sdkWindows().GetWindow<Vuxa::CashExchange>();
  ASSERT_TRUE(Click(w, "imgTitle/btnClose"));
  RunFor(0.4);
  EXPECT_FALSE(SdkOpen("CashExchange"));
  EXPECT_EQ(Calls("showBannerAds"), 1u);
}

TEST_F(CashMallTest, EntranceRefreshesTheSDKDataTwoSecondsAfterAnExchange) {
  auto* e = Entrance();
  ASSERT_NE(e, nullptr);
  // Marks where the requests of this exchange begin, so that older ones are not answered below.
  const size_t mark = sent.size();
  Vuxa::Send::SendMsg(Vuxa::msg::UpdateExchangeView{});
  // The checks at 1.9 s and 2.1 s lie on either side of the two-second delay.
  RunFor(1.9);
  EXPECT_EQ(Calls("getUserInfo"), 0u);
  RunFor(0.2);
  ASSERT_GE(Calls("getUserInfo"), 1u);
  // Copied out because an answer may lead to new requests, which would grow `sent` and invalidate
  // references into it during the loop.
  const std::vector<sdktest::SentCall> calls(sent.begin() + static_cast<std::ptrdiff_t>(mark), sent.end());
  for (const auto& c : calls) {
    // Requests other than user info and shop get code 1, so that none is left open when the
    // balance is checked.
    std::string data = R"({"code":1})";
    if (c.api == "getUserInfo") data = R"({"code":0,"data":{"cashCoin":555}})";
    if (IsShopCall(c)) data = Vuxa::SimuShop::Document();
    Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(c.id, data));
  }
  Step();
  EXPECT_EQ(e->txtCashAmount.Get()->text, "$555");
}

TEST_F(CashMallTest, StateReportCountsTheShopGroups) {
  // The groups are empty and the mall would show neither, but the report counts what is in the
  // cache. With no shop data it gives 0.
  SetShop({Group("amazonShop", 1, {}), Group("newUser", 2, {})});
  nlohmann::json j = StateReport::Build();
  EXPECT_EQ(j["sdk"]["shopGroups"], 2);
  State().shopData.reset();
  EXPECT_EQ(StateReport::Build()["sdk"]["shopGroups"], 0);
}

// ---- The simulated shop ----

class SimuShopTest : public zrtest::EngineTest {};

TEST_F(SimuShopTest, EveryBrandAndStateIsOnSaleInTheMall) {
  std::set<std::string> brands, keys;
  bool reviewing = false, soldOut = false, requirements = false;
  for (const auto& g : Vuxa::SimuShop::Groups()) {
    keys.insert(g.taskType);
    EXPECT_TRUE(Vuxa::Lookup(Vuxa::TITLE_TYPE, g.taskType)) << g.taskType;
    for (const auto& i : g.taskList) {
      std::string why;
      EXPECT_TRUE(Vuxa::CashExchange::Listable(i, &why)) << i.taskId << ": " << why;
      // Cuts the end off the id and compares it with "-key-sort". The 3 stands for two dashes and
      // one digit, so a sort above 9 would not fit. For "vuxa-simu-amazonShop-1" the cut is at 22
      // - 10 - 3 = 9, which leaves "-amazonShop-1".
      EXPECT_EQ(i.taskId.substr(i.taskId.size() - g.taskType.size() - 3),
                "-" + g.taskType + "-" + std::to_string(i.sort));
      brands.insert(i.cashReward.cashType);
      reviewing |= i.reviewing;
      soldOut |= i.restExchangeTimes == 0;
      requirements |= !i.conditions.empty();
    }
  }
  // Listable refuses unknown brands, so equal sizes mean that each brand of SHOP_TYPE is on some
  // card. The titles are compared in the same way.
  EXPECT_EQ(brands.size(), Vuxa::SHOP_TYPE.size());
  EXPECT_EQ(keys.size(), Vuxa::TITLE_TYPE.size());
  EXPECT_TRUE(reviewing);
  EXPECT_TRUE(soldOut);
  EXPECT_TRUE(requirements);
}

TEST_F(SimuShopTest, TakingStockIsKeptAndNewPlayerCardsGoTogether) {
  using Vuxa::SimuShop::Stock;
  using Vuxa::SimuShop::TakeStock;
  const std::string amazon = "vuxa-simu-amazonShop-1";
  const int start = Stock(amazon);
  ASSERT_GT(start, 0);
  EXPECT_TRUE(TakeStock(amazon));
  EXPECT_EQ(Stock(amazon), start - 1);
  // The stock is saved under the prefix and the card id. The default of -1 tells a missing entry
  // from a card with none left.
  EXPECT_EQ(Vuxa::LocalSave::GetInt(std::string(Vuxa::SimuShop::kStockKeyPrefix) + amazon, -1), start - 1);
  for (const auto& g : Vuxa::SimuShop::Groups())
    for (const auto& i : g.taskList)
      if (i.taskId == amazon) {
        // Groups() must give the reduced stock too, not the opening one.
        EXPECT_EQ(i.restExchangeTimes, start - 1);
      }

  // Taking card 2 empties the whole new-player set, so card 1 can no longer be taken although it
  // was never taken itself.
  EXPECT_TRUE(TakeStock("vuxa-simu-newUser-2"));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Stock("vuxa-simu-newUser-" + std::to_string(k)), 0) << k;
  EXPECT_FALSE(TakeStock("vuxa-simu-newUser-1"));

  EXPECT_FALSE(TakeStock("vuxa-simu-steamShop-2"));   // sold out from the start
  EXPECT_FALSE(TakeStock("vuxa-simu-paypalShop-3"));  // reviewing
  engine::LogCapture cap;
  EXPECT_FALSE(TakeStock("no-such-card"));
  // -1 marks an unknown id, while 0 means a known card that is sold out.
  EXPECT_EQ(Stock("no-such-card"), -1);
  EXPECT_TRUE(cap.Contains("no-such-card"));

  // A damaged saved value never gives more than the opening stock, nor less than none.
  Vuxa::LocalSave::SetInt(std::string(Vuxa::SimuShop::kStockKeyPrefix) + amazon, 1 << 30);
  EXPECT_EQ(Stock(amazon), start);
  Vuxa::LocalSave::SetInt(std::string(Vuxa::SimuShop::kStockKeyPrefix) + amazon, -5);
  EXPECT_EQ(Stock(amazon), 0);
  Vuxa::SimuShop::ResetStock();
  EXPECT_EQ(Stock(amazon), start);
  // The reset also brings back the new-player cards that were emptied above.
  EXPECT_EQ(Stock("vuxa-simu-newUser-1"), 1);
}

TEST_F(CashMallTest, FindGivesTheEntranceTheSceneWalkGivesWhateverHappensToIt) {
  Vuxa::CashEntrance* placed = Entrance();
  ASSERT_NE(placed, nullptr);
  engine::GameObject* own = placed->gameObject();
  engine::GameObject* parent = own->parent();
  ASSERT_NE(parent, nullptr);
  engine::GameObject* spareGo = nullptr;
  // The steps build on one another and must run in this order: spareGo is null until the second
  // entrance is made, and a later step destroys it.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"as placed", [] {}},
      {"asked again", [] {}},
      {"its object hidden", [&] { own->SetActive(false); }},
      {"shown again", [&] { own->SetActive(true); }},
      {"its parent hidden", [&] { parent->SetActive(false); }},
      {"a second one on a root", [&] { spareGo = engine::GameObject::Create("SpareEntrance");
                                       spareGo->AddComponent<Vuxa::CashEntrance>(); }},
      {"the parent shown again", [&] { parent->SetActive(true); }},
      {"the placed one destroyed", [&] { engine::GameObject::Destroy(placed); }},
      {"the second one's object destroyed", [&] { engine::GameObject::Destroy(spareGo); }},
      {"a frame later", [&] { RunFor(0.05); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    // Find is compared with a fresh scene walk after each step and not with a fixed answer, so
    // hidden and destroyed entrances are covered whatever the walk gives for them. The last step
    // checks again once frames have run, in case a destruction takes effect later.
    EXPECT_EQ(Vuxa::CashEntrance::Find(), eng().scene().FindObjectOfType<Vuxa::CashEntrance>()) << what;
  }
}

}  // namespace
