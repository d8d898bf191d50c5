// The second stage of the table parser and the typed getters of the row base.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefScene.h"

namespace {

// A row class with one column of every getter kind.
class RefProbe : public RefRowOf<RefProbe, int> {
 public:
  static constexpr const char* kClassName = "RefProbe";
  // The starting values differ from what the getters give for an empty cell (0, false, an empty
  // string, BusStop), so a field that LoadByLine failed to assign would show up in the tests.
  int Id = -1;
  int Num = -1;
  float Ratio = -1;
  bool Flag = true;
  std::string Text = "unset";
  FacType Kind = FacType::Park;

  std::string GetFirstKeyName() const override { return "Id"; }
  void LoadByLine(const RefRow& _value, int _line) override {
    // The base call comes first: the getters receive only a column name, so they depend on the row
    // and line number handed over here.
    RefBase::LoadByLine(_value, _line);
    Id = GetInt("Id");
    Num = GetInt("Num");
    Ratio = GetFloat("Ratio");
    Flag = GetBool("Flag");
    Text = GetString("Text");
    Kind = GetEnum<FacType>("Kind");
  }
};

// A row class keyed by a string. An int key that cannot be read becomes 0, but a string key
// without its column leaves nothing to store under, so that path needs its own class.
class RefNamed : public RefRowOf<RefNamed, std::string> {
 public:
  static constexpr const char* kClassName = "RefNamed";
  std::string Name;
  std::string GetFirstKeyName() const override { return "Name"; }
  void LoadByLine(const RefRow& _value, int _line) override {
    RefBase::LoadByLine(_value, _line);
    Name = GetString("Name");
  }
};

// Each row class keeps its rows in a static cacheMap that outlives a test, so both maps are
// emptied before and after every test.
class RefBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RefProbe::cacheMap.Clear();
    RefNamed::cacheMap.Clear();
  }
  void TearDown() override {
    RefProbe::cacheMap.Clear();
    RefNamed::cacheMap.Clear();
  }
  // Runs both stages on a one-row table: the text becomes a ParsedTable, then the rows go into
  // RefProbe::cacheMap. The result refers to a row in that map, so it must not be used after the
  // map is cleared.
  static const RefProbe& LoadOne(const std::string& header, const std::string& row) {
    ParsedTable t = D2TableMgr::LoadTableByText("probe", "d\n" + header + "\n" + row + "\n", 2, 3);
    D2TableMgr::LoadByTable(RefProbe::cacheMap, t);
    // Static, so that the reference returned for an empty map stays valid after the function ends;
    // the expectations then fail on its starting values instead of reading a missing row.
    static const RefProbe none;
    return RefProbe::cacheMap.empty() ? none : *RefProbe::cacheMap.All().front();
  }
};

const std::string kHeader = "Id\tNum\tRatio\tFlag\tText\tKind";

TEST_F(RefBaseTest, GoodCellsReadTheirValues) {
  engine::LogCapture cap;
  // The mixed case of "TrUe" is deliberate: bool cells ignore case, while enum names do not, as
  // "donut" shows in a later test.
  const RefProbe& r = LoadOne(kHeader, "4\t-12\t2.5\tTrUe\thello world\tDonut");
  EXPECT_EQ(r.Id, 4);
  EXPECT_EQ(r.Num, -12);
  EXPECT_FLOAT_EQ(r.Ratio, 2.5f);
  EXPECT_TRUE(r.Flag);
  EXPECT_EQ(r.Text, "hello world");
  EXPECT_EQ(r.Kind, FacType::Donut);
  EXPECT_EQ(r.line, 3);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "表\"RefProbe\"：第3行第Num列数据填写错误: "), 0);
  EXPECT_EQ(cap.Count("LoadTable:<probe> end !!! cnt:1"), 1);
}

TEST_F(RefBaseTest, EnumCellMayHoldTheNumber) {
  EXPECT_EQ(LoadOne(kHeader, "1\t0\t0\tfalse\tx\t3").Kind, FacType::Donut);
}

