#!/usr/bin/env bash
# Installs what the game needs, builds it, and plays: in a window where a display exists,
# otherwise an hour of headless autoplay that prints its progress. Without a --config of its own the
# game reads config/desktop.toml (test values that switch the desktop's survey wall on).
# Installing and building keep quiet (their output goes to build/setup.log, shown when they fail),
# so that the console shows the game's own lines.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
mkdir -p build
if ! { bash scripts/install-deps.sh && bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo; } > build/setup.log 2>&1; then
  cat build/setup.log >&2
  echo "run.sh: installing or building failed (the output above is kept in build/setup.log)" >&2
  exit 1
fi
config=(--config config/desktop.toml)
hour=(--run-seconds 3600)
for arg in "$@"; do
  case "$arg" in
    --config|--config=*) config=() ;;
    --run-seconds|--run-seconds=*) hour=() ;;
  esac
done
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/zanbury-rails "${config[@]}" "$@"
else
  exec ./build/zanbury-rails --headless --autoplay "${hour[@]}" "${config[@]}" "$@"
fi
