/*
 * Checks the city, station, facility and ornament lists, whose rows share ListInfoProxy: a state
 * chosen from level, gold and ownership decides the button's sprite and whether it carries a price
 * or a text. A test sets levels and gold in the managers, opens the window, reads its rows and
 * clicks them, then looks at the gold, the item, the sounds and the open windows. An open list
 * follows the gold; a closed one keeps its last state. Buying a city, facility or ornament closes
 * its list, while the station window stays open for more.
 */
#include <gtest/gtest.h>

#include <functional>

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/StationMgr.h"
#include "framework/BigNumber.h"
#include "framework/LocalSave.h"
#include "framework/ToolMgr.h"
#include "refdata/RefLanguage.h"
#include "ui/FacilityWindow.h"
#include "ui/GradeRowText.h"
#include "ui/GameWindowFixture.h"
#include "ui/OrnamentWindow.h"
#include "ui/SceneWindow.h"
#include "ui/StationWindow.h"

namespace {

using gamewintest::GameWindowTest;

// Turns a BigNumber into a plain double: each unit stands for a factor of 1000, so 1.5 with two
// units becomes 1,500,000. A double keeps about 15 digits, so results are compared with
// EXPECT_DOUBLE_EQ or against rough bounds.
double Value(const BigNumber& n) {
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}
double Gold() { return Value(CurrencyMgr::Instance().CurGold()); }
std::string ButtonSprite(const ListInfoProxy& row) { return row.button.Get()->GetComponent<engine::Image>()->sprite; }
// Reads the object's own switch and not its parents', so the answer does not depend on whether the
// window around it is shown. Price and button text take turns, which is why tests check both.
bool CostShown(const ListInfoProxy& row) { return row.txtCost.Get()->gameObject()->activeSelf(); }
bool ButtonTextShown(const ListInfoProxy& row) { return row.txtBtnDesc.Get()->gameObject()->activeSelf(); }

class PurchaseListTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // The base has to boot the game first, since that fills the managers. With no gold at the
    // start, a row turns affordable only through gold the test itself gives, and prices can be
    // matched exactly.
    CurrencyMgr::Instance().SetGold(0);
    haptics.clear();
  }
  // Looks for one buzz among all those recorded. The wanted type is wrapped in an optional, so
  // entries without a type never match.
  static bool Vibrated(const std::vector<std::optional<engine::HapticTypes>>& h, engine::HapticTypes t) {
    return std::find(h.begin(), h.end(), std::optional<engine::HapticTypes>(t)) != h.end();
  }
};

// ---- cities ----

TEST_F(PurchaseListTest, EveryCityHasARowInListOrderAndTheListShowsItsTop) {
  SceneWindow* win = Open<SceneWindow>();
  const auto& cities = SceneMgr::Instance().infoList;
  ASSERT_EQ(win->rows.size(), cities.size());
  for (size_t i = 0; i < cities.size(); ++i) {
    // Rows and cities share their index; the other tests rely on this when they take rows[1] for
    // the second city.
    EXPECT_EQ(win->rows[i]->info, cities[i].get());
    EXPECT_TRUE(Shown(win->rows[i]->go.Get()));
  }
  EXPECT_FALSE(win->scene.Get()->activeSelf());
  ASSERT_GT(win->sizeY, 0);
  const float children = static_cast<float>(win->list.Get()->transform().childCount());
  EXPECT_EQ(children, static_cast<float>(cities.size() + 1));  // the rows and the hidden template
  WindowMgr::Instance().CloseWindow<SceneWindow>();
  WindowMgr::Instance().OpenWindow<SceneWindow>();
  // The list's place is worked out from the child count, hidden template included: with rows 200
  // high and 5 children it would be -0.5 * 200 * 5 = -500. The window object survives closing, so
  // win is still good after the reopening.
  EXPECT_FLOAT_EQ(win->list.Get()->transform().localPosition.y, -0.5f * win->sizeY * children);
  EXPECT_EQ(win->rows.size(), cities.size());  // reused, not made again
}

