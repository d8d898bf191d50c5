// A headless start-up: the loading window shows while the seven tables load (each reports its row
// count), then the game ends in Main with the main window open; the `--state-json` snapshot names
// the open windows of both layers in opening order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/GameBoot.h"
#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "framework/StateReport.h"
#include "framework/WindowMgr.h"
#include "framework/WindowReport.h"
#include "refdata/RefDataMgr.h"
#include "support/GameFixture.h"

namespace {

using Names = std::vector<std::string>;

// The tables in loading order.
const Names kTables = {"task", "units", "scene", "ornament", "facility", "mesh", "language"};

// Row count of the first "LoadTable:<name> end !!! cnt:N" among `lines` at or after `from`, and
// where it was; nothing when absent.
struct TableLine {
  size_t at;
  long count;
};
std::optional<TableLine> FindTableLine(const std::vector<std::string>& lines, const std::string& name, size_t from) {
  const std::regex pattern("LoadTable:<" + name + "> end !!! cnt:(-?[0-9]+)");
  for (size_t i = from; i < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_search(lines[i], m, pattern)) return TableLine{i, std::stol(m[1].str())};
  }
  return std::nullopt;
}

std::optional<size_t> FindLine(const std::vector<std::string>& lines, const std::string& text, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return std::nullopt;
}

// "RefDataMgr Init Start!!!", the seven table lines in order with N > 0, then "RefDataMgr Init End!!!".
void ExpectSevenTablesLoaded(const std::vector<std::string>& lines) {
  auto start = FindLine(lines, "RefDataMgr Init Start!!!");
  ASSERT_TRUE(start.has_value());
  size_t next = *start + 1;
  for (const std::string& name : kTables) {
    auto line = FindTableLine(lines, name, next);
    ASSERT_TRUE(line.has_value()) << "no load line for " << name;
    EXPECT_GT(line->count, 0) << name;
    next = line->at + 1;
  }
  EXPECT_TRUE(FindLine(lines, "RefDataMgr Init End!!!", next).has_value());
}

std::vector<std::string> Texts(const engine::LogCapture& cap) {
  std::vector<std::string> texts;
  for (const auto& line : cap.Lines()) texts.push_back(line.text);
  return texts;
}

// The start-up scene booted with one table load held unanswered, as a loader that answers late
// would leave it.
class StartUpLogTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(GameBoot::Start(BootOptions{}));
    ++RefDataMgr::pendings;
    held_ = true;
    Step(3);
  }
  void TearDown() override {
    Release();
    EngineTest::TearDown();
  }
  void Release() {
    if (held_) --RefDataMgr::pendings;
    held_ = false;
  }
  bool FinishStartUp() {
    Release();
    for (int i = 0; i < 600; ++i) {
      if (Launch::Instance()->init) return true;
      Step();
    }
    return false;
  }
  engine::LogCapture cap;  // made before SetUp boots the game, so it sees the whole start-up

 private:
  bool held_ = false;
};

TEST_F(StartUpLogTest, TheLoadingWindowShowsWhileTheTablesLoadAndMainFollows) {
  ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
  EXPECT_EQ(WindowMgr::Instance().openList, Names{"LoadingWindow"});
  EXPECT_EQ(StateReport::Build()["windows"], nlohmann::json(Names{"LoadingWindow"}));
  EXPECT_EQ(cap.Count("RefDataMgr Init Start!!!"), 1);
  EXPECT_EQ(cap.Count("RefDataMgr Init End!!!"), 0);

  ASSERT_TRUE(FinishStartUp());
  ExpectSevenTablesLoaded(Texts(cap));
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
  const Names& open = WindowMgr::Instance().openList;
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(open.front(), "MainWindow");
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow"));
}

TEST_F(StartUpLogTest, TheSnapshotListsTheOpenWindowsOfBothLayersInOpeningOrder) {
  ASSERT_TRUE(FinishStartUp());
  const nlohmann::json snapshot = StateReport::Build();
  ASSERT_TRUE(snapshot.contains("windows"));
  ASSERT_TRUE(snapshot.contains("vuxaWindows"));
  EXPECT_EQ(snapshot["windows"], nlohmann::json(WindowMgr::Instance().openList));
  EXPECT_EQ(snapshot["vuxaWindows"], nlohmann::json(Vuxa::WindowMgr::Instance().openList));

  // Opening order, not name order; a closed window leaves the list.
  WindowMgr::Instance().OpenWindow("SettingWindow");
  WindowMgr::Instance().OpenWindow("BankWindow");
  Names want = WindowMgr::Instance().openList;
  ASSERT_EQ(want.size(), 3u);
  EXPECT_EQ(want[1], "SettingWindow");
  EXPECT_EQ(StateReport::Build()["windows"], nlohmann::json(want));
  WindowMgr::Instance().CloseWindow("SettingWindow");
  EXPECT_EQ(StateReport::Build()["windows"], nlohmann::json(Names{"MainWindow", "BankWindow"}));
}

class WindowReportTest : public zrtest::EngineTest {};

TEST_F(WindowReportTest, ALayerWhoseManagerWasNeverMadeReportsNoWindows) {
  nlohmann::json j = nlohmann::json::object();
  WindowReport::Fill(j);
  EXPECT_EQ(j["windows"], nlohmann::json::array());
  EXPECT_EQ(j["vuxaWindows"], nlohmann::json::array());
  EXPECT_FALSE(WindowMgr::HasInstance());
  EXPECT_FALSE(Vuxa::WindowMgr::HasInstance());
}

// ---- the program itself ----

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessStartUpTest, AShortRunLogsTheSevenTablesAndReportsTheMainWindow) {
  zrtest::TempDir dir;
  const std::string data = dir.str() + "/data";
  const std::string state = dir.str() + "/state.json";
  const std::string cmd = std::string("'") + ZR_BINARY + "' --headless --run-seconds 1 --data-dir '" + data +
                          "' --state-json '" + state + "' > '" + dir.str() + "/out.txt' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(dir.str() + "/out.txt");

  ExpectSevenTablesLoaded(SplitLines(Slurp(data + "/zanbury-rails.log")));

  const nlohmann::json snapshot = nlohmann::json::parse(Slurp(state), nullptr, false);
  ASSERT_FALSE(snapshot.is_discarded());
  EXPECT_EQ(snapshot["state"], "Main");
  EXPECT_EQ(snapshot["preState"], "Loading");
  ASSERT_TRUE(snapshot["windows"].is_array());
  ASSERT_FALSE(snapshot["windows"].empty());
  EXPECT_EQ(snapshot["windows"][0], "MainWindow");
  for (const auto& name : snapshot["windows"]) EXPECT_NE(name, "LoadingWindow");
  EXPECT_TRUE(snapshot["vuxaWindows"].is_array());
}

}  // namespace
