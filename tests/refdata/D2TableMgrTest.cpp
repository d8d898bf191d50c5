// The first stage of the table parser: text to rows of strings.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "refdata/D2TableMgr.h"

namespace {

ParsedTable Parse(const std::string& text, int fieldLine = 2, int contentLine = 3) {
  return D2TableMgr::LoadTableByText("t", text, fieldLine, contentLine);
}

// A missing row and a missing field give their own marker texts, so comparing the result with ""
// passes only when the field exists and its cell is empty.
std::string Cell(const ParsedTable& t, const std::string& key, const std::string& field) {
  const RefRow* row = t.Find(key);
  if (!row) return "<no row>";
  auto it = row->find(field);
  return it == row->end() ? "<no field>" : it->second;
}

// The keys descend in the text (2, then 1), so rows sorted by key would fail here.
TEST(D2TableMgrTest, ReadsHeaderAndRowsInFileOrder) {
  ParsedTable t = Parse("any description\nId\tName\n2\tb\n1\ta\n");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.Rows()[0].first, "2");
  EXPECT_EQ(t.Rows()[1].first, "1");
  EXPECT_EQ(Cell(t, "1", "Name"), "a");
  EXPECT_EQ(Cell(t, "2", "Id"), "2");
}

TEST(D2TableMgrTest, FinalLineFeedAndEmptyLinesLoadTheSameRows) {
  const std::string plain = "d\nId\tName\n1\ta\n2\tb";
  for (const std::string& text : {plain + "\n", std::string("d\nId\tName\n1\ta\n\n\n2\tb\n\n")}) {
    ParsedTable t = Parse(text);
    ASSERT_EQ(t.size(), 2u) << text;
    EXPECT_EQ(Cell(t, "2", "Name"), "b");
  }
}

TEST(D2TableMgrTest, WhitespaceOnlyLineIsSkippedButKeepsItsNumber) {
  engine::LogCapture cap;
  // Line 4 holds spaces only; the lone cell on line 5 is reported with its file line number.
  ParsedTable t = Parse("d\nId\tName\n1\ta\n   \t \nlonely\n3\tc\n");
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(cap.Count("这是一个空行,表:t , 行:5"), 1);
}

// The last cell of each line is the one at risk: a header kept as "Name\r" would make the lookup
// of "Name" give "<no field>".
TEST(D2TableMgrTest, WindowsLineEndsLeaveNoCarriageReturn) {
  ParsedTable t = Parse("d\r\nId\tName\r\n1\ta\r\n2\tb\r\n");
  ASSERT_EQ(t.size(), 2u);
  const RefRow* row = t.Find("1");
  ASSERT_NE(row, nullptr);
  for (const auto& [field, value] : *row) {
    EXPECT_EQ(field.find('\r'), std::string::npos);
    EXPECT_EQ(value.find('\r'), std::string::npos);
  }
  EXPECT_EQ(Cell(t, "2", "Name"), "b");
}

// The same line "7" is judged by the header's width: under Id and Name it is reported and dropped,
// under Id alone it is a complete row.
TEST(D2TableMgrTest, SingleCellLineIsABlankRowOnlyWhenTheTableHasMoreFields) {
  {
    engine::LogCapture cap;
    ParsedTable t = Parse("d\nId\tName\n7\n8\th\n");
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t.Find("7"), nullptr);
    EXPECT_EQ(cap.Count("这是一个空行,表:t , 行:3"), 1);
  }
  {
    engine::LogCapture cap;
    ParsedTable t = Parse("d\nId\n7\n8\n");
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(Cell(t, "7", "Id"), "7");
    EXPECT_FALSE(cap.Contains("这是一个空行"));
  }
}

// Row 1 has two cells for three fields, and B is still present as an empty text. Row 2 has four
// cells, and "r" has no field name to go under, so the row keeps three fields.
TEST(D2TableMgrTest, MissingCellsReadEmptyAndExtraCellsAreIgnored) {
  ParsedTable t = Parse("d\nId\tA\tB\n1\tx\n2\tp\tq\tr\n");
  EXPECT_EQ(Cell(t, "1", "A"), "x");
  EXPECT_EQ(Cell(t, "1", "B"), "");
  EXPECT_EQ(Cell(t, "2", "B"), "q");
  EXPECT_EQ(t.Find("2")->size(), 3u);
}

// Two tabs in a row enclose an empty cell. If they were merged, "z" would move from B to A.
TEST(D2TableMgrTest, EmptyCellsBetweenTabsAreKept) {
  ParsedTable t = Parse("d\nId\tA\tB\n1\t\tz\n");
  EXPECT_EQ(Cell(t, "1", "A"), "");
  EXPECT_EQ(Cell(t, "1", "B"), "z");
}

TEST(D2TableMgrTest, DuplicateFirstCellKeepsTheFirstRowAndLogsOnce) {
  engine::LogCapture cap;
  ParsedTable t = Parse("d\nId\tName\n5\tfirst\n5\tsecond\n6\tthird\n");
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(Cell(t, "5", "Name"), "first");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error,
                      "ParseTable error: An item with the same key has already been added. table: t, key: 5, line: 4"),
            1);
}

