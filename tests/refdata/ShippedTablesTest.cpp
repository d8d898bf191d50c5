// The tables that ship with the game: they load without a message and hold what the game needs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/CoDelegator.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefFacility.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefMesh.h"
#include "refdata/RefOrnament.h"
#include "refdata/RefScene.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "support/GameFixture.h"

namespace {

// Every text key the windows, tips and lists show.
const char* const kTextKeys[] = {
    // main window
    "${0}", "MAX", "LEVEL {0}", "Upgrade Station", "Click to accelerate",
    // settings, tip and rating windows
    "Sound", "Vibrate", "Cash!", "OrbitUp!", "Unlock New Orbit", "New Ornament!", "Unlock New Ornament",
    "New Facility!", "Unlock New Facility", "New City!", "You have just unlocked a new city!", "Do you like the Game ?",
    "Do you want to rate it 5 stars ?",
    // upgrade panel
    "PRICE", "SPEED", "TRAIN", "Price", "Speed", "Train",
    // purchase lists
    "Lv.{0}", "Ready", "Max", "???", "BusSpeed", "BusPeople", "PeopleSpeed", "StationPeople", "+ {0} Price",
    "New route", "More Golden Guest",
    // sign-in, level-up and offline windows
    "Daily Bonus", "Collected", "Watch Ad", "Level Up !", "WELCOME BACK !",
    // ad reward widgets
    "Money x2", "Speed x2", "Exp x2", "Bonus", "For {0} min"};

// Loads the real tables before every test and rejects any warning, error or empty table, so the
// tests below can concentrate on what the rows contain and how the tables refer to each other.
class ShippedTablesTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    engine::LogCapture cap;
    engine::RoutineHandle h = CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    for (int i = 0; i < 10 && !h.IsDone(); ++i) Step();
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on
    // half-loaded tables.
    ASSERT_TRUE(h.IsDone());
    for (const auto& line : cap.Lines()) {
      EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
      EXPECT_EQ(line.text.find("end !!! cnt:0"), std::string::npos) << line.text;
    }
  }
  // Gives the level a task asks for, or 0 when there is no task or no such row. It searches
  // cacheMap directly because GetRef would log a miss.
  static int UnlockLevel(int taskId) {
    const RefTask* t = taskId == 0 ? nullptr : RefTask::cacheMap.Find(taskId);
    return t ? t->Condition : 0;
  }
};

TEST_F(ShippedTablesTest, EveryTaskReferenceExistsAndIsALevel) {
  std::set<int> used;
  for (const RefScene* s : RefScene::All()) used.insert(s->TaskID);
  for (const RefFacility* f : RefFacility::All()) used.insert(f->TaskID);
  for (const RefOrnament* o : RefOrnament::All()) used.insert(o->TaskID);
  // 0 stands for "no task" in these columns, so it needs no row.
  used.erase(0);
  for (int id : used) {
    const RefTask* t = RefTask::cacheMap.Find(id);
    ASSERT_NE(t, nullptr) << "task " << id;
    EXPECT_EQ(t->TaskType, TaskType::GradeNum) << id;
    // The condition must lie above 1, or the task would lock nothing for a player at level 1.
    EXPECT_GT(t->Condition, 1) << id;
  }
  // Every row must be found again under its own id.
  for (const RefTask* t : RefTask::All()) EXPECT_EQ(t->TaskId, RefTask::cacheMap.Find(t->TaskId)->TaskId);
}

TEST_F(ShippedTablesTest, UnitsRunFromZeroWithoutGaps) {
  ASSERT_GE(RefUnits::cacheMap.size(), 30u);
  const char* const first[] = {"K", "M", "B", "T", "aa", "ab"};
  // Looking up each number from 0 to size - 1 proves there are no gaps: with 30 rows, the keys
  // have to be exactly 0 to 29.
  for (int k = 0; k < static_cast<int>(RefUnits::cacheMap.size()); ++k) {
    const RefUnits* u = RefUnits::cacheMap.Find(k);
    ASSERT_NE(u, nullptr) << k;
    EXPECT_FALSE(u->Part.empty()) << k;
    if (k < 6) {
      EXPECT_EQ(u->Part, first[k]);
    }
  }
  std::set<std::string> parts;
  for (const RefUnits* u : RefUnits::All()) parts.insert(u->Part);
  // The set drops repeats, so equal sizes mean that no two units share a suffix.
  EXPECT_EQ(parts.size(), RefUnits::cacheMap.size());
}

TEST_F(ShippedTablesTest, CitiesFollowTheSceneRulesAndGetDearer) {
  const auto& cities = RefScene::All();
  ASSERT_GE(cities.size(), 8u);
  // The values of the previous city. The first city is compared only on BankStore, which must be
  // above 0; cost and level are compared from the second city on.
  int prevCost = -1, prevLevel = 0, prevBank = 0;
  for (size_t i = 0; i < cities.size(); ++i) {
    const RefScene* c = cities[i];
    // Rows are stored in table order, so this also fixes the order of the cities: position 0 holds
    // Index 1.
    EXPECT_EQ(c->Index, static_cast<int>(i) + 1);
    EXPECT_EQ(c->SceneName, "Scene_" + std::to_string(c->Index));
    EXPECT_FALSE(c->UIName.empty());
    EXPECT_GT(c->BankStore, prevBank) << c->Index;
    // The first city is open from the start and therefore has no task.
    if (i == 0) {
      EXPECT_EQ(c->TaskID, 0);
    } else {
      EXPECT_NE(c->TaskID, 0) << c->Index;
      EXPECT_GT(c->Cost, prevCost) << c->Index;
      EXPECT_GT(UnlockLevel(c->TaskID), prevLevel) << c->Index;
    }
    prevCost = c->Cost;
    prevLevel = UnlockLevel(c->TaskID);
    prevBank = c->BankStore;
  }
}

