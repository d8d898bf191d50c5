// The fixed-step driver, the development key, the bus display, the tutorial steps, the state
// snapshot's city counts and the automatic player.
#include <functional>

#include "city/BattleCtrl.h"
#include "city/BusCtrl.h"
#include "city/CityFixture.h"
#include "support/FakeServices.h"
#include "city/GuideMgr.h"
#include "city/TestProxy.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/StateReport.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/SimuCalendar.h"

namespace citytest {
namespace {

using engine::GameObject;
using engine::Vec3;

class DriverTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    UseTrack(Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 2));
  }
  // A city object with a bus path along x, its stop in the middle.
  static GameObject* BusCity() {
    GameObject* city = GameObject::Create("CityObject");
    GameObject* pathGo = GameObject::Create("path", city);
    pathGo->AddComponent<engine::PathCreator>()->SetPath([] {
      auto p = Line({{20, 0, 0}, {0, 0, 0}, {-20, 0, 0}});
      p.SetFinalStation(1, true);
      return p;
    }());
    return city;
  }
};

TEST_F(DriverTest, EveryFixedStepMovesTheCityAndTheAdTimers) {
  int adSteps = 0;
  zrtest::FakeAdRewards ads;
  ads.onUpdate = [&] { ++adSteps; };
  ads.Install();
  const float speed = Train().speed;
  RunFor(1.0, 0.1);  // ten frames of five steps each
  EXPECT_EQ(adSteps, 50);
  EXPECT_NEAR(Car(0).curTime, 50 * 0.02f * speed, 1e-3f);
}

TEST_F(DriverTest, TheDevelopmentKeyGivesFiveThousandExperienceOncePerPress) {
  rec.Listen({SendType::AddExp});
  engine::Input::KeyDown(BattleCtrl::kDevExpKey);
  Step(1, 0.1);  // one frame of five fixed steps
  Step(3, 0.1);
  int dev = 0;
  for (const auto& a : rec.All(SendType::AddExp)) dev += a.Int(0) == BattleCtrl::kDevExp;
  EXPECT_EQ(dev, 1);
}

TEST_F(DriverTest, TheSnapshotCountsCarsWaitingAndRidingPassengers) {
  UseWalks({Line({{10, 0, 6}, {10, 0, 1.2f}})});
  AddWaiting(1);
  AddWaiting(1);
  People().AddPeople(1, 0);  // still walking
  Car(1).AddPeople(3);
  const nlohmann::json j = StateReport::Build();
  const auto& city = j.at("cities").at(0);
  EXPECT_EQ(city.at("id"), 1);
  EXPECT_EQ(city.at("cars"), 2);
  EXPECT_EQ(city.at("waiting"), 2);
  EXPECT_EQ(city.at("riding"), 1);
  EXPECT_EQ(j.at("cities").size(), SceneMgr::Instance().infoList.size());
}

struct BusCase {
  float f;
  float expected;
};

class BusPathTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(BusPathTest, TheBusWaitsAtTheStopDrivesOnAndComesBackIn) {
  EXPECT_NEAR(BusCtrl::PathFraction(GetParam().f, 0.4f), GetParam().expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Fractions, BusPathTest,
                         ::testing::Values(BusCase{-0.5f, 0.4f}, BusCase{0.0f, 0.4f}, BusCase{0.3f, 0.7f},
                                           BusCase{0.6f, 1.0f}, BusCase{0.61f, 0.01f}, BusCase{1.0f, 0.4f}));

TEST_F(DriverTest, TheBusDisplayFollowsTheTimerAndShowsTheUpArrow) {
  GameObject* city = BusCity();
  GameObject* up = GameObject::Create("UpButton", city);
  auto* bus = city->AddComponent<BusCtrl>();
  EXPECT_FALSE(up->activeSelf());
  EXPECT_NEAR(bus->stationTime, 0.5f, 1e-3f);
  Send::SendMsg(msg::BusMove{-0.2f});
  GameObject* b = bus->bus.Get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "bus");
  EXPECT_EQ(b->parent(), city);
  bus->Update();  // the frame places it
  EXPECT_NEAR(b->transform().position().x, 0, 1e-3f);  // waiting at the stop
  Send::SendMsg(msg::BusMove{0.25f});
  bus->Update();
  EXPECT_NEAR(b->transform().position().x, -10, 1e-2f);
  Send::SendMsg(msg::CheckStationCanUp{2});
  EXPECT_TRUE(up->activeSelf());
  Send::SendMsg(msg::CheckStationCanUp{0});
  EXPECT_FALSE(up->activeSelf());
  const int plays = b->GetComponent<engine::Animator>()->playCount();
  Send::SendMsg(msg::BusSpawnPeople{});
  EXPECT_EQ(b->GetComponent<engine::Animator>()->playCount(), plays + 1);
}