// One cell is used in two ways: " 5 " with its spaces is the key that Find needs, while the Id
// field made from it reads "5". The header " Id " is trimmed as well.
TEST(D2TableMgrTest, RowKeyIsTheUntrimmedFirstCellButValuesAreTrimmed) {
  ParsedTable t = Parse("d\n Id \tName\n 5 \t  a  \n");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t.Rows()[0].first, " 5 ");
  EXPECT_EQ(Cell(t, " 5 ", "Id"), "5");
  EXPECT_EQ(Cell(t, " 5 ", "Name"), "a");
}

// This is the reverse of duplicate row keys, where the earlier entry stays.
TEST(D2TableMgrTest, RepeatedFieldNameKeepsTheLaterCell) {
  ParsedTable t = Parse("d\nId\tX\tX\n1\tearly\tlate\n");
  EXPECT_EQ(Cell(t, "1", "X"), "late");
}

TEST(D2TableMgrTest, NoHeaderLogsAndStops) {
  engine::LogCapture cap;
  // Line 2 is blank, so no field names exist when the content starts.
  ParsedTable t = Parse("d\n  \n1\ta\n2\tb\n");
  EXPECT_TRUE(t.empty());
  // Two content lines follow, yet the error is logged once, because parsing ends at the first of
  // them.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: t"), 1);
}

// Neither text reaches a content line, so the missing header error is not raised, even for the
// empty text that has no header at all.
TEST(D2TableMgrTest, HeaderAsLastLineGivesAnEmptyTableSilently) {
  engine::LogCapture cap;
  EXPECT_TRUE(Parse("d\nId\tName\n").empty());
  EXPECT_TRUE(Parse("").empty());
  EXPECT_TRUE(cap.Lines().empty());
}

// With the default content line of 3, the "int" line would load as a row of its own and the size
// would be 2.
TEST(D2TableMgrTest, LinesBetweenHeaderAndContentAreIgnored) {
  ParsedTable t = Parse("d\nId\tName\nint\tstring\n1\ta\n", 2, 4);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(Cell(t, "1", "Name"), "a");
}

TEST(D2TableMgrTest, MissingResourceGivesAnEmptyTable) {
  EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).empty());
  engine::TextAsset asset;
  asset.path = "refdata/scene";
  // Index is the only field, so the single cell "1" counts as a full row.
  asset.text = "d\nIndex\n1\n";
  engine::LogCapture cap;
  ParsedTable t = D2TableMgr::LoadTable(&asset, 2, 3);
  EXPECT_EQ(t.size(), 1u);
}

// TableName needs nothing from a row class but kClassName, so no base class or columns are
// declared.
struct RefSomeThing {
  static constexpr const char* kClassName = "RefSomeThing";
};

TEST(D2TableMgrTest, TableNameIsTheClassNameWithoutRefInLowerCase) {
  EXPECT_EQ(D2TableMgr::TableName<RefSomeThing>(), "something");
}

// A double holds both 32-bit limits exactly as well as the fractions, so both number tests share
// this type. The value is ignored where ok is false.
struct NumberCase {
  const char* text;
  bool ok;
  double value;
};

// The upper limit is tested from both sides: 2147483647 is accepted and 2147483648 refused rather
// than wrapped. Leading zeros do not mean octal, so "007" is 7.
TEST(D2TableMgrTest, ParseIntAcceptsDecimalWithOptionalSignOnly) {
  const NumberCase cases[] = {{"0", true, 0},
                              {"42", true, 42},
                              {"-7", true, -7},
                              {"+7", true, 7},
                              {"007", true, 7},
                              {"2147483647", true, 2147483647},
                              {"-2147483648", true, -2147483648.0},
                              {"2147483648", false, 0},
                              {"", false, 0},
                              {"abc", false, 0},
                              {"1.5", false, 0},
                              {"1e3", false, 0},
                              {"+-1", false, 0},
                              {"-", false, 0},
                              {"12a", false, 0}};
  for (const auto& c : cases) {
    auto v = D2TableMgr::ParseInt(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    // EXPECT_EQ does not stop the test, so the result is read only if there is one; a wrong
    // refusal is then reported without reading an empty optional.
    if (v && c.ok) {
      EXPECT_EQ(*v, static_cast<int>(c.value)) << c.text;
    }
  }
}

// Digits are needed on at least one side of the point: "5." and ".5" pass, "." alone does not.
// Exponents and a decimal comma are refused.
TEST(D2TableMgrTest, ParseFloatAcceptsDecimalWithOptionalFraction) {
  const NumberCase cases[] = {{"0", true, 0},    {"1.5", true, 1.5}, {"-0.25", true, -0.25}, {"+3", true, 3},
                              {"5.", true, 5},   {".5", true, 0.5},  {"", false, 0},         {".", false, 0},
                              {"1,5", false, 0}, {"1e3", false, 0},  {"abc", false, 0},      {"1.2.3", false, 0},
                              {"- 1", false, 0}};
  for (const auto& c : cases) {
    auto v = D2TableMgr::ParseFloat(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (v && c.ok) {
      EXPECT_FLOAT_EQ(*v, static_cast<float>(c.value)) << c.text;
    }
  }
}

}  // namespace
