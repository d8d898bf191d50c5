#!/usr/bin/env bash
# Builds the C++ side, installs break_infinity.js from the lock file and runs the comparison:
#   bench/bignumber_vs_breakinfinity/run.sh [BUILD_DIR] [compare.js options...]
# BUILD_DIR (default: build) is configured with the default build type when it is new.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
shift || true
if [ ! -f "$build/CMakeCache.txt" ]; then
  gen=()
  if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  cmake -S "$root" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target bench_bignumber_vs_breakinfinity -j "$(nproc 2>/dev/null || echo 2)"
if [ ! -d "$here/node_modules/break_infinity.js" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
exec node "$here/compare.js" --cpp "$build/bench_bignumber_vs_breakinfinity" "$@"