// Only the shown city's bus drives: a hidden one stays where it stopped and does not restart its
// animation, keeps its up-arrow current, and follows the timer again once its city is shown.
TEST_F(DriverTest, AHiddenCitysBusWaitsUntilItsCityIsShownAgain) {
  GameObject* city = BusCity();
  GameObject* up = GameObject::Create("UpButton", city);
  auto* bus = city->AddComponent<BusCtrl>();
  Send::SendMsg(msg::BusMove{0.25f});
  bus->Update();
  GameObject* b = bus->bus.Get();
  ASSERT_NE(b, nullptr);
  const float shownAt = b->transform().position().x;
  const int plays = b->GetComponent<engine::Animator>()->playCount();
  city->SetActive(false);
  Send::SendMsg(msg::BusMove{-0.2f});
  Send::SendMsg(msg::BusSpawnPeople{});
  Send::SendMsg(msg::CheckStationCanUp{1});
  EXPECT_EQ(b->transform().position().x, shownAt);
  EXPECT_EQ(b->GetComponent<engine::Animator>()->playCount(), plays);
  EXPECT_TRUE(up->activeSelf());
  city->SetActive(true);
  Send::SendMsg(msg::BusMove{-0.2f});
  bus->Update();
  EXPECT_NEAR(b->transform().position().x, 0, 1e-3f);  // at the stop
  const int shownPlays = b->GetComponent<engine::Animator>()->playCount();
  Send::SendMsg(msg::BusSpawnPeople{});
  EXPECT_EQ(b->GetComponent<engine::Animator>()->playCount(), shownPlays + 1);
}

// A bus waiting at the stop is placed once; should anything move it or the city object under it
// meanwhile, the next move puts it back where a first placement would.
TEST_F(DriverTest, AWaitingBusStaysWhereAFreshPlacementPutsIt) {
  struct Case {
    const char* what;
    void (*disturb)(GameObject* city, GameObject* bus);
  };
  const Case cases[] = {
      {"nothing", [](GameObject*, GameObject*) {}},
      {"the bus moved", [](GameObject*, GameObject* b) { b->transform().localPosition.x += 3; }},
      {"the bus turned", [](GameObject*, GameObject* b) { b->transform().localEulerAngles.y += 30; }},
      {"the city moved", [](GameObject* c, GameObject*) { c->transform().localPosition.z += 2; }},
      {"the city turned", [](GameObject* c, GameObject*) { c->transform().localEulerAngles.y += 90; }},
      {"the city scaled", [](GameObject* c, GameObject*) { c->transform().localScale = {2, 2, 2}; }},
  };
  for (const Case& c : cases) {
    GameObject* city = BusCity();
    auto* bus = city->AddComponent<BusCtrl>();
    Send::SendMsg(msg::BusMove{-0.2f});
    bus->Update();
    GameObject* b = bus->bus.Get();
    ASSERT_NE(b, nullptr) << c.what;
    c.disturb(city, b);
    Send::SendMsg(msg::BusMove{-0.1f});  // still waiting at the stop
    bus->Update();
    const engine::Vec3 pos = b->transform().position(), angles = b->transform().localEulerAngles;
    b->transform().localPosition = {100, 100, 100};  // a placement from scratch for comparison
    b->transform().localEulerAngles = {};
    Send::SendMsg(msg::BusMove{-0.1f});
    bus->Update();
    EXPECT_EQ(b->transform().position().x, pos.x) << c.what;
    EXPECT_EQ(b->transform().position().z, pos.z) << c.what;
    EXPECT_EQ(b->transform().localEulerAngles.y, angles.y) << c.what;
    GameObject::DestroyImmediate(city);
  }
}

