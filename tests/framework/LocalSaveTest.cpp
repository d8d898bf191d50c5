// Saved values: typed reads with defaults, booleans as 1/0, enumerator keys, the twin facade
// sharing one store.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "framework/LocalSave.h"
#include "support/GameFixture.h"

namespace savetest {
// The enum and its EnumName share a named namespace so that argument-dependent lookup can find
// EnumName from templates defined in headers included earlier.
enum class Progress { GradeNum = 1, GameTimes = 2, BestScore = 3 };
std::string_view EnumName(Progress p) {
  switch (p) {
    case Progress::GradeNum: return "GradeNum";
    case Progress::GameTimes: return "GameTimes";
    case Progress::BestScore: return "BestScore";
  }
  // A scoped enum can still hold a number that has no enumerator, so control can get past the
  // switch and the function needs a result here.
  return "";
}
}  // namespace savetest

namespace {

using savetest::Progress;

// The tests reuse keys such as "Grade" and "DoubleTime" and some expect them to be absent, so they
// rely on EngineTest starting each one with an empty store.
class LocalSaveTest : public zrtest::EngineTest {};

TEST_F(LocalSaveTest, AbsentKeysReadAsTheirDefault) {
  EXPECT_EQ(LocalSave::GetInt("Grade", 1), 1);
  EXPECT_FLOAT_EQ(LocalSave::GetFloat("DoubleTime", 2.5f), 2.5f);
  EXPECT_EQ(LocalSave::GetString("LastTimeKey", "0"), "0");
  EXPECT_TRUE(LocalSave::GetBool("OpenMusic", true));
  EXPECT_FALSE(LocalSave::GetBool("Tutorial", false));
  // The GetInt above returned its default without storing it; reading an absent key must not
  // create it.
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
  // Only a stored 1 reads as true. Other integers, such as 2 and -1, read as false even when the
  // default is true, so the default does not stand in for an odd number. In the first two rows the
  // default is the opposite of the expected result, so returning it by mistake would fail.
  const Case cases[] = {{1, false, true}, {0, true, false}, {2, true, false}, {2, false, false}, {-1, true, false}};
  for (const auto& k : cases) {
    LocalSave::SetInt("guide_1", k.stored);
    EXPECT_EQ(LocalSave::GetBool("guide_1", k.defaultValue), k.read) << "stored " << k.stored;
  }
  LocalSave::SetBool("HasRating", false);
  // The default 7 is neither 0 nor 1, so a 0 here must have come from the store.
  EXPECT_EQ(LocalSave::GetInt("HasRating", 7), 0);
  LocalSave::SetBool("HasRating", true);
  EXPECT_EQ(LocalSave::GetInt("HasRating", 7), 1);
}

// The enumerator and its text are interchangeable in both directions. The key is the name, not the
// number: BestScore has the value 3 but is found under "BestScore". Renaming what EnumName returns
// would therefore leave values saved earlier under the old key.
TEST_F(LocalSaveTest, AnEnumeratorKeyIsItsName) {
  LocalSave::SetInt(Progress::BestScore, 120);
  EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 120);
  LocalSave::SetInt("GameTimes", 4);
  EXPECT_EQ(LocalSave::GetInt(Progress::GameTimes, 0), 4);
  EXPECT_TRUE(LocalSave::HasKey(Progress::GameTimes));
  EXPECT_FALSE(LocalSave::HasKey(Progress::GradeNum));
  EXPECT_EQ(SaveKey(Progress::GradeNum), "GradeNum");
}

// Unlike an enumerator, a plain integer key becomes its digits, so 5 and "5" reach the same value.
// A key that is already text passes through SaveKey unchanged.
TEST_F(LocalSaveTest, NumberKeysAreDecimalText) {
  LocalSave::SetInt(5, 1);
  EXPECT_EQ(LocalSave::GetInt("5", 0), 1);
  EXPECT_EQ(SaveKey(std::string("ppCollect_") + std::to_string(12)), "ppCollect_12");
}