TEST_F(ShippedTablesTest, LaterCitiesNeedGrowingLevelSteps) {
  // The level gap to the next city widens, so each city takes longer than the one before.
  const auto& cities = RefScene::All();
  int prevGap = 0;
  // Starts at the third city, because the first has no task and so no level to measure from.
  // Levels 5, 12 and 22 give gaps of 7 and 10 and pass; 5, 12 and 19 give 7 twice and fail.
  for (size_t i = 2; i < cities.size(); ++i) {
    const int gap = UnlockLevel(cities[i]->TaskID) - UnlockLevel(cities[i - 1]->TaskID);
    EXPECT_GT(gap, prevGap) << cities[i]->Index;
    prevGap = gap;
  }
}

TEST_F(ShippedTablesTest, EveryFacilityAndOrnamentKindIsPresent) {
  std::set<FacType> fac;
  for (const RefFacility* f : RefFacility::All()) fac.insert(f->FacType);
  // The loop goes over the declared enumerators, so a kind added to the enum without a row in the
  // table fails here.
  for (const auto& e : EnumTraits<FacType>::entries) EXPECT_TRUE(fac.count(e.value)) << e.name;
  std::set<OrnType> orn;
  for (const RefOrnament* o : RefOrnament::All()) orn.insert(o->OrnType);
  for (const auto& e : EnumTraits<OrnType>::entries) EXPECT_TRUE(orn.count(e.value)) << e.name;
}

TEST_F(ShippedTablesTest, GradesFitTheLevelRule) {
  // Without a task the grades are spread over 20 levels (grade x (20 / MaxGrade) + 1), so MaxGrade
  // must divide 20; with a task every grade needs the task's level.
  auto check = [](const std::string& name, int taskId, int maxGrade, int cost) {
    EXPECT_GE(maxGrade, 1) << name;
    EXPECT_LE(maxGrade, 20) << name;
    if (taskId == 0) {
      // With MaxGrade 5 the step is 20 / 5 = 4, so grade 3 needs level 3 x 4 + 1 = 13. MaxGrade 3
      // leaves a remainder of 2 and is rejected.
      EXPECT_EQ(20 % maxGrade, 0) << name;
    }
    EXPECT_GT(cost, 0) << name;
  };
  for (const RefFacility* f : RefFacility::All()) check(f->FacilityName, f->TaskID, f->MaxGrade, f->Cost);
  for (const RefOrnament* o : RefOrnament::All()) check(o->OrnamentName, o->TaskID, o->MaxGrade, o->Cost);
  for (const RefFacility* f : RefFacility::All()) {
    // These kinds must keep exactly these names, while the names of other kinds are not checked
    // here.
    if (f->FacType == FacType::FastFood) {
      EXPECT_EQ(f->FacilityName, "FastFood");
    }
    if (f->FacType == FacType::Donut) {
      EXPECT_EQ(f->FacilityName, "Donut");
    }
    if (f->FacType == FacType::BusStop) {
      EXPECT_EQ(f->TaskID, 0);
    }  // owned from the start
  }
}

TEST_F(ShippedTablesTest, TrainCarsHaveSizes) {
  for (const char* name : {"train_0", "train_1"}) {
    // Looked up by name, so renaming a row in the mesh table breaks this test.
    const RefMesh* m = RefMesh::GetRef(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_GT(m->Length, 0.0f) << name;
    EXPECT_LE(m->Length, 1.0f) << name;  // cars follow each other one unit apart
  }
}

TEST_F(ShippedTablesTest, EveryShownTextHasARow) {
  // A set, because a name from the tables may repeat one of the fixed keys.
  std::set<std::string> keys(std::begin(kTextKeys), std::end(kTextKeys));
  for (const RefScene* s : RefScene::All()) keys.insert(s->Desc);
  for (const RefFacility* f : RefFacility::All()) keys.insert(f->FacilityName);
  for (const RefOrnament* o : RefOrnament::All()) keys.insert(o->OrnamentName);
  for (const std::string& key : keys) {
    // A missing row would go unnoticed in the game, since GetValue then shows the key itself; an
    // empty CN cell has the same effect, so both are checked.
    const RefLanguage* row = RefLanguage::cacheMap.Find(key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_FALSE(row->CN.empty()) << key;
  }
  // This also covers rows whose key is not in the list above.
  for (const RefLanguage* row : RefLanguage::All()) EXPECT_FALSE(row->CN.empty()) << row->Key;
}

TEST_F(ShippedTablesTest, PlaceholdersOfAKeySurviveInItsText) {
  for (const RefLanguage* row : RefLanguage::All()) {
    for (const char* ph : {"{0}", "{1}"}) {
      // Both sides are yes-or-no answers, so the placeholder must be in both the key and the text
      // or in neither. A text that lost {0} would drop its argument, and one with an extra {1}
      // could not be formatted and would show its raw braces.
      EXPECT_EQ(row->Key.find(ph) != std::string::npos, row->CN.find(ph) != std::string::npos) << row->Key;
    }
  }
}

}  // namespace
