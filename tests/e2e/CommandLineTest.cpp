// The program's command line: a value it cannot honour ends it at once with status 2 and a line
// naming the option; what it was asked to write and could not makes the exit status non-zero.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace {

// Runs the built program in a child process and judges it only by its exit status and by what it
// printed. RunGame builds a shell command, with Quote protecting each argument, waits for it to
// end and hands back the status and text as a GameRun. The tests feed it tables of option lists or
// single runs and search the text for an expected message. The runs of one test share its
// temporary folder as home and overwrite the same out.txt, which is read back in full before
// RunGame returns.
struct GameRun {
  int status;
  std::string output;
};

// Single quotes make the shell pass the text unchanged, but a single quote cannot be escaped
// inside them. Each one therefore closes the quotes, adds an escaped quote and opens them again:
// it's becomes 'it'\''s'. An empty string becomes '', which still counts as an argument; the cases
// with an empty value depend on that.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the program with `args` in a home of its own (no run can reach a real save) and collects
// stdout and stderr together. `env` adds variables of the form NAME=VALUE.
GameRun RunGame(const zrtest::TempDir& home, const std::vector<std::string>& args, const std::string& env = "") {
  const std::string out = home.str() + "/out.txt";
  // `env` goes in as it is, so its caller must quote the values. A run that hangs is ended after
  // 300 seconds with a status that none of the tests expects.
  std::string cmd = "env HOME=" + Quote(home.str()) + " XDG_DATA_HOME=" + Quote(home.str() + "/xdg") + " " + env +
                    " timeout 300 " + Quote(ZR_BINARY);
  for (const auto& a : args) cmd += " " + Quote(a);
  // The order matters: stdout is sent to the file first, then stderr to the same place. The other
  // way round, stderr would miss the file and its messages would not be found.
  cmd += " > " + Quote(out) + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  // std::system returns a wait status, not the exit code, so it has to be unpacked. A command that
  // did not exit normally gives -1, which matches no expected status.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(CommandLineTest, NonsenseIsRefusedWithStatusTwoAndALineThatSaysWhy) {
  zrtest::TempDir dir;
  const std::string file = dir.str() + "/a-file";
  // The temporary stream closes at the end of this statement, so a plain file is in place before a
  // case offers it as a data folder.
  std::ofstream(file) << "x";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message is only a part to be found in the output. The seed 18446744073709551616 is 2^64:
  // a parser that wrapped round would take it for 0, a valid seed, so it must be refused rather
  // than reduced.
  const std::vector<Case> cases = {
      {{"--run-seconds", "nan"}, "zanbury-rails: --run-seconds: nan is not a number of seconds above 0"},
      {{"--run-seconds", "0"}, "zanbury-rails: --run-seconds: 0 is not a number of seconds above 0"},
      {{"--run-seconds", "-5"}, "zanbury-rails: --run-seconds: -5 is not a number of seconds above 0"},
      {{"--run-seconds", "inf"}, "zanbury-rails: --run-seconds: inf is not a number of seconds above 0"},
      {{"--run-seconds", "soon"}, "--run-seconds"},
      {{"--screenshot-at", "nan", "--run-seconds", "1"}, "--screenshot-at: nan is not a game second of 0 or more"},
      {{"--seed", "-1"}, "zanbury-rails: --seed: -1 is not a whole number from 0 to 9223372036854775807"},
      {{"--seed", "18446744073709551616"},
       "--seed: 18446744073709551616 is not a whole number from 0 to 9223372036854775807"},
      // The settings file's whole numbers end at 2^63 - 1: a larger seed could not be kept there.
      {{"--seed", "9223372036854775808"},
       "--seed: 9223372036854775808 is not a whole number from 0 to 9223372036854775807"},
      {{"--seed", "12x"}, "--seed: 12x is not a whole number"},
      {{"--seed", ""}, "--seed:  is not a whole number"},
      {{"--config", dir.str()}, "--config: " + dir.str() + " is a folder, not a settings file"},
      {{"--config", dir.str() + "/none.toml"}, "--config: " + dir.str() + "/none.toml does not exist"},
      {{"--config", ""}, "--config: the file name is empty"},
      {{"--data-dir", ""}, "zanbury-rails: --data-dir: the folder name is empty"},
      {{"--data-dir", file}, "--data-dir: " + file + " is not a folder"},
      {{"--screenshot", "x.jpg"}, "--screenshot: x.jpg does not end in .png (the screenshot is a PNG file)"},
      {{"--screenshot", "shot"}, "--screenshot: shot does not end in .png"},
      {{"--state-json", ""}, "--state-json: the file name is empty"},
      {{"--log-level", "loud"}, "--log-level: loud is not one of info, warn, error"},
      {{"--assets", dir.str() + "/none"}, "--assets: " + dir.str() + "/none is not a folder"},
      {{"--no-such-option"}, "no-such-option"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun run = RunGame(dir, args);
    // An option given without a value leaves `args` with one entry, so the size is checked before
    // the second is printed.
    EXPECT_EQ(run.status, 2) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "") << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot: " << run.output;
    // A refusal must come before the game starts, so its start line may not appear even when the
    // status and the message are right.
    EXPECT_EQ(run.output.find("Zanbury Rails started"), std::string::npos) << run.output;
  }
}