// The bus is placed once a frame, where the last of the frame's moves sent it; a city hidden
// before its frame's update leaves its bus where that move sent it.
TEST_F(DriverTest, TheBusStandsWhereTheFramesLastMoveSentIt) {
  GameObject* city = BusCity();
  auto* bus = city->AddComponent<BusCtrl>();
  Send::SendMsg(msg::BusMove{0.25f});
  GameObject* b = bus->bus.Get();
  ASSERT_NE(b, nullptr);
  const engine::Vec3 before = b->transform().position();
  Send::SendMsg(msg::BusMove{-0.2f});
  EXPECT_EQ(b->transform().position().x, before.x);  // not placed before the frame
  Send::SendMsg(msg::BusMove{0.25f});
  bus->Update();
  EXPECT_NEAR(b->transform().position().x, -10, 1e-2f);
  bus->Update();  // nothing new: it stays
  EXPECT_NEAR(b->transform().position().x, -10, 1e-2f);
  Send::SendMsg(msg::BusMove{-0.2f});
  city->SetActive(false);
  EXPECT_NEAR(b->transform().position().x, 0, 1e-3f);  // at the stop
}

class GuideTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    // A tutorial of its own, in place of the start-up scene's.
    if (GameObject* shipped = engine::Engine::Get().scene().Find("Guide")) GameObject::DestroyImmediate(shipped);
    LocalSave::SetInt(GuideMgr::CUR_STEP_KEY, -1);
    LocalSave::SetInt("guide_0", 0);
    root = GameObject::Create("Guide");
    GameObject::Create("Hint0", root);
    GameObject::Create("Hint1", root);
    auto tpl = engine::Template::FromText(
        R"({"name": "GuideMgr", "components": [{"type": "GuideMgr", "guideList": ["Guide/Hint0", "Guide/Hint1"]}]})");
    ASSERT_TRUE(tpl);
    guide = tpl->Instantiate()->GetComponent<GuideMgr>();
    ASSERT_NE(guide, nullptr);
    Step();  // Start: the hints hide and the saved step is read
  }
  GameObject* Hint(int i) { return root->children()[static_cast<size_t>(i)].get(); }
  GameObject* root = nullptr;
  GuideMgr* guide = nullptr;
};

TEST_F(GuideTest, NothingShowsBeforeTheTutorialStarted) {
  EXPECT_EQ(guide->CurStep(), -1);
  EXPECT_FALSE(Hint(0)->activeSelf());
  EXPECT_FALSE(guide->CheckAndShowGuide(0));
  EXPECT_FALSE(guide->OnGuideFinish(0, {}));
}

TEST_F(GuideTest, AKeyPressEndsStepZeroAndStepOneFollows) {
  rec.Listen({SendType::GuideFinish});
  guide->Init();
  EXPECT_EQ(LocalSave::GetInt(GuideMgr::CUR_STEP_KEY, -1), 0);
  EXPECT_FALSE(guide->CheckAndShowGuide(1));  // not the current step
  ASSERT_TRUE(guide->CheckAndShowGuide(0));
  EXPECT_TRUE(Hint(0)->activeSelf());
  EXPECT_EQ(LocalSave::GetInt("guide_0", 0), 1);
  engine::Input::KeyDown(' ');
  Step();
  EXPECT_FALSE(Hint(0)->activeSelf());
  EXPECT_EQ(guide->CurStep(), 1);
  EXPECT_EQ(LocalSave::GetInt("guide_0", 0), 2);
  ASSERT_EQ(rec.Count(SendType::GuideFinish), 1);
  EXPECT_EQ(rec.All(SendType::GuideFinish)[0].Int(0), 0);
  EXPECT_FALSE(Hint(1)->activeSelf());
  RunFor(0.15);  // the follow-up runs 0.1 s later
  EXPECT_TRUE(Hint(1)->activeSelf());
  EXPECT_FALSE(guide->CheckAndShowGuide(0));
  ASSERT_TRUE(guide->OnGuideFinish(1, {}));
  EXPECT_TRUE(guide->IsFinishGuide());
  EXPECT_FALSE(guide->CheckAndShowGuide(2));
}

