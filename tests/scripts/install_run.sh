#!/usr/bin/env bash
# An installed game runs from anywhere: `cmake --install` into an empty folder, then that folder's
# program started from another folder finds its library and its assets under the folder itself
# (not the source tree), and still does once the whole folder is moved. The desktop entry and its
# icon are installed too.
set -euo pipefail
bin="$1"
build="$(dirname "$bin")"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "install-run: FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$dir/prefix" > "$dir/install.txt" 2>&1 || { cat "$dir/install.txt"; fail "the install failed"; }
for f in bin/zanbury-rails share/zanbury-rails/assets/scenes/main.json share/applications/zanbury-rails.desktop \
         share/icons/hicolor/scalable/apps/zanbury-rails.svg; do
  [ -e "$dir/prefix/$f" ] || fail "the install holds no $f"
done
grep -q "^Exec=zanbury-rails" "$dir/prefix/share/applications/zanbury-rails.desktop" || fail "the desktop entry runs nothing"

# Runs the installed program from an unrelated folder, with a home of its own.
play() {
  local prefix="$1"
  mkdir -p "$dir/elsewhere"
  (cd "$dir/elsewhere" && env -u LD_LIBRARY_PATH HOME="$dir/home" XDG_DATA_HOME="$dir/home/share" \
     SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
     "$prefix/bin/zanbury-rails" --headless --run-seconds 5 --state-json "$dir/state.json" > "$dir/out.txt" 2>&1) || {
    cat "$dir/out.txt"; fail "the installed program in $prefix failed"; }
  grep -q "assets: $prefix/share/zanbury-rails/assets" "$dir/home/share/zanbury-rails/zanbury-rails.log" ||
    fail "the program in $prefix did not use its own assets"
  python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); assert s["state"] == "Main", s' "$dir/state.json" ||
    fail "the program in $prefix did not reach the main state"
  rm -rf "$dir/home" "$dir/state.json"
}
play "$dir/prefix"
mv "$dir/prefix" "$dir/moved"
play "$dir/moved"
# The list is read whole first: `grep -q` stops at the first match, and under pipefail the writer
# it leaves behind (killed by SIGPIPE) would fail the line.
libs="$(ldd "$dir/moved/bin/zanbury-rails")"
grep -q "libzr_core.so => $dir/moved/" <<<"$libs" || fail "the moved program does not load its own library"
echo "install run ok"
