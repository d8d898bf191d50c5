#pragma once
// Test fixtures.
//   EngineTest  — a clean engine and fresh singletons, no scene loaded, store in memory, UTC clock
//                 pinned to 2026-12-23 12:00:00.
//   GameTest    — EngineTest plus the start-up scene booted (assets/scenes/main.json) and run
//                 until start-up has finished.
// Time is simulated: Step() advances frames, never sleeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "framework/GameBoot.h"

namespace zrtest {

constexpr int64_t kTestNowMs = 1797940800000;  // 2026-12-23 12:00:00 UTC

// Frees every piece of process state the game keeps, so each test starts like a fresh process.
void ResetProcessState();

// A temporary directory removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Advances `frames` frames of `dt` seconds of real time each.
  void Step(int frames = 1, double dt = 1.0 / 30.0);
  // Advances game time by `seconds` in frames of `dt`.
  void RunFor(double seconds, double dt = 1.0 / 30.0);
  engine::Engine& eng() { return engine::Engine::Get(); }
};

class GameTest : public EngineTest {
 protected:
  void SetUp() override;
  // Boot options used by SetUp (override in a subclass to change them).
  virtual BootOptions Options() const;
  // Runs frames until the start-up routine has finished (or `maxFrames` passed).
  bool WaitForStartUp(int maxFrames = 600);
};

}  // namespace zrtest
