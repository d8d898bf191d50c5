#!/usr/bin/env bash
# SIGTERM and SIGINT end a run the way closing the window does: the program finishes its frame,
# raises the quit event, flushes the store and writes its --state-json snapshot, then exits with 0.
# Both headless and in a window (SDL's off-screen video driver stands in for a display).
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "stop-signals: FAIL: $*" >&2; [ -f "$dir/out.txt" ] && cat "$dir/out.txt" >&2; exit 1; }

# Starts a run that would last ten minutes of real time, waits for its start line (printed as the
# loop begins), sends the signal and checks what the run left behind.
stop_with() {
  local sig="$1" mode="$2" num
  num=$(kill -l "$sig")
  rm -rf "$dir/data" "$dir/state.json" "$dir/out.txt"
  local args=(--realtime --run-seconds 600 --data-dir "$dir/data" --state-json "$dir/state.json")
  local env=(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
  # The window's video driver keeps a few blocks it never frees: no leak check for the windowed runs.
  if [ "$mode" = headless ]; then
    args=(--headless "${args[@]}")
  else
    env+=(DISPLAY=offscreen "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  fi
  "${env[@]}" "$bin" "${args[@]}" > "$dir/out.txt" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    grep -q "^Zanbury Rails started ($mode" "$dir/out.txt" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || fail "$mode run ended before the signal"
    sleep 0.1
  done
  kill -"$sig" "$pid"
  local rc=0
  wait "$pid" || rc=$?
  pid=
  [ "$rc" = 0 ] || fail "$mode run stopped by SIG$sig exited with $rc"
  grep -q "^Zanbury Rails stopped after" "$dir/out.txt" || fail "$mode run: no final line after SIG$sig"
  python3 - "$dir/state.json" <<'PY' || fail "$mode run: no state snapshot after SIG$sig"
import json, sys
s = json.load(open(sys.argv[1]))
assert "state" in s and "windows" in s, s
PY
  grep -q "stopped by signal $num" "$dir/data/zanbury-rails.log" || fail "$mode run: the log file was not flushed"
}

for mode in headless windowed; do
  for sig in TERM INT; do stop_with "$sig" "$mode"; done
done
echo "stop signals ok"