// Values are not converted between types: the integer 40 is refused as a float although it could
// be widened, and the text "123" is refused as a number. In the messages texts are quoted and
// floats end in f, so 3.0f is shown as 3f, and a boolean default of true is shown as 1.
TEST_F(LocalSaveTest, AValueOfAnotherTypeReadsAsTheDefaultLoggedAndReplaced) {
  LocalSave::SetString("OfflineTime", "123");
  LocalSave::SetFloat("DoubleTime", 3.0f);
  LocalSave::SetInt("Cash", 40);
  LocalSave::SetInt("Name", 41);
  LocalSave::SetString("HasRating", "yes");
  // Opened after the writes, so the counts below cover the reads alone.
  engine::LogCapture cap;
  EXPECT_EQ(LocalSave::GetInt("OfflineTime", 9), 9);
  EXPECT_EQ(LocalSave::GetInt("DoubleTime", 9), 9);
  EXPECT_FLOAT_EQ(LocalSave::GetFloat("Cash", 1.5f), 1.5f);
  EXPECT_EQ(LocalSave::GetString("Name", "none"), "none");
  EXPECT_TRUE(LocalSave::GetBool("HasRating", true));  // not an integer: the default
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "saved value OfflineTime = \"123\" is not a whole number; using 9"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "saved value DoubleTime = 3f is not a whole number; using 9"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "saved value Cash = 40 is not a float; using 1.5f"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "saved value Name = 41 is not a text; using \"none\""), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "saved value HasRating = \"yes\" is not 0 or 1; using 1"), 1);
  // The value used replaces the refused one, so the next read is quiet.
  cap.Clear();
  // The defaults differ from those of the first reads on purpose: getting 9 rather than 7, and
  // "none" rather than "other", shows that the earlier default was written to the store.
  EXPECT_EQ(LocalSave::GetInt("OfflineTime", 7), 9);
  EXPECT_EQ(LocalSave::GetString("Name", "other"), "none");
  EXPECT_TRUE(cap.Lines().empty());
  LocalSave::SetInt("OfflineTime", 5);  // a write of another type replaces the value
  EXPECT_EQ(LocalSave::GetInt("OfflineTime", 9), 5);
}

TEST_F(LocalSaveTest, NumbersOutOfRangeAreClampedOnceWithOneLine) {
  struct Case {
    int stored;
    int read;
  };
  // Both ends of 1...20 belong to the range, so 1 and 20 pass unchanged while 0 becomes 1 and 21
  // becomes 20. The result is the nearest end, not the default: 21 does not read as the default 1.
  // The largest and smallest int check that the comparison does not wrap.
  const Case cases[] = {{5, 5},
                        {1, 1},
                        {20, 20},
                        {0, 1},
                        {-7, 1},
                        {21, 20},
                        {1000000000, 20},
                        {std::numeric_limits<int>::max(), 20},
                        {std::numeric_limits<int>::min(), 1}};
  for (const Case& c : cases) {
    // Written again for each case because the reads of the case before may have left a clamped
    // value under this key.
    LocalSave::SetInt("1_Price", c.stored);
    engine::LogCapture cap;
    EXPECT_EQ(LocalSave::GetIntIn("1_Price", 1, 20, 1), c.read) << c.stored;
    // The second read finds the corrected value already stored. For a stored 21 the first read
    // logs one line and gives 20, and this one gives 20 silently, so the count of 1 below covers
    // both reads.
    EXPECT_EQ(LocalSave::GetIntIn("1_Price", 1, 20, 1), c.read) << c.stored;
    const std::string line = "saved value 1_Price = " + std::to_string(c.stored) + " is out of range 1...20; using " +
                             std::to_string(c.read);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warn, line), c.stored == c.read ? 0 : 1);
    EXPECT_EQ(cap.Lines().size(), c.stored == c.read ? 0u : 1u);
  }
  EXPECT_EQ(LocalSave::GetIntIn("NoSuchKey", 1, 20, 1), 1);
  EXPECT_FALSE(LocalSave::HasKey("NoSuchKey"));  // a new game's absent value stays absent
  // Infinity reads as 0 and not as the upper end 100, so a value that is not finite takes the
  // default instead of being clamped. NaN needs this care because its comparisons with both ends
  // are false. -3 is clamped to the lower end, which here equals the default.
  const float floats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3.0f};
  const float expected[] = {0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < std::size(floats); ++i) {
    LocalSave::SetFloat("DoubleTime", floats[i]);
    EXPECT_EQ(LocalSave::GetFloatIn("DoubleTime", 0.0f, 100.0f, 0.0f), expected[i]) << i;
  }
}

// Written through one facade and read through the other, in both directions. A key chosen by one
// layer must therefore not be in use by the other for something else.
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
  // Still zero after the four reads above, so reading with a default stored nothing.
  EXPECT_EQ(engine::Prefs().Size(), 0u);

  // The same check the other way round: the game's facade clears, the SDK's facade looks.
  LocalSave::SetInt("Grade", 2);
  LocalSave::DeleteAll();
  EXPECT_FALSE(Vuxa::LocalSave::HasKey("Grade"));
}

}  // namespace
