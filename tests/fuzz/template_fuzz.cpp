// Fuzz target over templates: any text as a window layout, a scene object or a whole scene. The
// text is instantiated like a loaded template and its objects live for a few frames (a scene, one
// with "roots", is booted like the start-up scene and runs until start-up has finished or a
// few seconds of frames have passed); then the engine is torn down. Besides "never crashes" and
// "never throws" (a field of the wrong type is a warning, never an exception), it holds that the
// teardown leaves no object behind.
//
// Seeds: the shipped templates (tests/fuzz/corpus/template/), the start-up scene among them.
//
// With libFuzzer (clang, -fsanitize=fuzzer) libFuzzer's own main runs. Built as plain code, the weak
// main of ReplayMain.h runs each file named on the command line (or standard input) once, to replay a find.
// Define ZR_FUZZ_NO_MAIN to include this file elsewhere.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"

namespace templatefuzz {

constexpr int64_t kStartMs = 1797940800000;  // 2026-12-23 12:00:00 UTC
constexpr double kFrame = 1.0 / 30.0;
constexpr int kObjectFrames = 3;
constexpr int kSceneFrames = 240;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "template_fuzz invariant broken: %s\n", what);
  std::abort();
}

void Reset() {
  GameBoot::Shutdown();
  engine::ResetPrefs();
  engine::Clock::SetFixedMs(kStartMs);
}

int RunOne(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Reset();
  auto tpl = engine::Template::FromText(text, "fuzz/template");
  if (!tpl) return 0;
  engine::Random::Seed(20261223u);
  auto& eng = engine::Engine::Get();
  const bool scene = tpl->Json().contains("roots");
  tpl->InstantiateRoots();
  const int frames = scene ? kSceneFrames : kObjectFrames;
  for (int i = 0; i < frames; ++i) {
    if (scene && Launch::HasInstance() && Launch::Instance()->init) break;
    eng.Frame(kFrame);
  }
  Reset();
  Check(eng.scene().roots().empty(), "objects outlive the teardown");
  return 0;
}

}  // namespace templatefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return templatefuzz::RunOne(data, size); }

// Bad templates log on purpose; keep standard error for the errors.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  return 0;
}

#include "ReplayMain.h"
