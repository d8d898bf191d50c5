// Runs the SDK fuzz target over a seed corpus and deterministic mutations of it, so the target
// builds and holds in every ordinary build (libFuzzer explores further where clang is present).
#define ZR_FUZZ_NO_MAIN
#include "../fuzz/sdk_fuzz.cpp"

#include <gtest/gtest.h>

#include <random>

#include "support/GameFixture.h"

namespace {

// Besides answers of the usual shapes there are extremes: brackets nested deeply and joined from
// two literals, 1e400, which is beyond the range of a double, and the bytes FF FE, which never
// occur in valid UTF-8.
const char* const kSeeds[] = {
    "",
    R"({"code":0})",
    R"({"code":1})",
    R"({"code":0,"data":{"userId":5,"cashCoin":120}})",
    R"({"code":0,"data":[{"taskType":"newUser","sort":1,"taskList":[{"taskId":"x","mutexId":null,"consumes":[{"key":"cashCoin","value":1,"sort":1}]}]}]})",
    R"({"code":0,"data":[{"exchangeAmount":150,"exchangeStatus":2,"exchangeTime":1797940800000}]})",
    R"({"code":0,"data":{"type":"normalAds","kind":"interstitial","id":"AD_1","price":300}})",
    R"({"code":0,"data":{"checkInDays":4,"checkInList":[{"id":"a","sort":2}]}})",
    R"({"id":"call1","data":"{\"code\":0}"})",
    R"({"id":7})",
    R"({"event":"e","gameData":"{}","propertyValue":50,"list":"task"})",
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
    "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    "{\"code\":1e400}",
    "{\"code\":0,\"data\":{\"accountId\":\"\xff\xfe\"}}",
    "null",
};

class FuzzCorpusTest : public zrtest::EngineTest {
 protected:
  // The bridge and the log level outlive a single test, so both are put back before the base class
  // cleans up.
  void TearDown() override {
    engine::NativeBridge::Get().Reset();
    engine::log::SetStderrLevel(engine::LogLevel::Info);
    EngineTest::TearDown();
  }
  // The first byte is the selector and the rest is the text, so even the empty seed gives an input
  // of one byte.
  static void Run(const std::string& text, uint8_t selector) {
    std::string input(1, static_cast<char>(selector));
    input += text;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
};

TEST_F(FuzzCorpusTest, EverySeedOnEveryRoadAndOperation) {
  int dummyArgc = 0;
  char** dummyArgv = nullptr;
  LLVMFuzzerInitialize(&dummyArgc, &dummyArgv);
  for (const char* seed : kSeeds)
    for (int sel = 0; sel < 256; ++sel) Run(seed, static_cast<uint8_t>(sel));
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 0u);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(FuzzCorpusTest, MutatedSeedsAreSurvived) {
  int dummyArgc = 0;
  char** dummyArgv = nullptr;
  LLVMFuzzerInitialize(&dummyArgc, &dummyArgv);
  // A fixed seed and plain `%` repeat the same mutations on every run; the standard distributions
  // may differ between libraries.
  std::mt19937 gen(20261223u);
  for (int i = 0; i < 3000; ++i) {
    std::string s = kSeeds[gen() % std::size(kSeeds)];
    int edits = 1 + static_cast<int>(gen() % 4);
    // An erase can empty the text, and `gen() % 0` would be undefined, so editing stops there.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t at = gen() % s.size();
      switch (gen() % 3) {
        case 0: s[at] = static_cast<char>(gen() % 256); break;
        case 1: s.erase(at, 1 + gen() % 4); break;
        // The literal has 11 characters, so the index 0 to 10 never picks its terminating zero.
        default: s.insert(at, 1, "{}[]\":,0-e\\"[gen() % 11]); break;
      }
    }
    Run(s, static_cast<uint8_t>(gen() % 256));
  }
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 0u);
}

}  // namespace