TEST_F(PurchaseListTest, ALockedCityShowsQuestionMarksAndItsLevelAndWarnsWhenTapped) {
  SceneWindow* win = Open<SceneWindow>();
  SceneListView& row = *win->rows[1];
  ASSERT_FALSE(row.info->CanBuy());
  // Three locked states are told apart in these tests: LockAndCantBuy is below the needed level,
  // LockAndCanBuy has the level but not the gold, and CanUnlock has both.
  EXPECT_EQ(row.state, ItemState::LockAndCantBuy);
  EXPECT_EQ(row.txtTitle.Get()->text, "???");
  EXPECT_EQ(row.imgBG.Get()->sprite, "lock_container_cities");
  EXPECT_FALSE(row.imgIcon.Get()->gameObject()->activeSelf());
  EXPECT_EQ(row.txtBtnDesc.Get()->text, RefLanguage::GetValueParam("Lv.{0}", {row.info->unlockLevel}));
  EXPECT_EQ(row.txtBtnDesc.Get()->color, ToolMgr::HtmlToColor("808080FF"));
  EXPECT_TRUE(ButtonTextShown(row));
  EXPECT_FALSE(CostShown(row));
  EXPECT_EQ(ButtonSprite(row), "bt_grey");
  ClearSounds();
  ASSERT_TRUE(row.button.Get()->Click());
  // The whole set is compared, so a refused tap gives the warning and no ordinary click sound with
  // it.
  EXPECT_EQ(Sounds(), std::set<std::string>{"warning"});
  EXPECT_TRUE(IsOpen("SceneWindow"));
}

TEST_F(PurchaseListTest, BuyingACityClosesTheListAndTravelsThere) {
  SceneInfo* city2 = SceneMgr::Instance().infoList[1].get();
  // Exactly the unlock level, not one above, so the limit itself has to be enough.
  GradeMgr::Instance().CurGrade(city2->unlockLevel);
  ASSERT_TRUE(city2->CanBuy());
  SceneWindow* win = Open<SceneWindow>();
  SceneListView& row = *win->rows[1];
  EXPECT_EQ(row.state, ItemState::LockAndCanBuy);
  EXPECT_EQ(row.txtTitle.Get()->text, RefLanguage::GetValue(city2->refScene.Desc));
  EXPECT_EQ(row.imgBG.Get()->sprite, "container_cities");
  EXPECT_EQ(row.txtCost.Get()->text, BigNumber(static_cast<double>(city2->refScene.Cost)).ToRoundString());
  EXPECT_TRUE(CostShown(row));
  EXPECT_EQ(row.imgCoin.Get()->sprite, "icn_currency_off");

  // Gold equal to the price must be enough, and it makes the later check simple: a purchase that
  // charges the full price leaves exactly 0.
  CurrencyMgr::Instance().AddGold(int64_t{city2->refScene.Cost});  // the open list follows the gold at once
  EXPECT_EQ(row.state, ItemState::CanUnlock);
  EXPECT_EQ(ButtonSprite(row), "bt_green");
  EXPECT_EQ(row.imgCoin.Get()->sprite, "icn_currency");

  ClearSounds();
  haptics.clear();
  ASSERT_TRUE(row.button.Get()->Click());
  EXPECT_TRUE(Played("cost"));
  EXPECT_TRUE(Vibrated(haptics, engine::HapticTypes::MediumImpact));
  EXPECT_FALSE(IsOpen("SceneWindow"));
  EXPECT_EQ(SceneMgr::Instance().CurSceneID(), 2);
  EXPECT_TRUE(city2->IsUnlock());
  EXPECT_DOUBLE_EQ(Gold(), 0);

  // Opened again because the purchase closed it; the rows now have to reflect the new current
  // city.
  win = Open<SceneWindow>();
  EXPECT_EQ(win->rows[1]->state, ItemState::Select);
  EXPECT_EQ(ButtonSprite(*win->rows[1]), "bt_get");
  EXPECT_EQ(win->rows[1]->txtBtnDesc.Get()->text, RefLanguage::GetValue("Current"));  // the one on screen
  EXPECT_TRUE(ButtonTextShown(*win->rows[1]));
  SceneListView& first = *win->rows[0];
  // For a city, Ready means bought but not on screen, and a tap travels there. The station list
  // uses the same state for a station at its maximum.
  EXPECT_EQ(first.state, ItemState::Ready);
  EXPECT_EQ(ButtonSprite(first), "bt_yellow");
  EXPECT_EQ(first.txtBtnDesc.Get()->text, RefLanguage::GetValue("Ready"));

  ClearSounds();
  ASSERT_TRUE(win->rows[1]->button.Get()->Click());  // the current city: only a click
  EXPECT_EQ(Sounds(), std::set<std::string>{"click"});
  EXPECT_TRUE(IsOpen("SceneWindow"));
  ASSERT_TRUE(first.button.Get()->Click());  // a bought city: travel there
  EXPECT_EQ(SceneMgr::Instance().CurSceneID(), 1);
  EXPECT_FALSE(IsOpen("SceneWindow"));
}