class AutoplayTest : public CityTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = CityTest::Options();
    o.autoplay = true;
    return o;
  }
  // Game time that goes on through the pauses of the ads the player watches meanwhile.
  void PlayFor(double seconds) {
    const double end = engine::Time::time + seconds;
    for (int i = 0; engine::Time::time < end - 1e-6 && i < 100000; ++i) RunFor(end - engine::Time::time);
  }
};

TEST_F(AutoplayTest, TheAutomaticPlayerBuysATrainUpgradeWithinTheFirstMinute) {
  ASSERT_NE(engine::Engine::Get().scene().FindObjectOfType<TestProxy>(), nullptr);
  const UpgradeInfo& up = *UpgradeMgr::Instance().GetUpgradeInfo(1);
  PlayFor(60);
  EXPECT_GT(up.GetLv(UpgradeType::Price) + up.GetLv(UpgradeType::Speed) + up.GetLv(UpgradeType::Train), 3);
}

TEST_F(AutoplayTest, ItChecksInOnceADayAndClosesTheSignInWindowAfterwards) {
  const auto savedDays = [] { return Vuxa::LocalSave::GetInt(Vuxa::SimuCalendar::kDaysKey, 0); };
  PlayFor(40);
  EXPECT_EQ(savedDays(), 1);
  ASSERT_NE(Vuxa::GameSDK::checkInInfo(), nullptr);
  EXPECT_TRUE(Vuxa::GameSDK::checkInInfo()->todayHasCheckIn);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("SignInWindow"));
  PlayFor(20);
  EXPECT_EQ(savedDays(), 1);  // nothing more today

  engine::Clock::AdvanceMs(24LL * 60 * 60 * 1000);
  Vuxa::GameSDK::UpdateSDKData();
  PlayFor(40);
  EXPECT_EQ(savedDays(), 2);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("SignInWindow"));
}

TEST_F(AutoplayTest, ItCollectsAWaitingLevelUp) {
  GradeMgr::Instance().CurExp(GradeMgr::Instance().MaxExp());
  ASSERT_TRUE(GradeMgr::Instance().canLvUp);
  Step();
  EXPECT_FALSE(GradeMgr::Instance().canLvUp);
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 2);
}

TEST_F(AutoplayTest, ItBuysAnAffordableCityAndLogsItsTime) {
  SceneInfo& city2 = *SceneMgr::Instance().GetInfo(2);
  city2.CanBuy(true);
  // Everything of city 1 at its top, so that the city is the first thing that applies.
  for (UpgradeType t : kUpgradeTypes) LocalSave::SetInt("1_" + std::string(EnumName(t)), 20);
  for (StationType t : kStationTypes) LocalSave::SetInt("Station_1_" + std::string(EnumName(t)), 20);
  for (const auto& f : *FacilityMgr::Instance().GetInfoList(1)) f->Grade(f->refFacility.MaxGrade);
  for (const auto& o : *OrnamentMgr::Instance().GetInfoList(1)) o->Grade(o->refOrnament.MaxGrade);
  SetGold(city2.refScene.Cost);
  engine::LogCapture cap;
  Step();
  EXPECT_TRUE(city2.IsUnlock());
  EXPECT_EQ(SceneMgr::Instance().CurSceneID(), 2);
  EXPECT_TRUE(cap.Contains("TestProxy: city 2 bought after "));
  EXPECT_LT(engine::Engine::Get().scene().FindObjectOfType<TestProxy>()->time, 0.1f);
}

