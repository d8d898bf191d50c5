#pragma once
// The replay entry point of a fuzz target built as plain code: runs each file named on the command
// line (or standard input) once through LLVMFuzzerTestOneInput, to replay a find. With libFuzzer
// (clang, -fsanitize=fuzzer) libFuzzer's own main overrides this weak one. Include it last, after
// the target has defined LLVMFuzzerTestOneInput and LLVMFuzzerInitialize; a file that includes a
// target elsewhere defines ZR_FUZZ_NO_MAIN first.
#ifndef ZR_FUZZ_NO_MAIN
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

__attribute__((weak)) int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  auto runText = [](const std::string& s) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  if (argc < 2) {
    runText(std::string((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>()));
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    runText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  std::printf("ran %d input(s)\n", argc - 1);
  return 0;
}
#endif
