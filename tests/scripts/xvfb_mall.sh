#!/usr/bin/env bash
# Plays the gift-card mall for real in a window on a virtual X display: taps the cash entrance,
# the new-player card's price, Redeem, types an address into the confirmation, ticks the terms and
# confirms; then taps the card's face (the card is sold out now) and reads its history, which shows
# the new line "Redeeming"; a few seconds later (the simulated withdrawal settles after 3 s here and
# never fails) it opens the history again and the line shows "Success". The screen is read back
# from the virtual display: the status of the line changed on screen between the two visits.
# Finally the game is closed and its snapshot (--state-json) and log are checked.
#
# Usage: xvfb_mall.sh <path to zanbury-rails>
#
# The mall's cards are laid out at run time, so every tap goes where the game says its controls
# are: the cash-out windows log "UI places <window>: <name>=x0,y0,x1,y1 ..." in window pixels once
# they have opened. Skips (exit 0) when xvfb-run or xdotool is missing.
set -euo pipefail

fail() {
  echo "xvfb-mall: FAIL: $*" >&2
  exit 1
}

[ $# -ge 1 ] || fail "usage: $0 <path to zanbury-rails>"
BIN=$(realpath "$1")
[ -x "$BIN" ] || fail "no game binary at $1"

source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.bash"
xvfb_need_tools
xvfb_run_inside "${BASH_SOURCE[0]}" "$BIN"

ADDRESS="player@example.com"
CARD="vuxa-simu-newUser-1"
dir=$(mktemp -d)
game=""
cleanup() {
  if [ -n "$game" ] && kill -0 "$game" 2> /dev/null; then kill -KILL "$game" 2> /dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
out="$dir/out.txt"
show_log() {
  echo "--- game output (last lines) ---" >&2
  grep -v "onMessage\|callId=" "$out" | tail -n 25 | cut -c1-240 >&2 || true
}

# Under the sanitizers the graphics, X11 and D-Bus libraries keep a few blocks of their own at
# exit; leaks in the game's code are the headless runs' and the suites' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A short headless start makes the save; the simulated account then holds a little cash, enough
# for the new-player card (it costs 1).
SDL_VIDEODRIVER=offscreen "$BIN" --headless --run-seconds 5 --seed 7 --data-dir "$dir/data" > "$dir/pre.txt" 2>&1 ||
  fail "the headless start failed"
python3 - "$dir/data/prefs.db" << 'PY' || fail "cannot give the simulated account its cash"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs(key, kind, ival) VALUES ('Simu_increaseProperty', 1, 50)")
db.commit()
PY
printf '[sdk]\nexchange_settle_seconds = 3\nexchange_fail_percent = 0\n[webad]\nmax_show_times = 0\n' > "$dir/mall.toml"

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
started=$(date +%s.%N)
"$BIN" --log-level info --seed 7 --data-dir "$dir/data" --config "$dir/mall.toml" --state-json "$dir/state.json" > "$out" 2>&1 &
game=$!
win=$(timeout 30 xdotool search --sync --name "Zanbury Rails" | head -n 1) || { show_log; fail "no game window appeared"; }

# mark, then await <fixed text> [seconds]: waits until a line written after the mark contains the text.
seen=0
mark() { seen=$(wc -l < "$out"); }
await() {
  local tries=$((${2:-20} * 10))
  for _ in $(seq 1 "$tries"); do
    tail -n +"$((seen + 1))" "$out" | grep -qF -- "$1" && return 0
    kill -0 "$game" 2> /dev/null || { show_log; fail "the game ended while waiting for \"$1\""; }
    sleep 0.1
  done
  show_log
  fail "no \"$1\" within ${2:-20} s"
}
# rect <window> <control>: "x0 y0 x1 y1" of the control in the window's latest places line.
rect() {
  grep -F "UI places $1:" "$out" | tail -n 1 |
    sed -n "s/.* $2=\([0-9-]*\),\([0-9-]*\),\([0-9-]*\),\([0-9-]*\).*/\1 \2 \3 \4/p"
}
# press <window> <control> [pause]: marks the output and taps the control's centre.
press() {
  local r
  r=$(rect "$1" "$2")
  [ -n "$r" ] || { show_log; fail "$1 does not show $2"; }
  read -r x0 y0 x1 y1 <<< "$r"
  kill -0 "$game" 2> /dev/null || { show_log; fail "the game ended unexpectedly"; }
  mark
  xdotool mousemove --window "$win" $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) click 1
  sleep "${3:-0.3}"
}
# A window has opened (or redrawn) once it has said where its controls are.
opened() { await "UI places $1:"; }
# shot <file> <x0 y0 x1 y1>: the window rectangle's pixels from the virtual display's screen file.
WIN_X=0 WIN_Y=0
shot() {
  python3 - "$ZR_XVFB_FB/Xvfb_screen0" "$1" "$WIN_X" "$WIN_Y" $2 << 'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
head = struct.unpack(">25I", data[:100])  # an XWD file: header, colour map, pixels
if head[11] != 32:
    sys.exit(f"unexpected {head[11]} bits per pixel in the screen file")
start, line = head[0] + head[19] * 12, head[12]
wx, wy, x0, y0, x1, y1 = (int(v) for v in sys.argv[3:9])
with open(sys.argv[2], "wb") as f:
    for y in range(wy + y0, wy + y1):
        f.write(data[start + y * line + (wx + x0) * 4:start + y * line + (wx + x1) * 4])
PY
}

mark
await "UI places CashEntrance:" 60
eval "$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^\([XY]\)=/WIN_\1=/p')"
sleep 1
press CashEntrance btnCash
opened CashExchange
grep -q "openCashMall" "$out" || { show_log; fail "the cash entrance did not open the mall"; }
press CashExchange "cost:$CARD"
opened CashRedeem
press CashRedeem btnRedeem
opened CashConfirm
press CashConfirm inAccount
xdotool type --delay 40 "$ADDRESS"
sleep 0.3
press CashConfirm toggle
press CashConfirm btnConfirm
await "Call API function exchange"
# The exchange closes the confirmation, its refresh the card window, and the mall redraws.
opened CashExchange
press CashExchange "card:$CARD"
await "CashExchangeStatus of $CARD shows 1 line(s)"
opened CashExchangeStatus
first=$(grep -F "CashExchangeStatus of $CARD shows" "$out" | tail -n 1)
case "$first" in *" \$5 Redeeming") ;; *) show_log; fail "the new history line is not \"\$5 Redeeming\": $first" ;; esac
status_box=$(rect CashExchangeStatus status1)
[ -n "$status_box" ] || fail "the history does not say where its line is"
shot "$dir/redeeming.raw" "$status_box" || fail "cannot read the screen back"
press CashExchangeStatus btnOk 0.6