// Between two searches that bought nothing the player keeps what the first one read; a change of
// any of it, or gold that reaches a price, makes the next search see it as a fresh one would.
TEST_F(AutoplayTest, APurchaseSearchSeesWhatChangedSinceTheLastOne) {
  TestProxy* player = engine::Engine::Get().scene().FindObjectOfType<TestProxy>();
  ASSERT_NE(player, nullptr);
  UpgradeInfo& up = *UpgradeMgr::Instance().GetUpgradeInfo(1);
  SceneInfo& city2 = *SceneMgr::Instance().GetInfo(2);
  auto& ornaments = *OrnamentMgr::Instance().GetInfoList(1);
  ASSERT_FALSE(ornaments.empty());
  auto& ornament = *ornaments.front();
  GradeMgr::Instance().CurGrade(50);  // everything of city 1 can be bought
  city2.CanBuy(true);
  const auto topOut = [&] {
    for (UpgradeType t : kUpgradeTypes) LocalSave::SetInt("1_" + std::string(EnumName(t)), 20);
    for (StationType t : kStationTypes) LocalSave::SetInt("Station_1_" + std::string(EnumName(t)), 20);
    for (const auto& f : *FacilityMgr::Instance().GetInfoList(1)) f->Grade(f->refFacility.MaxGrade);
    for (const auto& o : ornaments) o->Grade(o->refOrnament.MaxGrade);
    SetGold(0);
  };
  const auto goldFor = [](const BigNumber& price) {
    CurrencyMgr::Instance().SetGold(0);
    CurrencyMgr::Instance().AddGold(price);
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::function<bool()> bought;
    std::function<void()> prepare = [] {};  // after the top-out, before the searches that buy nothing
  };
  const Case cases[] = {
      {"a saved level lowered, the gold for it",
       [&] {
         LocalSave::SetInt("1_Speed", 3);
         goldFor(up.CostAt(UpgradeType::Speed, 3));
       },
       [&] { return up.GetLv(UpgradeType::Speed) == 4; }},
      {"an ornament's grade lowered, the gold for it",
       [&] {
         ornament.Grade(ornament.refOrnament.MaxGrade - 1);
         goldFor(ornament.GetCost());
       },
       [&] { return ornament.Grade() == ornament.refOrnament.MaxGrade; }},
      {"the player's level reaches an ornament held back by it", [&] { GradeMgr::Instance().CurGrade(50); },
       [&] { return ornament.Grade() == ornament.refOrnament.MaxGrade; },
       [&] {
         ornament.Grade(ornament.refOrnament.MaxGrade - 1);
         GradeMgr::Instance().CurGrade(ornament.unlockLevel - 1);
         goldFor(ornament.GetCost());
       }},
      {"the gold reaches the next city's price",
       [&] { SetGold(city2.refScene.Cost); },
       [&] { return city2.IsUnlock(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    topOut();
    c.prepare();
    EXPECT_FALSE(player->BuyOne());
    EXPECT_FALSE(player->BuyOne());  // the same again, from what it kept
    c.apply();
    EXPECT_TRUE(player->BuyOne());
    EXPECT_TRUE(c.bought());
  }
}

// A saved level that is not a number is reported once, as before, and read as corrected.
TEST_F(AutoplayTest, ABadSavedLevelIsReportedOnceBetweenSearches) {
  TestProxy* player = engine::Engine::Get().scene().FindObjectOfType<TestProxy>();
  ASSERT_NE(player, nullptr);
  UpgradeInfo& up = *UpgradeMgr::Instance().GetUpgradeInfo(1);
  for (UpgradeType t : kUpgradeTypes) LocalSave::SetInt("1_" + std::string(EnumName(t)), 20);
  for (StationType t : kStationTypes) LocalSave::SetInt("Station_1_" + std::string(EnumName(t)), 20);
  SetGold(0);
  EXPECT_FALSE(player->BuyOne());
  engine::LogCapture cap;
  LocalSave::SetString("1_Speed", "x");
  EXPECT_FALSE(player->BuyOne());
  EXPECT_FALSE(player->BuyOne());
  EXPECT_EQ(cap.Count("saved value 1_Speed = \"x\" is not a whole number; using 1"), 1);
  CurrencyMgr::Instance().AddGold(up.CostAt(UpgradeType::Speed, 1));
  EXPECT_TRUE(player->BuyOne());
  EXPECT_EQ(up.GetLv(UpgradeType::Speed), 2);
}

}  // namespace
}  // namespace citytest