TEST_F(PurchaseListTest, AStaleAffordableRowBuysNothingOnceTheGoldIsGone) {
  SceneInfo* city2 = SceneMgr::Instance().infoList[1].get();
  GradeMgr::Instance().CurGrade(city2->unlockLevel);
  CurrencyMgr::Instance().AddGold(int64_t{city2->refScene.Cost});
  SceneWindow* win = Open<SceneWindow>();
  ASSERT_EQ(win->rows[1]->state, ItemState::CanUnlock);
  // Dropping the window's subscriptions leaves the row green while the gold disappears, a state
  // that normal play would refresh at once.
  win->ClearMsg();  // the row misses the next change of gold
  CurrencyMgr::Instance().SetGold(0);
  ClearSounds();
  // The click has to check the gold again and not trust the colour of the row. It refuses, warns,
  // and brings the row back to the state that fits the empty purse.
  win->rows[1]->OnClick();
  EXPECT_FALSE(city2->IsUnlock());
  EXPECT_EQ(Sounds(), std::set<std::string>{"warning"});
  EXPECT_EQ(win->rows[1]->state, ItemState::LockAndCanBuy);
}

// ---- stations ----

TEST_F(PurchaseListTest, StationRowsFollowTheGoldWhileTheWindowIsOpen) {
  StationWindow* win = Open<StationWindow>();
  ASSERT_EQ(win->rows.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const StationView& row = *win->rows[i];
    // The rows follow kStationTypes, so the indexes used below stand for fixed stations: 0 for
    // BusSpeed and 1 for BusPeople.
    EXPECT_EQ(row.upgrade, kStationTypes[i]);
    EXPECT_EQ(row.state, ItemState::LockAndCanBuy);
    EXPECT_EQ(ButtonSprite(row), "bt_grey");
    EXPECT_EQ(row.txtTitle.Get()->text, RefLanguage::GetValue(std::string(EnumName(row.upgrade))));
    EXPECT_EQ(row.imgIcon.Get()->sprite, std::string(EnumName(row.upgrade)));
    EXPECT_EQ(row.txtDesc.Get()->text, row.info->GetProgress(row.upgrade));
  }
  // 500 meets the first price exactly and is half of the second, so one change of gold must turn
  // one row and leave the other.
  CurrencyMgr::Instance().AddGold(int64_t{500});
  EXPECT_EQ(win->rows[0]->state, ItemState::CanUnlock);      // BusSpeed, 500
  EXPECT_EQ(win->rows[1]->state, ItemState::LockAndCanBuy);  // BusPeople, 1000
  EXPECT_EQ(ButtonSprite(*win->rows[0]), "bt_green");

  ClearSounds();
  ASSERT_TRUE(win->rows[0]->button.Get()->Click());
  EXPECT_TRUE(Played("cost"));
  EXPECT_TRUE(Vibrated(haptics, engine::HapticTypes::MediumImpact));
  // Levels start at 1, so one purchase gives 2. It uses up all the gold, and the open row falls
  // back to unaffordable by itself.
  EXPECT_EQ(win->rows[0]->info->GetLv(StationType::BusSpeed), 2);
  EXPECT_DOUBLE_EQ(Gold(), 0);
  EXPECT_TRUE(IsOpen("StationWindow"));
  EXPECT_EQ(win->rows[0]->state, ItemState::LockAndCanBuy);

  WindowMgr::Instance().CloseWindow<StationWindow>();
  // 5000 would easily pay the 1000 of the second row, so its unchanged state shows that the closed
  // window no longer hears about gold.
  CurrencyMgr::Instance().AddGold(int64_t{5000});  // closed: no longer listening
  EXPECT_EQ(win->rows[1]->state, ItemState::LockAndCanBuy);
}

