/*
 * Starts the whole game with its shipped tables and checks that the economy managers hold records
 * for the cities and that the state report describes the player. The first test walks the city
 * list and asks each manager for its record by city id. The second adds gold and a report filler,
 * builds the JSON snapshot and the one-line progress text, and compares both with the live
 * managers.
 */
#include <gtest/gtest.h>

#include "city/SceneCtrl.h"
#include "city/SceneMgr.h"
#include "economy/CityReport.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "framework/BigNumber.h"
#include "framework/Launch.h"
#include "framework/StateReport.h"
#include "refdata/RefScene.h"
#include "support/GameFixture.h"

namespace {

class EconomyStartUpTest : public zrtest::GameTest {};

TEST_F(EconomyStartUpTest, EveryCityHasItsRecordsAfterStartUp) {
  ASSERT_TRUE(Launch::Instance()->init);
  const auto& cities = SceneMgr::Instance().infoList;
  // Compared with the reference table and not with a fixed number, so adding a city does not break
  // the test.
  ASSERT_EQ(cities.size(), RefScene::All().size());
  ASSERT_FALSE(cities.empty());
  EXPECT_EQ(SceneMgr::Instance().CurSceneID(), 1);
  for (const auto& city : cities) {
    const int id = city->Index();
    EXPECT_NE(UpgradeMgr::Instance().GetUpgradeInfo(id), nullptr) << id;
    EXPECT_NE(StationMgr::Instance().GetStationInfo(id), nullptr) << id;
    EXPECT_NE(FacilityMgr::Instance().GetInfoList(id), nullptr) << id;
    EXPECT_NE(OrnamentMgr::Instance().GetInfoList(id), nullptr) << id;
  }
  EXPECT_TRUE(SceneCtrl::HasInstance());
}

TEST_F(EconomyStartUpTest, StateSnapshotCarriesThePlayerRecord) {
  CurrencyMgr::Instance().AddGold(int64_t{2500000});
  // A filler gets the city id and that city's JSON object to write into. It must be registered
  // before Build; for city 1 it writes 10.
  CityReport::AddCityFiller("probe", [](int id, nlohmann::json& c) { c["probe"] = id * 10; });
  const nlohmann::json j = StateReport::Build();
  // 2500000 is held as 2500 with one unit step of 1000.
  EXPECT_DOUBLE_EQ(j["gold"]["number"].get<double>(), 2500.0);
  EXPECT_EQ(j["gold"]["units"].get<int>(), 1);
  EXPECT_EQ(j["gold"]["text"].get<std::string>(), CurrencyMgr::Instance().CurGold().ToString());
  EXPECT_EQ(j["level"], 1);
  EXPECT_EQ(j["exp"], 0);
  EXPECT_EQ(j["expNeeded"], 200);
  EXPECT_EQ(j["currentCity"], 1);
  ASSERT_TRUE(j["cities"].is_array());
  ASSERT_EQ(j["cities"].size(), SceneMgr::Instance().infoList.size());
  const nlohmann::json& first = j["cities"][0];
  EXPECT_EQ(first["id"], 1);
  EXPECT_EQ(first["canBuy"], true);
  EXPECT_EQ(first["unlocked"], true);
  EXPECT_EQ(first["roadLv"], 1);
  EXPECT_EQ(first["bank"], 0);
  // A new player's upgrades count from level 1, not 0; the comparison is of whole objects, so an
  // extra or missing key fails too.
  EXPECT_EQ(first["upgrades"], (nlohmann::json{{"Price", 1}, {"Speed", 1}, {"Train", 1}}));
  EXPECT_EQ(first["stations"],
            (nlohmann::json{{"BusSpeed", 1}, {"BusPeople", 1}, {"PeopleSpeed", 1}, {"StationPeople", 1}}));
  EXPECT_EQ(first["facilities"].size(), FacilityMgr::Instance().GetInfoList(1)->size());
  EXPECT_EQ(first["ornaments"].size(), OrnamentMgr::Instance().GetInfoList(1)->size());
  EXPECT_EQ(first["probe"], 10);
  // Index 1 is the second city, which a new player has not bought.
  EXPECT_EQ(j["cities"][1]["unlocked"], false);

  const std::string line = StateReport::ProgressLine();
  EXPECT_NE(line.find("level 1"), std::string::npos) << line;
  EXPECT_NE(line.find("gold " + CurrencyMgr::Instance().CurGold().ToString()), std::string::npos) << line;
  // One city is unlocked out of the whole list.
  EXPECT_NE(line.find("cities 1/" + std::to_string(SceneMgr::Instance().infoList.size())), std::string::npos) << line;
}

}  // namespace