sleep 3.5  # the simulated withdrawal settles
# The mall is still open; tapping the card's face again shows the settled line.
press CashExchange "card:$CARD"
await "CashExchangeStatus of $CARD shows 1 line(s)"
opened CashExchangeStatus
second=$(grep -F "CashExchangeStatus of $CARD shows" "$out" | tail -n 1)
case "$second" in *" \$5 Success") ;; *) show_log; fail "the settled history line is not \"\$5 Success\": $second" ;; esac
[ "$(rect CashExchangeStatus status1)" = "$status_box" ] || fail "the history line moved between the visits"
shot "$dir/success.raw" "$status_box" || fail "cannot read the screen back"
changed=$(python3 - "$dir/redeeming.raw" "$dir/success.raw" << 'PY'
import sys
a, b = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
n = len(a) // 4
print(sum(1 for i in range(n) if a[4 * i:4 * i + 3] != b[4 * i:4 * i + 3]) * 100 // max(n, 1))
PY
)
[ "$changed" -ge 3 ] || fail "the status of the history line did not change on screen (${changed}% of its pixels)"
press CashExchangeStatus btnOk 0.6
press CashExchange btnClose 0.8

kill -TERM "$game"
rc=0
timeout 20 tail --pid="$game" -f /dev/null || fail "the game did not end within 20 s of SIGTERM"
wait "$game" || rc=$?
game=""
[ "$rc" -eq 0 ] || { show_log; fail "the game exited with $rc"; }
python3 - "$dir/state.json" "$dir/data/zanbury-rails.log" "$ADDRESS" << 'PY' || { show_log; fail "the snapshot or the log does not show the redemption"; }
import json, sys
state = json.load(open(sys.argv[1]))
log = open(sys.argv[2], encoding="utf-8", errors="replace").read()
sdk = state["sdk"]
problems = []
if sdk.get("exchanges") != 1 or sdk.get("exchangeStatuses", {}).get("success") != 1:
    problems.append(f"expected one exchange, settled as Success: {sdk}")
if state.get("vuxaWindows") != []:
    problems.append(f"cash-out windows left open: {state.get('vuxaWindows')}")
if '"taskId":"vuxa-simu-newUser-1"' not in log:
    problems.append("the new-player card was not exchanged")
if sys.argv[3] in log:
    problems.append("the address reached the log in the clear")
if "open window fail" in log:
    problems.append("a window was asked for that the game does not have")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"one gift card redeemed through the window; cash {sdk.get('cash')}")
PY
echo "history line: Redeeming, then Success (${changed}% of the status pixels changed)"
echo "xvfb mall ok ($(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f}')" "$started" "$(date +%s.%N)") s)"
