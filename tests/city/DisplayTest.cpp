// The displays of the current city: car objects, seat markers, trails and the gold look; the floating
// amounts; only the current city sends display messages.
#include "ads/AdRewardTypes.h"
#include "city/CityFixture.h"
#include "city/EffectCtrl.h"
#include "city/PeoplePathCtrl.h"
#include "engine/Visuals.h"

namespace citytest {
namespace {

using engine::GameObject;
using engine::MeshRenderer;

class DisplayTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    UseTrack(Line({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, 2));
    UseWalks({Line({{10, 0, 6}, {10, 0, 1.2f}})});
    PathCtrl::Instance()->HideAll();
  }
  PathCtrl& ctrl() { return *PathCtrl::Instance(); }
  GameObject* CarObject(int index) {
    PointProxy* p = ctrl().GetPoint(index);
    return p ? p->go.Get() : nullptr;
  }
  static std::string SeatMaterial(GameObject* car, int seat) {
    return car->Find("ColorCube")->children()[static_cast<size_t>(seat)]->GetComponent<MeshRenderer>()->materialName();
  }
  static std::string ModelMaterial(GameObject* car) {
    return car->Find("model")->GetComponent<MeshRenderer>()->materialName();
  }
};

TEST_F(DisplayTest, CarsAppearOnceTheyAreUnderway) {
  SimStep();  // car 0 moved past 0, car 1 still waits behind the start
  ASSERT_NE(CarObject(0), nullptr);
  EXPECT_EQ(CarObject(1), nullptr);
  EXPECT_EQ(CarObject(0)->name, "Train/train_1_0");
  EXPECT_TRUE(CarObject(0)->activeSelf());
  EXPECT_NEAR(CarObject(0)->transform().position().x, Car(0).pos.x, 1e-4f);
  SimStep(30);
  ASSERT_NE(CarObject(1), nullptr);
  EXPECT_EQ(CarObject(1)->name, "Train/train_1_1");
  EXPECT_EQ(ModelMaterial(CarObject(0)), "Train_1");
}

TEST_F(DisplayTest, SwitchingTheCityRemovesTheCarsAndTheNewCityBringsItsOwn) {
  SimStep(30);
  GameObject* old = CarObject(0);
  ASSERT_NE(old, nullptr);
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  SceneMgr::Instance().ChangeScene(2);
  EXPECT_TRUE(ctrl().pointDic.empty());
  EXPECT_FALSE(old->activeSelf());
  EXPECT_TRUE(PathCtrl::Instance()->pathDic.at("Scene_2")->go->activeSelf());
  EXPECT_FALSE(PathCtrl::Instance()->pathDic.at("Scene_1")->go->activeSelf());
  SimStep(30);
  ASSERT_NE(CarObject(0), nullptr);
  EXPECT_EQ(CarObject(0)->name, "Train/train_2_0");
  EXPECT_EQ(ModelMaterial(CarObject(0)), "Train_2");
}

TEST_F(DisplayTest, OnlyTheCurrentCitySendsDisplayMessages) {
  SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
  SimStep(100);  // every car of both cities is underway
  rec.Listen({SendType::MovePoint, SendType::PeopleMove, SendType::BusMove});
  const float otherBefore = Car(0, 2).curTime;
  SimStep();
  EXPECT_GT(Car(0, 2).curTime, otherBefore);                      // city 2 runs …
  EXPECT_EQ(rec.Count(SendType::MovePoint), Train().CarCount());  // … but only city 1 is shown
  EXPECT_EQ(rec.Count(SendType::BusMove), 1);
  int shownPeople = 0;
  for (const auto& p : People().pointList) shownPeople += p->curTime >= 0;
  EXPECT_EQ(rec.Count(SendType::PeopleMove), shownPeople);
}

TEST_F(DisplayTest, SeatMarkersShowTakenSeatsAndAreSetOnlyWhenTheyChange) {
  SimStep();
  GameObject* car = CarObject(0);
  ASSERT_NE(car, nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(SeatMaterial(car, k), "ColorCube_0");
  Car(0).AddPeople(2);
  Car(0).AddPeople(4);
  EXPECT_EQ(SeatMaterial(car, 0), "ColorCube_1");
  EXPECT_EQ(SeatMaterial(car, 1), "ColorCube_1");
  EXPECT_EQ(SeatMaterial(car, 2), "ColorCube_0");
  auto* seat = car->Find("ColorCube")->children()[2]->GetComponent<MeshRenderer>();
  const int changes = seat->changeCount();
  Send::SendMsg(msg::TrainColorCube{0, std::vector<int>{1, 1}});
  EXPECT_EQ(seat->changeCount(), changes);
}

TEST_F(DisplayTest, OnlyTheLastCarTrailsAndOnlyWhileBoosted) {
  SimStep(30);
  ASSERT_NE(CarObject(1), nullptr);
  EXPECT_FALSE(CarObject(0)->Find("Trail")->activeSelf());
  Send::SendMsg(msg::TrainAcc{});
  SimStep();
  EXPECT_FALSE(CarObject(0)->Find("Trail")->activeSelf());
  EXPECT_TRUE(CarObject(1)->Find("Trail")->activeSelf());
  SimStep(30);  // the boost has run out
  EXPECT_FALSE(CarObject(1)->Find("Trail")->activeSelf());
}

TEST_F(DisplayTest, TheIncomeOfferTurnsTheCarsGoldAndItsEndTurnsThemBack) {
  SimStep();
  GameObject* car = CarObject(0);
  ASSERT_NE(car, nullptr);
  Send::SendMsg(msg::GetADReward{AdRewardType::InCome, true});
  EXPECT_EQ(ModelMaterial(car), "LvUp");
  EXPECT_TRUE(car->Find("Trail_Gold")->activeSelf());
  SimStep(30);  // a car made while gold is gold at once
  EXPECT_EQ(ModelMaterial(CarObject(1)), "LvUp");
  Send::SendMsg(msg::GetADReward{AdRewardType::InCome, false});
  EXPECT_EQ(ModelMaterial(car), "Train_1");
  EXPECT_FALSE(car->Find("Trail_Gold")->activeSelf());
}

TEST_F(DisplayTest, TheExperienceOfferIsRelayedAndOtherOffersAreIgnored) {
  rec.Listen({SendType::GoldFX, SendType::ExpFX});
  Send::SendMsg(msg::GetADReward{AdRewardType::Exp, true});
  Send::SendMsg(msg::GetADReward{AdRewardType::Speed, true});
  Send::SendMsg(msg::GetADReward{AdRewardType::PP, true});
  EXPECT_EQ(rec.Count(SendType::ExpFX), 1);
  EXPECT_EQ(rec.Count(SendType::GoldFX), 0);
}

TEST_F(DisplayTest, ACarReturnsToThePoolWithItsOwnLook) {
  SimStep();
  GameObject* car = CarObject(0);
  Send::SendMsg(msg::GoldFX{true});
  ctrl().HideAll();
  ctrl().showGold = false;
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(ModelMaterial(car), "Train_1");
  SimStep();
  EXPECT_EQ(CarObject(0), car);  // the pooled object is reused
  EXPECT_EQ(ModelMaterial(car), "Train_1");
}

// The coin text example: with the income offer (×2), boarding 3 passengers at a ticket of 50
// shows +300; the cash text of gold passengers shows their number as it is.
TEST_F(DisplayTest, FloatingAmountsShowWhatIsBooked) {
  SetMultipliers(2, 1);
  Train().price = BigNumber(50);
  SimStep();
  ASSERT_NE(CarObject(0), nullptr);
  for (int i = 0; i < 3; ++i) AddWaiting(1, i == 0 ? 4 : 1);
  AddWaiting(1, 4);
  Car(0).curTime = 10;
  Car(0).CountPos();
  Car(0).Check();
  EffectCtrl& fx = *EffectCtrl::Instance();
  ASSERT_EQ(fx.coinList.size(), 3u);  // the fares, the gold passengers of the station, those boarded
  auto text = [&](size_t i) {
    GameObject* go = fx.coinList[i]->go.Get();
    return std::make_pair(go->name, go->Find("Text")->GetComponent<engine::TextMesh>()->text);
  };
  EXPECT_EQ(text(0), std::make_pair(std::string("Effect/Coin"), std::string("+300")));
  EXPECT_EQ(text(1), std::make_pair(std::string("Effect/Cash"), std::string("+2")));
  EXPECT_EQ(text(2), std::make_pair(std::string("Effect/Cash"), std::string("+1")));
}

TEST_F(DisplayTest, AFloatingAmountRisesFollowsItsCarAndGoesBackToThePool) {
  SimStep();
  GameObject* car = CarObject(0);
  ASSERT_NE(car, nullptr);
  const BigNumber amount(120);
  EffectCtrl& fx = *EffectCtrl::Instance();
  fx.ShowCoin(car->transform().position(), amount, &car->transform(), false);
  fx.ShowCoin(car->transform().position(), amount, &car->transform(), true);
  GameObject* coin = fx.coinList[0]->go.Get();
  GameObject* cash = fx.coinList[1]->go.Get();
  const float startX = car->transform().position().x;
  Step(15, 1.0 / 30);  // half a second of frames; the car has moved on
  ASSERT_GT(car->transform().position().x, startX + 0.5f);
  EXPECT_NEAR(coin->transform().position().x, car->transform().position().x, 1e-4f);
  EXPECT_NEAR(coin->transform().position().z, car->transform().position().z, 1e-4f);
  EXPECT_GT(coin->transform().localPosition.y, 0.5f);
  EXPECT_LT(coin->transform().localPosition.y, 1.0f);
  Step(16, 1.0 / 30);
  EXPECT_FALSE(coin->activeSelf());  // one second for the coin …
  EXPECT_TRUE(cash->activeSelf());   // … two for the cash
  Step(31, 1.0 / 30);
  EXPECT_FALSE(cash->activeSelf());
  EXPECT_TRUE(fx.coinList.empty());
}

// A shown car is put where the last step of a frame sent it; whatever reads its place during the
// frame (a floating amount at the car) sees the place of the step that sent it.
TEST_F(DisplayTest, AShownCarStandsWhereItsLatestStepSentIt) {
  SimStep();
  GameObject* car = CarObject(0);
  ASSERT_NE(car, nullptr);
  SimStep(10);  // steps without a frame between them
  const BigNumber amount(7);
  Send::SendMsg(msg::EffectCoin{0, amount, false});
  EffectCtrl& fx = *EffectCtrl::Instance();
  ASSERT_EQ(fx.coinList.size(), 1u);
  GameObject* coin = fx.coinList[0]->go.Get();
  EXPECT_FLOAT_EQ(coin->transform().position().x, Car(0).pos.x);
  EXPECT_FLOAT_EQ(car->transform().position().x, Car(0).pos.x);
  SimStep(2);
  Step(1, 0.0);  // a frame without a step shows the last one
  EXPECT_FLOAT_EQ(car->transform().position().x, Car(0).pos.x);
  EXPECT_FLOAT_EQ(car->transform().position().z, Car(0).pos.z);
  EXPECT_FLOAT_EQ(coin->transform().position().x, Car(0).pos.x);  // and the amount follows it there
}

TEST_F(DisplayTest, AnEffectForACarWithoutADisplayIsIgnored) {
  const BigNumber amount(5);
  Send::SendMsg(msg::EffectCoin{5, amount, false});
  EXPECT_TRUE(EffectCtrl::Instance()->coinList.empty());
}

TEST_F(DisplayTest, PassengerDisplaysFollowTheirMessagesAndWalkIntoTheCar) {
  PeoplePathCtrl& pp = *PeoplePathCtrl::Instance();
  SceneMgr::Instance().ChangeScene(1);  // start from no displays
  ASSERT_TRUE(pp.peopleList.empty());
  pp.PeopleMove(msg::PeopleMove{0, engine::Vec3{1, 0, 2}, engine::Vec3{0, 45, 0}, false, 1.0f, 2, 3});
  ASSERT_EQ(pp.peopleList.size(), 1u);
  GameObject* go = pp.peopleList[0]->go.Get();
  EXPECT_EQ(go->name, "People/Race_02");
  EXPECT_EQ(go->Find("model")->GetComponent<MeshRenderer>()->materialName(), "Race_3");
  EXPECT_NEAR(go->transform().position().z, 2, 1e-5f);
  pp.PeopleMove(msg::PeopleMove{0, engine::Vec3{1, 0, 3}, engine::Vec3{10, 45, 5}, false, 1.0f, 2, 3});
  pp.PeopleMove(msg::PeopleMove{0, engine::Vec3{1, 0, 4}, engine::Vec3{10, 45, 5}, false, 1.0f, 2, 3});
  // A walking figure is put where its last move of the frame sent it, once, by the frame's update.
  EXPECT_NEAR(go->transform().position().z, 2, 1e-5f);
  pp.Update();
  EXPECT_NEAR(go->transform().position().z, 4, 1e-5f);
  EXPECT_NEAR(go->transform().eulerAngles().x, 0, 1e-3f);  // turned by its yaw alone
  pp.PeopleMove(msg::PeopleMove{0, engine::Vec3{1, 0, 4}, engine::Vec3{0, 45, 0}, true, 1.0f, 2, 3});
  EXPECT_TRUE(go->GetComponent<engine::Animator>()->GetBool("Idle"));
  SimStep();
  pp.RemovePeople(msg::RemovePeople{0, 0});
  EXPECT_TRUE(pp.peopleList.empty());
  ASSERT_EQ(pp.removeList.size(), 1u);
  Step(9, 1.0 / 30);  // 0.3 s: inside the car
  EXPECT_TRUE(pp.removeList.empty());
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace citytest
