/*
 * Checks the permissions of the log file and its folder, and what happens when the file cannot
 * take more lines. Each test opens the log in its own temporary folder, writes through the
 * engine's log functions and then looks at the file or at captured stderr. The open file and the
 * stderr level outlast a test, so the fixture changes both back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

// The mask drops the file type and keeps the permission bits. A path that cannot be read gives 0,
// which fails the mode checks.
unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class LogFileTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the log has left dir while that folder still exists.
  void TearDown() override {
    engine::log::OpenFile(spare.str());  // lets go of the file under test
    engine::log::SetStderrLevel(engine::LogLevel::Info);
  }
  zrtest::TempDir dir;
  zrtest::TempDir spare;
};

TEST_F(LogFileTest, TheLogFileAndItsFolderAreTheOwnersOnly) {
  const fs::path data = fs::path(dir.str()) / "data";
  engine::log::OpenFile(data.string());
  engine::log::Info("a line for the file");
  EXPECT_EQ(ModeOf(data), 0700u);
  EXPECT_EQ(ModeOf(data / "zanbury-rails.log"), 0600u);
  EXPECT_NE(ReadAll(data / "zanbury-rails.log").find("a line for the file"), std::string::npos);
}

// A log file that cannot grow says so on stderr once; the lines stderr would not show otherwise
// go there too, and the ones it shows anyway are not doubled.
TEST_F(LogFileTest, ALogFileThatCannotGrowFallsBackToStderr) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  const fs::path log = fs::path(dir.str()) / "zanbury-rails.log";
  // Writes to /dev/full fail as on a full disk. The link has to be in place before OpenFile opens
  // the log under this name.
  fs::create_symlink("/dev/full", log);
  engine::log::OpenFile(dir.str());
  // At this level an Info line reaches stderr only through the fallback.
  engine::log::SetStderrLevel(engine::LogLevel::Warn);
  testing::internal::CaptureStderr();
  engine::log::Info("first line the file cannot take");
  engine::log::Warn("a warning stderr shows anyway");
  engine::log::Info("second line the file cannot take");
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string notice = "log: the log file " + log.string() +
                             " cannot grow (No space left on device); log lines go to stderr";
  EXPECT_NE(err.find(notice), std::string::npos) << err;
  // The first and the last match being at the same place means that the notice appears exactly
  // once.
  EXPECT_EQ(err.find(notice), err.rfind(notice)) << err;
  EXPECT_NE(err.find("first line the file cannot take"), std::string::npos) << err;
  EXPECT_NE(err.find("second line the file cannot take"), std::string::npos) << err;
  const std::string warning = "a warning stderr shows anyway";
  EXPECT_EQ(err.find(warning), err.rfind(warning)) << err;
}

}  // namespace
