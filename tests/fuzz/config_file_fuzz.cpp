// Fuzz target over the settings file: any text as the file. Besides "never crashes" (the TOML
// parser's own exceptions included) it holds what the game relies on: a data directory is always
// absolute (anchored at the file's folder) and an answer delay is always within 0…60 s.
//
// With libFuzzer (clang, -fsanitize=fuzzer) libFuzzer's own main runs. Built as plain code, the weak
// main of ReplayMain.h runs each file named on the command line (or standard input) once, to replay a find.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "framework/ConfigFile.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "config_file_fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ConfigSettings s = ConfigFile::Parse(text, "/fuzz/play.toml");
  if (s.dataDir) Check(std::filesystem::path(*s.dataDir).is_absolute(), "a relative data directory");
  if (s.sdkAnswerDelay) Check(*s.sdkAnswerDelay >= 0 && *s.sdkAnswerDelay <= 60, "an answer delay out of range");
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::log::SetStderrLevel(engine::LogLevel::Error);
  return 0;
}

#include "ReplayMain.h"
