#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build folder and runs one of them with its corpus
# for a number of seconds:
#
#   scripts/fuzz.sh NAME SECONDS      e.g. scripts/fuzz.sh table_parser 60
#
# NAME is the fuzz source tests/fuzz/NAME_fuzz.cpp (or tests/fuzz/NAME.cpp). The whole library is
# built by clang with coverage, address and undefined-behaviour instrumentation (ZR_BUILD_FUZZ), in
# build-fuzz (or $ZR_FUZZ_BUILD_DIR). Seeds are read from tests/fuzz/corpus/NAME/ when it exists;
# new inputs go to the build folder's corpus/NAME/, so the checked-in seeds stay as they are. A
# crashing input is saved under the build folder's artifacts/NAME/ and the script fails; replay it
# with the target and the file as its only argument. Extra libFuzzer flags may follow SECONDS.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: scripts/fuzz.sh NAME SECONDS [libFuzzer flags...]"
name="${1:?$usage}"
seconds="${2:?$usage}"
shift 2
name="${name%.cpp}"
name="${name%_fuzz}"

if [ -f "$here/tests/fuzz/${name}_fuzz.cpp" ]; then
  target="fuzz_${name}_fuzz"
elif [ -f "$here/tests/fuzz/${name}.cpp" ]; then
  target="fuzz_${name}"
else
  echo "fuzz.sh: no fuzz target '$name'; there are:" >&2
  for f in "$here"/tests/fuzz/*.cpp; do n="$(basename "$f" .cpp)"; echo "  ${n%_fuzz}" >&2; done
  exit 2
fi

cxx="${ZR_FUZZ_CXX:-clang++}"
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz.sh: $cxx not found (Debian: apt-get install clang)" >&2
  exit 1
fi

dir="${ZR_FUZZ_BUILD_DIR:-$here/build-fuzz}"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  gen=()
  if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  cmake -S "$here" -B "$dir" "${gen[@]}" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZR_BUILD_FUZZ=ON -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCH=OFF
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$dir" --target "$target" -j "$jobs"

work="$dir/corpus/$name"
artifacts="$dir/artifacts/$name"
mkdir -p "$work" "$artifacts"
corpora=("$work")
if [ -d "$here/tests/fuzz/corpus/$name" ]; then corpora+=("$here/tests/fuzz/corpus/$name"); fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The game logs on purpose for bad input: -close_fd_mask=3 silences the target's own output while
# libFuzzer's lines and sanitizer reports still show.
set +e
"$dir/$target" "${corpora[@]}" -max_total_time="$seconds" -artifact_prefix="$artifacts/" \
  -close_fd_mask=3 -print_final_stats=1 "$@"
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
  echo "fuzz.sh: $target failed (exit $rc); inputs that broke it are in $artifacts/" >&2
  exit "$rc"
fi
echo "fuzz.sh: $target ran ${seconds} s clean"