TEST_F(RefBaseTest, EmptyCellsGiveDefaultsSilently) {
  engine::LogCapture cap;
  // Five tabs give six cells, of which only the first holds anything. An empty cell under a known
  // column is legal and must not log an error.
  const RefProbe& r = LoadOne(kHeader, "1\t\t\t\t\t");
  EXPECT_EQ(r.Num, 0);
  EXPECT_EQ(r.Ratio, 0.0f);
  EXPECT_FALSE(r.Flag);
  EXPECT_EQ(r.Text, "");
  EXPECT_EQ(r.Kind, FacType::BusStop);
  for (const auto& line : cap.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(RefBaseTest, ShortRowReadsEmptyCellsSilently) {
  engine::LogCapture cap;
  // The row ends after two of the six columns; the absent cells count as empty, not as missing
  // columns.
  const RefProbe& r = LoadOne(kHeader, "1\t5");
  EXPECT_EQ(r.Num, 5);
  EXPECT_EQ(r.Ratio, 0.0f);
  EXPECT_EQ(r.Kind, FacType::BusStop);
  for (const auto& line : cap.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(RefBaseTest, UnparseableNumbersReadZeroSilentlyButBoolsAndEnumsLog) {
  engine::LogCapture cap;
  // Each cell fails in its own way: "abc" is no number, "1,5" uses a comma, "yes" is not a bool
  // word and "donut" has the wrong case. All of them fall back to the default value.
  const RefProbe& r = LoadOne(kHeader, "1\tabc\t1,5\tyes\tfree text\tdonut");
  EXPECT_EQ(r.Num, 0);
  EXPECT_EQ(r.Ratio, 0.0f);
  EXPECT_FALSE(r.Flag);
  EXPECT_EQ(r.Kind, FacType::BusStop);
  EXPECT_FALSE(cap.Contains("第Num列"));
  EXPECT_FALSE(cap.Contains("第Ratio列"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "表\"RefProbe\"：第3行第Flag列数据填写错误: yes"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "字段名Kind:填写错误 FacType枚举不存在donut这个值, 将返回一个默认值"),
            1);
  // The Kind column exists, so only the enumerator message appears and not the column message as
  // well.
  EXPECT_FALSE(cap.Contains("第Kind列"));
}

TEST_F(RefBaseTest, UndeclaredEnumNumberIsAnUnknownEnumerator) {
  engine::LogCapture cap;
  // A number counts only if an enumerator has that value: 3 reads as Donut, but 9 belongs to none
  // and gives the default.
  EXPECT_EQ(LoadOne(kHeader, "1\t0\t0\tfalse\tx\t9").Kind, FacType::BusStop);
  EXPECT_EQ(cap.Count("字段名Kind:填写错误 FacType枚举不存在9这个值, 将返回一个默认值"), 1);
}

TEST_F(RefBaseTest, ColumnMissingFromTheHeaderLogsOncePerRowAndGetter) {
  engine::LogCapture cap;
  ParsedTable t = D2TableMgr::LoadTableByText("probe", "d\nId\n1\n2\n", 2, 3);
  D2TableMgr::LoadByTable(RefProbe::cacheMap, t);
  ASSERT_EQ(RefProbe::cacheMap.size(), 2u);
  for (int line : {3, 4}) {
    const std::string prefix = "表\"RefProbe\"：第" + std::to_string(line) + "行第";
    EXPECT_EQ(cap.Count(prefix + "Num列数据填写错误: "), 1);
    EXPECT_EQ(cap.Count(prefix + "Ratio列数据填写错误: "), 1);
    EXPECT_EQ(cap.Count(prefix + "Flag列数据填写错误: "), 1);
    EXPECT_EQ(cap.Count(prefix + "Text列数据填写错误: "), 1);
    EXPECT_EQ(cap.Count(prefix + "Kind列数据填写错误: "), 1);
  }
  // The enumerator message follows the column message for a missing enumeration column.
  EXPECT_EQ(cap.Count("字段名Kind:填写错误 FacType枚举不存在这个值, 将返回一个默认值"), 2);
  const RefProbe* r = RefProbe::cacheMap.Find(2);
  ASSERT_NE(r, nullptr);
  // Missing columns do not reject the row; it is stored with default values.
  EXPECT_EQ(r->Text, "");
  EXPECT_EQ(r->Kind, FacType::BusStop);
}

TEST_F(RefBaseTest, IntKeyThatDoesNotParseStoresUnderZero) {
  // "abc" reads as 0 like any unparseable int, so the row lands under key 0, where a second bad
  // key would also end up.
  ParsedTable t = D2TableMgr::LoadTableByText("probe", "d\nId\tText\nabc\tx\n", 2, 3);
  D2TableMgr::LoadByTable(RefProbe::cacheMap, t);
  const RefProbe* r = RefProbe::cacheMap.Find(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Text, "x");
}

TEST_F(RefBaseTest, KeysThatParseAlikeKeepTheLaterRowAtTheFirstPosition) {
  // "7" and "07" differ as text, so the first stage keeps both rows, but both become the int key 7
  // in the second. The later row replaces the earlier one and takes over its place ahead of 8,
  // leaving two rows.
  ParsedTable t = D2TableMgr::LoadTableByText("probe", "d\nId\tText\n7\tfirst\n8\tmiddle\n07\tlater\n", 2, 3);
  engine::LogCapture cap;
  D2TableMgr::LoadByTable(RefProbe::cacheMap, t);
  EXPECT_EQ(cap.Count("LoadTable:<probe> end !!! cnt:2"), 1);
  ASSERT_EQ(RefProbe::All().size(), 2u);
  EXPECT_EQ(RefProbe::All()[0]->Text, "later");
  EXPECT_EQ(RefProbe::All()[0]->line, 5);
  EXPECT_EQ(RefProbe::All()[1]->Text, "middle");
}

TEST_F(RefBaseTest, RowLineCounterCountsParsedRowsFromThree) {
  // The blank line and the rejected duplicate do not advance the counter of the second stage.
  ParsedTable t = D2TableMgr::LoadTableByText("probe", "d\nId\tText\n1\ta\n1\tdup\n\n2\tb\n", 2, 3);
  D2TableMgr::LoadByTable(RefProbe::cacheMap, t);
  ASSERT_NE(RefProbe::cacheMap.Find(2), nullptr);
  // The row with key 2 is the sixth line of the text but the second row to survive parsing, so it
  // gets 3 + 1 = 4.
  EXPECT_EQ(RefProbe::cacheMap.Find(2)->line, 4);
}

TEST_F(RefBaseTest, StringKeyRowWithoutKeyColumnIsReportedAndSkipped) {
  engine::LogCapture cap;
  ParsedTable t = D2TableMgr::LoadTableByText("named", "d\nOther\tMore\nx\ty\n", 2, 3);
  // A skipped row does not make the load fail: the result is still true, and the closing message
  // reports a count of 0.
  EXPECT_TRUE(D2TableMgr::LoadByTable(RefNamed::cacheMap, t));
  EXPECT_TRUE(RefNamed::cacheMap.empty());
  EXPECT_EQ(cap.Count("RefNamed: the key column Name is missing"), 1);
  EXPECT_EQ(cap.Count("named表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"), 1);
  EXPECT_EQ(cap.Count("LoadTable:<named> end !!! cnt:0"), 1);
}

TEST_F(RefBaseTest, GetRefMissLogsEveryCallAndGivesNothing) {
  ParsedTable t = D2TableMgr::LoadTableByText("named", "d\nName\ntrain_0\n", 2, 3);
  D2TableMgr::LoadByTable(RefNamed::cacheMap, t);
  // Capturing starts after the load, so the total of three lines below covers the lookups alone:
  // two misses for train_9, one for 99 and nothing for the hit.
  engine::LogCapture cap;
  EXPECT_NE(RefNamed::GetRef("train_0"), nullptr);
  EXPECT_EQ(RefNamed::GetRef("train_9"), nullptr);
  // The repeated lookup shows that a miss is not remembered; it logs again on each call.
  EXPECT_EQ(RefNamed::GetRef("train_9"), nullptr);
  EXPECT_EQ(RefProbe::GetRef(99), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "error RefNamed key:train_9"), 2);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "error RefProbe key:99"), 1);
  EXPECT_EQ(cap.Lines().size(), 3u);
}

TEST(RefEnumsTest, NamesAndParsingRoundTrip) {
  EXPECT_EQ(EnumName(TaskType::GradeNum), "GradeNum");
  EXPECT_EQ(EnumName(FacUpgrade::Null), "Null");
  EXPECT_EQ(EnumName(OrnType::StreetLight), "StreetLight");
  // A value without an enumerator still gets a printable name.
  EXPECT_EQ(EnumName(static_cast<OrnUpgrade>(42)), "Undefined");
  EXPECT_EQ(ParseEnum<TaskType>("ReliveTimes"), TaskType::ReliveTimes);
  EXPECT_EQ(ParseEnum<TaskType>("5"), TaskType::ReliveTimes);
  // Numbers may carry a plus sign, but the value must be declared: 5 is accepted below the limit,
  // while 6 and -1 give nothing.
  EXPECT_EQ(ParseEnum<TaskType>("+2"), TaskType::GradeNum);
  EXPECT_EQ(ParseEnum<TaskType>("gradenum"), std::nullopt);
  EXPECT_EQ(ParseEnum<TaskType>("6"), std::nullopt);
  EXPECT_EQ(ParseEnum<TaskType>("-1"), std::nullopt);
  EXPECT_EQ(ParseEnum<TaskType>(""), std::nullopt);
  EXPECT_EQ(ParseEnum<FacType>("Bridge"), FacType::Bridge);
  // The same word exists in two enums, and the template argument decides which one is searched.
  EXPECT_EQ(ParseEnum<FacUpgrade>("Bridge"), FacUpgrade::Bridge);
}

}  // namespace