TEST(CommandLineTest, TheLargestSeedWorksOnTheCommandLineAndInTheSettingsFile) {
  zrtest::TempDir dir;
  const std::string data = dir.str() + "/data";
  GameRun run = RunGame(dir,
                        {"--headless", "--run-seconds", "0.1", "--seed", "9223372036854775807", "--data-dir", data});
  EXPECT_EQ(run.status, 0) << run.output;
  // The closing bracket is part of the search, so a longer path that merely begins with `data`
  // does not match.
  EXPECT_NE(run.output.find("seed 9223372036854775807, data " + data + ")"), std::string::npos) << run.output;

  const std::string config = dir.str() + "/play.toml";
  std::ofstream(config) << "[game]\nseed = 9223372036854775807\ndata_dir = \"saves\"\n";
  // The relative `data_dir` is expected to count from the folder of the settings file: "saves" in
  // play.toml must be reported as the saves folder beside it.
  run = RunGame(dir, {"--headless", "--run-seconds", "0.1", "--config", config});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("seed 9223372036854775807, data " + dir.str() + "/saves)"), std::string::npos)
      << run.output;
}

TEST(CommandLineTest, WhatCannotBeWrittenOrLoadedEndsTheRunWithAFailure) {
  zrtest::TempDir dir;
  const std::string data = dir.str() + "/data";
  // This folder is never created, so a file inside it cannot be opened for writing.
  const std::string missing = dir.str() + "/missing";
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::string env;
  };
  // Options already set for the tests are kept and the new one is put after them: a=1 becomes
  // a=1:detect_leaks=0. With the variable unset or empty there is no leading colon.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The screenshot's video driver keeps a few blocks it never frees: no leak check for that run.
  const std::string noLeakCheck = "ASAN_OPTIONS=" +
                                  Quote(std::string(asan && *asan ? asan + std::string(":") : "") + "detect_leaks=0");
  const std::vector<Case> cases = {
      {{"--state-json", missing + "/state.json"}, "cannot write the state snapshot to " + missing + "/state.json", ""},
      {{"--screenshot", missing + "/shot.png"}, "cannot write the screenshot to " + missing + "/shot.png", noLeakCheck},
      {{"--assets", dir.str()}, "cannot load the start-up scene scenes/main from " + dir.str(), ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--headless", "--run-seconds", "0.1", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun run = RunGame(dir, args, c.env);
    // Status 1 sets these failures apart from a refused command line, which ends with 2.
    EXPECT_EQ(run.status, 1) << c.args[0] << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot: " << run.output;
  }
}

}  // namespace
