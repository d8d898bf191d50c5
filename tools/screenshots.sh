#!/usr/bin/env bash
# Makes the README's screenshots: docs/fresh-start.png (a new player, 3 s in) and
# docs/after-an-hour.png (the city after an hour of the automatic player), and
# docs/window-1280x720.png, docs/window-1920x1080.png and docs/window-1080x1920.png (one saved state,
# five minutes of the automatic player, seen through three window shapes). All are headless runs on
# fresh data directories, so the saved state of your own game is untouched.
#
# Usage: tools/screenshots.sh [path to zanbury-rails]   (default: build/zanbury-rails)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/zanbury-rails}
[ -x "$bin" ] || { echo "screenshots: no game binary at $bin (build it first: bash scripts/build.sh build)" >&2; exit 1; }
mkdir -p "$root/docs"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

shoot() {  # shoot <png> <game arguments...>
  local png=$1
  shift
  "$bin" --headless --data-dir "$dir/$(basename "$png" .png)" --screenshot "$dir/shot.png" "$@" > "$dir/out.txt" 2>&1 || {
    echo "screenshots: the run for $png failed:" >&2
    tail -n 20 "$dir/out.txt" >&2
    exit 1
  }
  [ -s "$dir/shot.png" ] || { echo "screenshots: the run for $png wrote no picture" >&2; exit 1; }
  mv "$dir/shot.png" "$root/docs/$png"
  echo "docs/$png: $(grep "stopped after" "$dir/out.txt" | sed 's/^Zanbury Rails stopped after //')"
}

shoot fresh-start.png --run-seconds 3.5 --screenshot-at 3
shoot after-an-hour.png --autoplay --run-seconds 3600 --screenshot-at 3590

# One saved state, three window shapes: each shot starts from its own copy of the same store.
"$bin" --headless --autoplay --seed 5 --run-seconds 300 --data-dir "$dir/shapes" > "$dir/out.txt" 2>&1 || {
  echo "screenshots: the run for the window shapes failed:" >&2
  tail -n 20 "$dir/out.txt" >&2
  exit 1
}
for size in 1280x720 1920x1080 1080x1920; do
  rm -rf "$dir/shape-$size"
  cp -r "$dir/shapes" "$dir/shape-$size"
  "$bin" --headless --seed 5 --data-dir "$dir/shape-$size" --window-size "$size" --screenshot "$root/docs/window-$size.png" \
    > "$dir/out.txt" 2>&1 || { echo "screenshots: the $size shot failed" >&2; tail -n 20 "$dir/out.txt" >&2; exit 1; }
  echo "docs/window-$size.png"
done
