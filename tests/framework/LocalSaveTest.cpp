// Saved values: typed reads with defaults, booleans as 1/0, enumerator keys, the twin facade
// sharing one store.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "framework/LocalSave.h"
#include "support/GameFixture.h"

namespace savetest {
enum class Progress { GradeNum = 1, GameTimes = 2, BestScore = 3 };
std::string_view EnumName(Progress p) {
  switch (p) {
    case Progress::GradeNum: return "GradeNum";
    case Progress::GameTimes: return "GameTimes";
    case Progress::BestScore: return "BestScore";
  }
  return "";
}
}  // namespace savetest

namespace {

using savetest::Progress;

class LocalSaveTest : public zrtest::EngineTest {};

TEST_F(LocalSaveTest, AbsentKeysReadAsTheirDefault) {
  EXPECT_EQ(LocalSave::GetInt("Grade", 1), 1);
  EXPECT_FLOAT_EQ(LocalSave::GetFloat("DoubleTime", 2.5f), 2.5f);
  EXPECT_EQ(LocalSave::GetString("LastTimeKey", "0"), "0");
  EXPECT_TRUE(LocalSave::GetBool("OpenMusic", true));
  EXPECT_FALSE(LocalSave::GetBool("Tutorial", false));
  EXPECT_FALSE(LocalSave::HasKey("Grade"));
}

TEST_F(LocalSaveTest, WrittenValuesReadBack) {
  LocalSave::SetInt("Grade", 7);
  LocalSave::SetFloat("DoubleTime", 12.5f);
  LocalSave::SetString("LastTimeKey", "1797940800");
  EXPECT_EQ(LocalSave::GetInt("Grade", 1), 7);
  EXPECT_FLOAT_EQ(LocalSave::GetFloat("DoubleTime", 0), 12.5f);
  EXPECT_EQ(LocalSave::GetString("LastTimeKey", "0"), "1797940800");
  EXPECT_TRUE(LocalSave::HasKey("Grade"));
  EXPECT_EQ(engine::Prefs().GetInt("Grade"), 7);  // straight into the store, no flush needed
}

TEST_F(LocalSaveTest, BooleansAreOneAndZero) {
  struct Case {
    int stored;
    bool defaultValue;
    bool read;
  };
  const Case cases[] = {{1, false, true}, {0, true, false}, {2, true, false}, {2, false, false}, {-1, true, false}};
  for (const auto& k : cases) {
    LocalSave::SetInt("guide_1", k.stored);
    EXPECT_EQ(LocalSave::GetBool("guide_1", k.defaultValue), k.read) << "stored " << k.stored;
  }
  LocalSave::SetBool("HasRating", false);
  EXPECT_EQ(LocalSave::GetInt("HasRating", 7), 0);
  LocalSave::SetBool("HasRating", true);
  EXPECT_EQ(LocalSave::GetInt("HasRating", 7), 1);
}

TEST_F(LocalSaveTest, AnEnumeratorKeyIsItsName) {
  LocalSave::SetInt(Progress::BestScore, 120);
  EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 120);
  LocalSave::SetInt("GameTimes", 4);
  EXPECT_EQ(LocalSave::GetInt(Progress::GameTimes, 0), 4);
  EXPECT_TRUE(LocalSave::HasKey(Progress::GameTimes));
  EXPECT_FALSE(LocalSave::HasKey(Progress::GradeNum));
  EXPECT_EQ(SaveKey(Progress::GradeNum), "GradeNum");
}

TEST_F(LocalSaveTest, NumberKeysAreDecimalText) {
  LocalSave::SetInt(5, 1);
  EXPECT_EQ(LocalSave::GetInt("5", 0), 1);
  EXPECT_EQ(SaveKey(std::string("ppCollect_") + std::to_string(12)), "ppCollect_12");
}

TEST_F(LocalSaveTest, AValueOfAnotherTypeReadsAsTheDefault) {
  LocalSave::SetString("OfflineTime", "123");
  LocalSave::SetFloat("DoubleTime", 3.0f);
  LocalSave::SetInt("Cash", 40);
  EXPECT_EQ(LocalSave::GetInt("OfflineTime", 9), 9);
  EXPECT_EQ(LocalSave::GetInt("DoubleTime", 9), 9);
  EXPECT_FLOAT_EQ(LocalSave::GetFloat("Cash", 1.5f), 1.5f);
  EXPECT_EQ(LocalSave::GetString("Cash", "none"), "none");
  EXPECT_TRUE(LocalSave::GetBool("OfflineTime", true));  // not an integer: the default
  LocalSave::SetInt("OfflineTime", 5);  // a write of another type replaces the value
  EXPECT_EQ(LocalSave::GetInt("OfflineTime", 9), 5);
}

TEST_F(LocalSaveTest, BothFacadesShareOneKeySpace) {
  Vuxa::LocalSave::SetInt("Simu_increaseProperty", 30);
  EXPECT_EQ(LocalSave::GetInt("Simu_increaseProperty", 0), 30);
  LocalSave::SetString("CashTips", "x");
  EXPECT_EQ(Vuxa::LocalSave::GetString("CashTips", ""), "x");
}

TEST_F(LocalSaveTest, DeleteAllClearsEveryKeyOfBothFacades) {
  LocalSave::SetInt("Grade", 5);
  LocalSave::SetBool("OpenMusic", false);
  Vuxa::LocalSave::SetInt("Simu_increaseProperty", 30);
  Vuxa::LocalSave::SetString("sdk_key", "v");
  Vuxa::LocalSave::DeleteAll();
  EXPECT_EQ(LocalSave::GetInt("Grade", 1), 1);
  EXPECT_TRUE(LocalSave::GetBool("OpenMusic", true));
  EXPECT_EQ(Vuxa::LocalSave::GetInt("Simu_increaseProperty", 0), 0);
  EXPECT_EQ(Vuxa::LocalSave::GetString("sdk_key", "d"), "d");
  EXPECT_EQ(engine::Prefs().Size(), 0u);

  LocalSave::SetInt("Grade", 2);
  LocalSave::DeleteAll();
  EXPECT_FALSE(Vuxa::LocalSave::HasKey("Grade"));
}

}  // namespace
