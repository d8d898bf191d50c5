// Runs the save fuzz target over its committed seeds and over fixed random stores, so the target
// builds and holds in every ordinary build (libFuzzer explores further where clang is present).
#define ZR_FUZZ_NO_MAIN
#include "../fuzz/save_fuzz.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "support/GameFixture.h"

namespace {

class SaveFuzzReplayTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    int argc = 0;
    char** argv = nullptr;
    LLVMFuzzerInitialize(&argc, &argv);
  }
  void TearDown() override {
    engine::log::SetStderrLevel(engine::LogLevel::Info);
    EngineTest::TearDown();
  }
  static void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
};

TEST_F(SaveFuzzReplayTest, EverySeedStartsRunsAndQuits) {
  const std::filesystem::path dir = std::filesystem::path(ZR_SOURCE_DIR) / "tests/fuzz/corpus/save";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    ASSERT_TRUE(in) << entry.path();
    SCOPED_TRACE(entry.path().filename().string());
    Run(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << dir;
}

TEST_F(SaveFuzzReplayTest, RandomStoresAreSurvived) {
  std::mt19937 gen(20261226u);
  for (int i = 0; i < 12; ++i) {
    std::string input(1 + gen() % 400, '\0');
    for (char& c : input) c = static_cast<char>(gen() % 256);
    Run(input);
  }
}

}  // namespace
