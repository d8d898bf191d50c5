#include "support/GameFixture.h"

#include <random>

#include "engine/Input.h"
#include "framework/Launch.h"
#include "framework/Singleton.h"

namespace zrtest {

void ResetProcessState() {
  GameBoot::Shutdown();
  engine::ResetPrefs();
  // Presses are kept by frame number, and the frame count starts again with the next engine: a
  // press left from an earlier test would land in this one's frame of the same number.
  engine::Input::Reset();
  engine::Clock::SetFixedMs(kTestNowMs);
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("zr-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() { ResetProcessState(); }

void EngineTest::TearDown() {
  ResetProcessState();
  engine::Clock::UseSystem();
}

void EngineTest::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine::Engine::Get().Frame(dt);
}

void EngineTest::RunFor(double seconds, double dt) { engine::Engine::Get().RunFor(seconds, dt); }

BootOptions GameTest::Options() const {
  BootOptions o;
  o.dataDir.clear();
  return o;
}

void GameTest::SetUp() {
  EngineTest::SetUp();
  ASSERT_TRUE(GameBoot::Start(Options()));
  ASSERT_TRUE(WaitForStartUp());
}

bool GameTest::WaitForStartUp(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Launch* l = Launch::HasInstance() ? Launch::Instance() : nullptr;
    if (l && l->init) return true;
    Step();
  }
  return false;
}

}  // namespace zrtest