TEST_F(PurchaseListTest, AStationAtItsMaximumShowsMaxAndOnlyBounces) {
  StationInfo* stations = StationMgr::Instance().GetStationInfo(1);
  ASSERT_NE(stations, nullptr);
  // Writes the maximum under the station's own save key before the window opens, which spares the
  // test from buying each level. The million in gold rules out a lack of money as the reason for
  // the grey button.
  LocalSave::SetInt(stations->LevelKey(StationType::BusPeople), stations->GetMax(StationType::BusPeople));
  CurrencyMgr::Instance().AddGold(int64_t{1000000});
  StationWindow* win = Open<StationWindow>();
  StationView& row = *win->rows[1];
  EXPECT_EQ(row.state, ItemState::Ready);
  EXPECT_EQ(row.txtBtnDesc.Get()->text, RefLanguage::GetValue("Max"));
  EXPECT_EQ(ButtonSprite(row), "bt_grey");  // nothing to buy: never the green of a purchase
  EXPECT_FALSE(CostShown(row));
  EXPECT_TRUE(ButtonTextShown(row));
  const double gold = Gold();
  ClearSounds();
  ASSERT_TRUE(row.button.Get()->Click());
  EXPECT_EQ(Sounds(), std::set<std::string>{"click"});
  EXPECT_DOUBLE_EQ(Gold(), gold);
  engine::Transform& t = row.button.Get()->transform();
  // The click sets the larger size at once, 1.2 times the resting scale, so a button resting at 1
  // stands at 1.2. After 0.6 s it must be back at btnScale exactly, or repeated taps would make it
  // grow.
  EXPECT_FLOAT_EQ(t.localScale.x, row.btnScale.x * 1.2f);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(t.localScale.x, row.btnScale.x);
  EXPECT_EQ(stations->GetLv(StationType::BusPeople), stations->GetMax(StationType::BusPeople));
}

// In the last city a station level and a facility grade cost far more than a 64-bit integer holds:
// the rows show the whole price, gold short of it buys nothing, and a purchase takes all of it.
TEST_F(PurchaseListTest, LastCityRowsShowAndChargeTheirWholePrice) {
  SceneMgr& scenes = SceneMgr::Instance();
  const int last = scenes.infoList.back()->Index();
  scenes.GetInfo(last)->IsUnlock(true);
  scenes.ChangeScene(last);
  RunFor(1);
  ASSERT_EQ(scenes.CurSceneID(), last);
  // The text a price would have if it were cut off at the top of a signed 64-bit integer, about
  // 9.22e18. The rows must show something else.
  const std::string capped = BigNumber(9.2233720368547758e18).ToRoundString();
  // 1e19 lies between that cut-off and the real prices, which are above 1e20. A row that compared
  // with a cut-off price would turn affordable here, and a correct one does not.
  CurrencyMgr::Instance().SetGold(1e19);  // more than every capped price was

  FacilityWindow* facilityWin = Open<FacilityWindow>();
  for (auto& row : facilityWin->rows) {
    SCOPED_TRACE(row->info->refFacility.FacilityName);
    EXPECT_GT(Value(row->info->GetCost()), 1e20);
    EXPECT_EQ(row->txtCost.Get()->text, row->info->GetCost().ToRoundString());
    EXPECT_NE(row->txtCost.Get()->text, capped);
    EXPECT_NE(row->state, ItemState::CanUnlock);
  }
  WindowMgr::Instance().CloseWindow<FacilityWindow>();

  StationWindow* win = Open<StationWindow>();
  StationView& row = *win->rows[0];
  // The window has to list the stations of the city the player is in, not those of the first one.
  ASSERT_EQ(row.info, StationMgr::Instance().GetStationInfo(last));
  // A copy taken before the purchase, because the price belongs to the current level and changes
  // once the level rises.
  const BigNumber cost = row.info->GetCost(row.upgrade);
  EXPECT_GT(Value(cost), 1e20);
  EXPECT_EQ(row.txtCost.Get()->text, cost.ToRoundString());
  EXPECT_NE(row.txtCost.Get()->text, capped);
  EXPECT_EQ(row.state, ItemState::LockAndCanBuy);
  // Emptied first, so that the gold then equals the price to the last digit the number keeps.
  // Being left with 0 shows that the whole price was taken.
  CurrencyMgr::Instance().SetGold(0);
  CurrencyMgr::Instance().AddGold(cost);
  ASSERT_EQ(row.state, ItemState::CanUnlock);
  ASSERT_TRUE(row.button.Get()->Click());
  EXPECT_EQ(row.info->GetLv(row.upgrade), 2);
  EXPECT_DOUBLE_EQ(Gold(), 0);
}

