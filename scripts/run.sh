#!/usr/bin/env bash
# Installs what the game needs, builds it, and plays: in a window where a display exists,
# otherwise an hour of headless autoplay that prints its progress.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/zanbury-rails "$@"
else
  exec ./build/zanbury-rails --headless --autoplay --run-seconds 3600 "$@"
fi
