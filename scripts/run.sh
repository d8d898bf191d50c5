#!/usr/bin/env bash
# Installs what the game needs, builds it, and plays: in a window where a display exists,
# otherwise an hour of headless autoplay that prints its progress. Without a --config of its own the
# game reads config/desktop.toml (test values that switch the desktop's survey wall on).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
config=(--config config/desktop.toml)
for arg in "$@"; do
  case "$arg" in --config|--config=*) config=() ;; esac
done
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/zanbury-rails "${config[@]}" "$@"
else
  exec ./build/zanbury-rails --headless --autoplay --run-seconds 3600 "${config[@]}" "$@"
fi
