#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every suite: once in a normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Both builds compile the game library in batches (a unity build): a clean build costs about a third
# less that way, which keeps CI within a small machine's time.
echo "== build (Release)"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DZR_UNITY=ON
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build (address + undefined-behaviour sanitizers)"
# Each suite but the whole-game one runs as a few processes rather than one per test: a sanitized
# process is slow to start.
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZR_SANITIZE=ON -DZR_BUILD_BENCH=OFF -DZR_UNITY=ON \
  -DZR_TEST_SHARDS=4
echo "== tests under the sanitizers"
# The tests that open SDL's off-screen video driver run without the leak check: the driver's
# graphics libraries keep a few kilobytes they never free, in modules unloaded before the report.
# (The first three are ZR_DISPLAY_TESTS in CMakeLists.txt; the last two an e2e test and a script.)
display_tests='RenderScreenshotFlag|RenderFrameTest|AWindowsFrameFromTheKeptGround|DesktopBackgroundTest|xvfb_play'
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -E "$display_tests"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -R "$display_tests"
