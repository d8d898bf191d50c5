/*
 * Checks that the upgrade panel's cards follow the city's upgrade data and the player's gold. The
 * tests set up a state through CurrencyMgr, SceneMgr or a level written straight into LocalSave,
 * then read the texts, images and state of the cards, or tap them and look at the level and
 * sounds. A raw save write does not refresh a card by itself: a gold change, a city change or a
 * player level-up has to follow, so the order of these steps matters in several tests.
 */
#include <string>
#include <vector>

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "framework/BigNumber.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "ui/MainWindowFixture.h"
#include "ui/UpgradeItemPark.h"
#include "ui/UpgradeList.h"

namespace uitest {
namespace {

class UpgradeListTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    ASSERT_TRUE(UpgradeList::HasInstance());
    list = UpgradeList::Instance();
    // The cards are collected in the order of the panel's list, and Card() uses the enum value as
    // the index. The list therefore has to follow the order of UpgradeType, which the first test
    // confirms by comparing each card's type.
    for (auto& w : list->btnDic[TagType::PARK]) cards.push_back(w.Get()->GetComponent<ParkUpgrade>());
    ASSERT_EQ(cards.size(), 3u);
  }
  ParkUpgrade* Card(UpgradeType type) const { return cards[static_cast<size_t>(type)]; }
  static UpgradeInfo& City(int id = 1) { return *UpgradeMgr::Instance().GetUpgradeInfo(id); }
  static std::string Text(const engine::Weak<engine::Text>& t) { return t.Get() ? t.Get()->text : "<none>"; }
  // Sets the gold balance to exactly `gold`.
  static void SetGold(const BigNumber& gold) {
    CurrencyMgr& c = CurrencyMgr::Instance();
    // The balance is copied first and taken away whole, leaving nothing, so adding the wanted
    // amount gives exactly that amount. Going through CurrencyMgr also brings the cards up to
    // date.
    const BigNumber now = c.CurGold();
    c.MinGold(now);
    c.AddGold(gold);
  }

  UpgradeList* list = nullptr;
  std::vector<ParkUpgrade*> cards;
};

TEST_F(UpgradeListTest, MakesOneCardPerTrainUpgradeFromTheHiddenTemplate) {
  ASSERT_NE(list->btnUpgrade.Get(), nullptr);
  // The template stays inactive while the cards made from it are active under the same parent.
  EXPECT_FALSE(list->btnUpgrade.Get()->activeSelf());
  EXPECT_EQ(list->tagType, TagType::PARK);
  struct Case {
    UpgradeType type;
    const char* title;
    const char* icon;
    const char* desc;
    const char* cost;
  };
  const Case cases[] = {{UpgradeType::Price, "PRICE", "ticket", "Higher ticket price", "500"},
                        {UpgradeType::Speed, "SPEED", "train", "Faster laps", "500"},
                        {UpgradeType::Train, "TRAIN", "car", "One more car", "5.00K"}};
  for (const Case& c : cases) {
    ParkUpgrade* card = Card(c.type);
    EXPECT_EQ(card->type, c.type);
    EXPECT_EQ(card->tagType, TagType::PARK);
    EXPECT_TRUE(card->gameObject()->activeInHierarchy()) << c.title;
    EXPECT_EQ(card->gameObject()->parent(), list->btnUpgrade.Get()->parent());
    EXPECT_EQ(Text(card->txtTitle), c.title);
    EXPECT_EQ(Text(card->txtDesc), c.desc);
    EXPECT_EQ(card->imgIcon.Get()->sprite, c.icon);
    EXPECT_EQ(Text(card->txtAdd), "LV 1");
    EXPECT_EQ(Text(card->txtCost), c.cost);
  }
}

TEST_F(UpgradeListTest, GoldEqualToTheCostCanBuyOneLessCannot) {
  for (UpgradeType type : kUpgradeTypes) {
    // The cost is read from the city, so the boundary holds for whatever the data says: at a cost
    // of 500, 500 gold can buy and 499 cannot.
    const BigNumber cost = City().GetCost(type);
    SetGold(cost);
    ParkUpgrade* card = Card(type);
    EXPECT_EQ(card->state, UpgradeBtnState::CanUpgrade) << EnumName(type);
    EXPECT_TRUE(card->imgCanUp.Get()->activeSelf()) << EnumName(type);
    EXPECT_FALSE(card->imgCantBuy.Get()->activeSelf()) << EnumName(type);
    EXPECT_TRUE(card->txtCost.Get()->gameObject()->activeSelf());

    // No frame runs before the checks, so the card must react within the gold change itself.
    SetGold(cost - BigNumber(1));
    EXPECT_EQ(card->state, UpgradeBtnState::CantUpgrade) << EnumName(type);
    EXPECT_FALSE(card->imgCanUp.Get()->activeSelf()) << EnumName(type);
    EXPECT_TRUE(card->imgCantBuy.Get()->activeSelf()) << EnumName(type);
    EXPECT_TRUE(card->txtCost.Get()->gameObject()->activeSelf());
    // The level text is for the maximum only; below it the cost stays visible even when it cannot
    // be paid.
    EXPECT_FALSE(card->txtLv.Get()->gameObject()->activeSelf());
  }
}