// ---- facilities and ornaments ----

TEST_F(PurchaseListTest, FacilityRowsShowTheirBonus) {
  const auto* list = FacilityMgr::Instance().GetInfoList(1);
  ASSERT_NE(list, nullptr);
  FacilityInfo* busStop = FacilityMgr::Instance().GetInfo(1, FacType::BusStop);
  ASSERT_EQ(busStop->refFacility.FacUpgrade, FacUpgrade::Ticket);
  // Grades are set before the window opens, so the rows are built from them. At 5% a grade the bus
  // stop's 3 gives the 15% expected below.
  busStop->Grade(3);
  FacilityMgr::Instance().GetInfo(1, FacType::FastFood)->Grade(1);
  FacilityWindow* win = Open<FacilityWindow>();
  ASSERT_EQ(win->rows.size(), list->size());
  for (auto& row : win->rows) {
    const FacilityInfo& info = *row->info;
    SCOPED_TRACE(info.refFacility.FacilityName);
    std::string add;
    // There is no default: a facility type missing here would leave the expected text empty and
    // fail the comparison. FastFood has grade 1 and Donut is left as it was, yet both must read
    // the same, since this bonus has no percentage.
    switch (info.refFacility.FacType) {
      case FacType::BusStop: add = "+ 15% Price"; break;
      case FacType::Bridge: add = RefLanguage::GetValue("New route"); break;
      case FacType::FastFood:
      case FacType::Donut: add = RefLanguage::GetValue("More Golden Guest"); break;
      case FacType::Park: add = "+ 0% Price"; break;
    }
    EXPECT_EQ(row->txtAdd.Get()->text, add);
    EXPECT_EQ(row->txtTitle.Get()->text, RefLanguage::GetValue(info.refFacility.FacilityName));
    EXPECT_EQ(row->txtDesc.Get()->text, info.GetProgress());
    EXPECT_EQ(row->imgIcon.Get()->sprite, info.refFacility.UIName);
  }
}

TEST_F(PurchaseListTest, AFacilityLockedByLevelShowsItsLevel) {
  FacilityWindow* win = Open<FacilityWindow>();
  for (auto& row : win->rows) {
    // Looks for the first row held back by level alone. One such row is enough, so the test
    // returns after it and reaches the skip only when there is none.
    if (row->info->CanBuy() || row->info->IsMax()) continue;
    EXPECT_EQ(row->state, ItemState::LockAndCantBuy);
    EXPECT_EQ(row->txtBtnDesc.Get()->text, RefLanguage::GetValueParam("Lv.{0}", {row->info->unlockLevel}));
    EXPECT_EQ(ButtonSprite(*row), "bt_grey");
    return;
  }
  GTEST_SKIP() << "every facility is open at level 1";
}