TEST_F(UpgradeListTest, ATapBuysExactlyOneLevelAndShowsTheNextCost) {
  // Exactly one level's worth of gold, so the second tap below has nothing to spend and must warn
  // without raising the level.
  SetGold(City().GetCost(UpgradeType::Price));
  ForgetSounds();
  EXPECT_TRUE(Card(UpgradeType::Price)->btnClick.Get()->Click());
  EXPECT_EQ(City().GetLv(UpgradeType::Price), 2);
  EXPECT_TRUE(Played("cost"));
  ParkUpgrade* card = Card(UpgradeType::Price);
  EXPECT_EQ(Text(card->txtAdd), "LV 2");
  // The cost is asked for again after the purchase, so this is the price of going from level 2 to
  // 3.
  EXPECT_EQ(Text(card->txtCost), City().GetCost(UpgradeType::Price).ToRoundString());
  EXPECT_EQ(card->state, UpgradeBtnState::CantUpgrade);  // the gold went into the level
  card->btnClick.Get()->Click();
  EXPECT_EQ(City().GetLv(UpgradeType::Price), 2);
  EXPECT_TRUE(Played("warning"));
}

TEST_F(UpgradeListTest, ATypeAtItsMaximumShowsMaxAndWarnsWhateverTheGold) {
  // Level 10 is the last one for this type. It is written before the gold is set, because the gold
  // change is what makes the card read it.
  LocalSave::SetInt(City().LevelKey(UpgradeType::Train), 10);
  SetGold(BigNumber(1, 5));  // far more than any cost
  ParkUpgrade* card = Card(UpgradeType::Train);
  EXPECT_EQ(card->state, UpgradeBtnState::Max);
  EXPECT_EQ(Text(card->txtLv), "MAX");
  EXPECT_TRUE(card->txtLv.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(card->txtCost.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(card->imgCantBuy.Get()->activeSelf());
  EXPECT_FALSE(card->imgCanUp.Get()->activeSelf());
  ForgetSounds();
  card->btnClick.Get()->Click();
  EXPECT_TRUE(Played("warning"));
  EXPECT_FALSE(Played("cost"));
  EXPECT_EQ(City().GetLv(UpgradeType::Train), 10);
}

TEST_F(UpgradeListTest, SwitchingTheCityShowsThatCitysLevelsAndCosts) {
  // The level is saved while city 1 is still showing, so the switch has to pick it up from city
  // 2's own key.
  LocalSave::SetInt(City(2).LevelKey(UpgradeType::Speed), 3);
  SceneMgr::Instance().ChangeScene(2);
  for (UpgradeType type : kUpgradeTypes) {
    ParkUpgrade* card = Card(type);
    EXPECT_EQ(Text(card->txtAdd), "LV " + std::to_string(City(2).GetLv(type)));
    EXPECT_EQ(Text(card->txtCost), City(2).GetCost(type).ToRoundString()) << EnumName(type);
  }
  EXPECT_EQ(Text(Card(UpgradeType::Speed)->txtAdd), "LV 3");
  // The same first level costs 500 in city 1, so a card still showing the old city would fail
  // here.
  EXPECT_EQ(Text(Card(UpgradeType::Price)->txtCost), "500K");
}

TEST_F(UpgradeListTest, ALevelUpOfThePlayerRefreshesThePanel) {
  // The gold has to be set before the level is written: the other way round, the card would
  // refresh early and the "LV 1" check would fail. The 500 gold covers the first level but not the
  // next, hence CantUpgrade at the end.
  SetGold(BigNumber(500));
  LocalSave::SetInt(City().LevelKey(UpgradeType::Price), 2);  // changed behind the panel's back
  EXPECT_EQ(Text(Card(UpgradeType::Price)->txtAdd), "LV 1");
  Send::SendMsg(msg::GradeChange{1, 2});
  EXPECT_EQ(Text(Card(UpgradeType::Price)->txtAdd), "LV 2");
  EXPECT_EQ(Card(UpgradeType::Price)->state, UpgradeBtnState::CantUpgrade);
}

TEST_F(UpgradeListTest, ATapBouncesTheCard) {
  ParkUpgrade* card = Card(UpgradeType::Speed);
  engine::Transform& bg = card->imgBG.Get()->transform();
  card->btnClick.Get()->Click();
  // The card is near its largest, 1.1 times, after 0.25 seconds and back to normal size by 0.55.
  // The looser tolerance here allows for a frame not landing exactly on the peak.
  RunFor(0.25, 0.05);
  EXPECT_NEAR(bg.localScale.x, 1.1f, 0.01f);
  RunFor(0.3, 0.05);
  EXPECT_NEAR(bg.localScale.x, 1.0f, 1e-3);
}

TEST_F(UpgradeListTest, ChangingToATagWithoutButtonsHidesThePanelButtons) {
  // The value 1 is cast in as a tag that has no buttons in the panel.
  list->ChangeTag(static_cast<TagType>(1));
  for (ParkUpgrade* card : cards) EXPECT_FALSE(card->gameObject()->activeSelf());
  // Returning to the tag shows the same card objects again; the pointers gathered in SetUp are
  // still the ones in use.
  list->ChangeTag(TagType::PARK);
  for (ParkUpgrade* card : cards) EXPECT_TRUE(card->gameObject()->activeSelf());
}

}  // namespace
}  // namespace uitest