TEST_F(PurchaseListTest, BuyingAGradeClosesTheListAndAnnouncesIt) {
  struct Case {
    const char* window;
    // Finds the row of the chosen item and returns it as the shared row type, so one loop can
    // serve both windows. It does not look at the price; the loop asserts separately that the row
    // can be bought.
    std::function<ListInfoProxy*(engine::Component*)> firstAffordable;
    std::function<int()> grade;
  };
  FacilityInfo* park = FacilityMgr::Instance().GetInfo(1, FacType::Park);
  OrnamentInfo* tree = OrnamentMgr::Instance().GetInfo(1, OrnType::Tree);
  ASSERT_TRUE(park && tree);
  // The higher of the two levels opens both items.
  GradeMgr::Instance().CurGrade(std::max(park->unlockLevel, tree->unlockLevel));
  const Case cases[] = {
      {"FacilityWindow",
       [&](engine::Component* w) -> ListInfoProxy* {
         // The cast depends on the table pairing this lambda with the matching window name, as
         // nothing checks the type at run time.
         for (auto& r : static_cast<FacilityWindow*>(w)->rows)
           if (r->info == park) return r.get();
         return nullptr;
       },
       [&] { return park->Grade(); }},
      {"OrnamentWindow",
       [&](engine::Component* w) -> ListInfoProxy* {
         for (auto& r : static_cast<OrnamentWindow*>(w)->rows)
           if (r->info == tree) return r.get();
         return nullptr;
       },
       [&] { return tree->Grade(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // Given afresh for each case, so the first purchase cannot leave the second one short.
    CurrencyMgr::Instance().AddGold(int64_t{100000000});
    WindowMgr::Instance().OpenWindow(c.window);
    RunFor(0.4);
    engine::Component* w = WindowMgr::Instance().GetWindow(c.window);
    ListInfoProxy* row = c.firstAffordable(w);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->state, ItemState::CanUnlock);
    const int grade = c.grade();
    ClearSounds();
    haptics.clear();
    ASSERT_TRUE(row->button.Get()->Click());
    EXPECT_EQ(c.grade(), grade + 1);
    EXPECT_TRUE(Played("cost"));
    EXPECT_TRUE(Vibrated(haptics, engine::HapticTypes::MediumImpact));
    EXPECT_FALSE(IsOpen(c.window));
    EXPECT_TRUE(IsOpen("TipWindow"));
    // Closed again, so that the tip found in the next case was opened by that case's purchase.
    WindowMgr::Instance().CloseWindow("TipWindow");
  }
}

TEST_F(PurchaseListTest, OrnamentRowsShowTheirBonusPerGrade) {
  OrnamentInfo* tree = OrnamentMgr::Instance().GetInfo(1, OrnType::Tree);
  tree->Grade(2);
  OrnamentWindow* win = Open<OrnamentWindow>();
  for (auto& row : win->rows) {
    if (row->info == tree) {
      // 2% a grade, so grade 2 gives 4%. Rows of other ornaments are passed over.
      EXPECT_EQ(row->txtAdd.Get()->text, "+ 4% Price");
    }
  }
}

TEST_F(PurchaseListTest, EveryCloseButtonClicksClosesAndAsksForTheCloseWindowAd) {
  struct Case {
    const char* window;
    const char* close;
  };
  const Case cases[] = {{"SceneWindow", "cities/bt_close"},
                        {"StationWindow", "station/bt_close"},
                        {"FacilityWindow", "facilities/bt_close"},
                        {"OrnamentWindow", "ornaments/bt_close"}};
  size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    WindowMgr::Instance().OpenWindow(c.window);
    RunFor(0.4);
    // Cleared after opening, so the click heard below comes from the close button.
    ClearSounds();
    ASSERT_TRUE(Click(WindowMgr::Instance().GetWindow(c.window), c.close));
    EXPECT_TRUE(Played("click"));
    EXPECT_FALSE(IsOpen(c.window));
    // The expected number rises with each window, 1 to 4 over the loop, so a close that asks twice
    // or not at all is caught in its own case.
    EXPECT_EQ(CountOf(Triggers(), "closeWindow"), ++asked);
  }
}

TEST(GradeRowTextTest, BonusesReadAsWholeOrShortPercentages) {
  struct Case {
    float share;
    const char* text;
  };
  // Shares are floats and 0.15f is not exactly 0.15, so the text has to be rounded before it can
  // read 15%. One decimal is kept where it is needed, as in 2.5%, and a share above 1 is not
  // capped: 1.25 gives 125%.
  const Case cases[] = {{0.0f, "0%"}, {0.05f, "5%"}, {0.15f, "15%"}, {0.02f, "2%"}, {0.025f, "2.5%"}, {1.25f, "125%"}};
  for (const Case& c : cases) EXPECT_EQ(GradeRowText::PercentText(c.share), c.text) << c.share;
}

}  // namespace
