#!/usr/bin/env bash
# Plays the game for real in a 1280 x 720 landscape window on a virtual X display: a 10-ms press on
# the city far right of the middle (where a portrait column once left a bar) ends the welcome card
# and speeds the city up, two more taps there, the city list opens and Escape closes it, it opens
# again and Tab then Enter close it (the keyboard focus on its close button); the window
# is squeezed to 1 x 1, stretched to 8000 x 200 and dragged through a storm of 1 000 sizes, and once
# back at 1280 x 720 it must draw as before; the administrator window opens (three quick taps on
# the top-right corner, --gm), adds gold there and closes, the first city's TRAIN upgrade is bought,
# then the game is closed and its snapshot (--state-json) and saved state are checked. A second game, on a save whose first city has
# some dollars in its bank (ten quiet minutes played headless first), taps the Sign-in button,
# checks in by watching the simulated ad, opens the calendar again and sees the tick on day 1 (the
# screen is read back from the virtual display), then taps the bank jar and collects it.
#
# Usage: xvfb_play.sh <path to zanbury-rails>
#
# Click positions come from the window templates (assets/ui/Win_*.json) and the window's real size,
# so a moved button moves the click with it. Skips (exit 0) when xvfb-run or xdotool is missing.
set -euo pipefail

fail() {
  echo "xvfb-play: FAIL: $*" >&2
  exit 1
}

[ $# -ge 1 ] || fail "usage: $0 <path to zanbury-rails>"
BIN=$(realpath "$1")
[ -x "$BIN" ] || fail "no game binary at $1"
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ASSETS=$(cd "$HERE/../../assets" && pwd)

source "$HERE/lib/xvfb.bash"
xvfb_need_tools
# The rest runs inside the virtual display.
xvfb_run_inside "${BASH_SOURCE[0]}" "$BIN"

dir=$(mktemp -d)
game=""
cleanup() {
  if [ -n "$game" ] && kill -0 "$game" 2> /dev/null; then kill -KILL "$game" 2> /dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
show_log() {
  echo "--- game output (last lines) ---" >&2
  grep -v "onMessage\|callId=" "$dir/out.txt" | tail -n 25 | cut -c1-240 >&2 || true
}

started=$(date +%s.%N)
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# Under the sanitizers the X11 and D-Bus libraries behind the window leak a few blocks of their own
# at exit; leaks in the game's code are the headless runs' and the suites' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The web advertisement would cover the screen at the moment it is due: it stays off here (its own
# tests play it).
printf '[webad]\nmax_show_times = 0\n' > "$dir/rewards.toml"
"$BIN" --log-level info --gm --seed 7 --data-dir "$dir/data" --state-json "$dir/state.json" --window-size 1280x720 \
  --config "$dir/rewards.toml" > "$dir/out.txt" 2>&1 &
game=$!

win=$(timeout 30 xdotool search --sync --name "Zanbury Rails" | head -n 1) || { show_log; fail "no game window appeared"; }
# The main window is up once it has asked for the banner (it does so when it opens).
for _ in $(seq 1 600); do
  grep -q "showBannerAds" "$dir/out.txt" && break
  kill -0 "$game" 2> /dev/null || { show_log; fail "the game ended during start-up"; }
  sleep 0.1
done
grep -q "showBannerAds" "$dir/out.txt" || { show_log; fail "the main window did not open within 60 s"; }
sleep 1

# Window pixels of the controls, from the templates and the window's size.
geometry=$(xdotool getwindowgeometry --shell "$win")
width=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
eval "$(python3 - "$ASSETS/ui" "$width" "$height" << 'PY'
import json, sys

ui, W, H = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
# The canvas covers the window: the reference width and two thirds of its height stay in view.
REF = (1080.0, 1920.0)
scale = min(W / REF[0], H / (REF[1] * 2 / 3))
CANVAS = (W / scale, H / scale)
off = (0.0, 0.0)


def load(name):
    with open(f"{ui}/{name}.json") as f:
        return json.load(f)


def comp(node, kind):
    return next((c for c in node.get("components", []) if c.get("type") == kind), None)


def rt(node):
    c = comp(node, "RectTransform") or {}
    return {
        "amin": c.get("anchorMin", [0.5, 0.5]), "amax": c.get("anchorMax", [0.5, 0.5]),
        "pivot": c.get("pivot", [0.5, 0.5]), "size": c.get("sizeDelta", [100, 100]),
        "pos": c.get("anchoredPosition", [0, 0]),
    }


def place(node, parent):
    """Rectangle (x0, y0, x1, y1) on the canvas, y up, of a node inside its parent's rectangle."""
    r = rt(node)
    pw, ph = parent[2] - parent[0], parent[3] - parent[1]
    w = (r["amax"][0] - r["amin"][0]) * pw + r["size"][0]
    h = (r["amax"][1] - r["amin"][1]) * ph + r["size"][1]
    px = parent[0] + pw * (r["amin"][0] + (r["amax"][0] - r["amin"][0]) * r["pivot"][0]) + r["pos"][0]
    py = parent[1] + ph * (r["amin"][1] + (r["amax"][1] - r["amin"][1]) * r["pivot"][1]) + r["pos"][1]
    x0, y0 = px - r["pivot"][0] * w, py - r["pivot"][1] * h
    return (x0, y0, x0 + w, y0 + h)


ALIGN = ["UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
         "LowerLeft", "LowerCenter", "LowerRight"]


def arrange(node, area, items):
    """Rectangles of a layout group's items (a row or a column), as the game's layout places them."""
    lg = comp(node, "LayoutGroup")
    sp = lg.get("spacing", 0)
    sp = sp if isinstance(sp, (int, float)) else sp[0 if lg.get("direction") == "Horizontal" else 1]
    pad = (lg.get("padding", [0, 0, 0, 0]) + [0, 0, 0, 0])[:4]
    a = ALIGN.index(lg.get("childAlignment", "UpperLeft"))
    ax, ay = (a % 3) * 0.5, (a // 3) * 0.5
    if lg.get("direction") == "Grid":
        cw, ch = lg.get("cellSize", [100, 100])
        sx, sy = (lg["spacing"] + [0, 0])[:2] if isinstance(lg.get("spacing"), list) else (sp, sp)
        cols = max(1, int(lg.get("constraintCount", 0)) or len(items))
        rows = (len(items) + cols - 1) // cols
        used_w, used_h = cols * cw + (cols - 1) * sx, rows * ch + (rows - 1) * sy
        inner_w = area[2] - area[0] - pad[0] - pad[1]
        inner_h = area[3] - area[1] - pad[2] - pad[3]
        x0 = area[0] + pad[0] + (inner_w - used_w) * ax
        top = area[3] - pad[2] - (inner_h - used_h) * ay
        return [(x0 + (i % cols) * (cw + sx), top - (i // cols) * (ch + sy) - ch,
                 x0 + (i % cols) * (cw + sx) + cw, top - (i // cols) * (ch + sy)) for i in range(len(items))]
    horizontal = lg.get("direction") == "Horizontal"
    sizes = [rt(i)["size"] for i in items]
    used_main = sum(s[0 if horizontal else 1] for s in sizes) + sp * max(len(sizes) - 1, 0)
    used_cross = max((s[1 if horizontal else 0] for s in sizes), default=0)
    left, top = area[0], area[3]
    inner_w = area[2] - area[0] - pad[0] - pad[1]
    inner_h = area[3] - area[1] - pad[2] - pad[3]
    if lg.get("fitContent"):
        if horizontal:
            inner_w = used_main
        else:
            inner_h = used_main
    out, cursor = [], 0.0
    for w, h in sizes:
        if horizontal:
            x = pad[0] + (inner_w - used_main) * ax + cursor
            y = pad[2] + (inner_h - h) * ay
            cursor += w + sp
        else:
            x = pad[0] + (inner_w - w) * ax
            y = pad[2] + (inner_h - used_main) * ay + cursor
            cursor += h + sp
        out.append((left + x, top - y - h, left + x + w, top - y))
    return out


GRAPHICS = ("Image", "Text", "RichText")


def fit(template):
    """The scale the game draws a window at so that it fits the canvas (round the canvas's middle):
    1 when its content fits already, else small enough to leave 24 units clear round it. Content:
    every graphic, shown or hidden for now, leaving out what covers the whole window and what a
    clipping mask hides; a part as wide (tall) as the window counts with its height (width) only."""
    whole = (0.0, 0.0) + CANVAS
    b = [float("inf"), float("inf"), float("-inf"), float("-inf")]

    def walk(node, area):
        kids = node.get("children", [])
        if comp(node, "LayoutGroup"):
            shown = [k for k in kids if k.get("active", True)]
            kids, areas = shown, arrange(node, area, shown)
        else:
            areas = [place(k, area) for k in kids]
        for k, r in zip(kids, areas):
            wide = r[0] <= whole[0] + 0.5 and r[2] >= whole[2] - 0.5
            tall = r[1] <= whole[1] + 0.5 and r[3] >= whole[3] - 0.5
            if wide and tall:
                continue
            clips = comp(k, "RectMask2D") is not None
            if clips or any(comp(k, g) for g in GRAPHICS):
                if not wide:
                    b[0], b[2] = min(b[0], r[0]), max(b[2], r[2])
                if not tall:
                    b[1], b[3] = min(b[1], r[1]), max(b[3], r[3])
            if not clips:
                walk(k, r)

    walk(load(template), whole)
    o = (CANVAS[0] / 2, CANVAS[1] / 2)

    def room(m):
        s = float("inf")
        for lo, hi, c, size in ((b[0], b[2], o[0], CANVAS[0]), (b[1], b[3], o[1], CANVAS[1])):
            if lo > hi:
                continue
            if hi > c + 0.5:
                s = min(s, (size - m - c) / (hi - c))
            if lo < c - 0.5:
                s = min(s, (c - m) / (c - lo))
        return s

    return 1.0 if room(0) >= 1 else max(0.1, min(1.0, room(24)))


def rect_of(template, path, copies=None):
    """The drawn rectangle: as laid out (`laid_out`), then scaled by the window's fit."""
    r, s = laid_out(template, path, copies), fit(template)
    o = (CANVAS[0] / 2, CANVAS[1] / 2)
    return (o[0] + (r[0] - o[0]) * s, o[1] + (r[1] - o[1]) * s, o[0] + (r[2] - o[0]) * s, o[1] + (r[3] - o[1]) * s)


def laid_out(template, path, copies=None):
    """Canvas rectangle of the object at `path` in a window template. `copies` = (layout path, template
    child, count, index): that layout shows `count` copies of an inactive template child made at run
    time, and the path's last step means copy number `index`."""
    node, area = load(template), (0.0, 0.0) + CANVAS
    parts = path.split("/")
    here = ""
    for step in parts:
        kids = node.get("children", [])
        if copies and here == copies[0]:
            child = next(k for k in kids if k["name"] == copies[1])
            area = arrange(node, area, [child] * copies[2])[copies[3]]
            node = child
        elif comp(node, "LayoutGroup"):
            shown = [k for k in kids if k.get("active", True)]
            child = next(k for k in shown if k["name"] == step)
            area = arrange(node, area, shown)[shown.index(child)]
            node = child
        else:
            node = next(k for k in kids if k["name"] == step)
            area = place(node, area)
        here = f"{here}/{step}" if here else step
    return area


def px(r):
    cx, cy = (r[0] + r[2]) / 2, (r[1] + r[3]) / 2
    return f"{round(off[0] + cx * scale)} {round(H - (off[1] + cy * scale))}"


def find(node, pred, path=""):
    for k in node.get("children", []):
        p = f"{path}/{k['name']}" if path else k["name"]
        if pred(k):
            yield p, k
        yield from find(k, pred, p)


admin = load("Win_AdminWindow")
gold = sorted(((comp(k, "AdminButton")["value"], p) for p, k in find(admin, lambda k: (comp(k, "AdminButton") or {}).get("action") == "AddGold")))
gold = [g for g in gold if g[0] >= 100000] or gold
if not gold:
    sys.exit("the administrator window has no AddGold button")
# Over the city, right of where the middle 9:16 column of the window ends, clear of every button.
city_x = CANVAS[0] / 2 + max(760 - REF[0] / 2, (H * 9 / 16 / 2 + 60) / scale)
print(f"P_CITY='{round(city_x * scale)} {round(H - 700 * scale)}'")
print(f"P_CITIES='{px(rect_of('Win_MainWindow', 'ingame/bt_cities'))}'")
print(f"P_ADMIN='{px(rect_of('Win_MainWindow', 'ingame/top_container/btnAdmin'))}'")
print(f"P_ADD_GOLD='{px(rect_of('Win_AdminWindow', gold[0][1]))}'")
print(f"GOLD_ADDED={int(gold[0][0])}")
print(f"P_ADMIN_CLOSE='{px(rect_of('Win_AdminWindow', 'btnClose'))}'")
print(f"P_TRAIN='{px(rect_of('Win_MainWindow', 'ingame/UpgradePanel/btnUpgrade', ('ingame/UpgradePanel', 'btnUpgrade', 3, 2)))}'")
print(f"P_SIGNIN='{px(rect_of('Win_MainWindow', 'ingame/bt_signin'))}'")
print(f"P_SIGNIN_WATCH='{px(rect_of('Win_SignInWindow', 'imgBg/btnSignin'))}'")
print(f"P_BANK='{px(rect_of('Win_MainWindow', 'ingame/bt_bank'))}'")
print(f"P_BANK_COLLECT='{px(rect_of('Win_BankWindow', 'bankReward/btnCollect'))}'")


def box(r):
    """Window pixels (x0 y0 x1 y1, top-left origin) of a canvas rectangle."""
    return " ".join(str(round(v)) for v in (off[0] + r[0] * scale, H - (off[1] + r[3] * scale),
                                            off[0] + r[2] * scale, H - (off[1] + r[1] * scale)))


print(f"B_CITIES='{box(rect_of('Win_MainWindow', 'ingame/bt_cities'))}'")
print(f"B_TICK1='{box(rect_of('Win_SignInWindow', 'imgBg/Grid/day1/imgDone'))}'")
print(f"B_TICK2='{box(rect_of('Win_SignInWindow', 'imgBg/Grid/day2/imgDone'))}'")
PY
)" || fail "cannot work out the click positions from the templates"

# A copy of the screen (also kept in $ZR_XVFB_KEEP when that is set, for screenshots), and the
# mean colour difference of a window rectangle between two saved screens.
snap() {
  cp "$ZR_XVFB_FB/Xvfb_screen0" "$1"
  if [ -n "${ZR_XVFB_KEEP:-}" ]; then cp "$1" "$ZR_XVFB_KEEP/"; fi
}
differ() {  # differ <screen a> <screen b> <x0 y0 x1 y1>
  python3 - "$1" "$2" "$WIN_X" "$WIN_Y" $3 << 'PY'
import struct, sys


def load(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    if h[11] != 32:
        sys.exit(f"unexpected {h[11]} bits per pixel in the screen file")
    return data, h[0] + h[19] * 12, h[12]


(a, start, stride), (b, _, _) = load(sys.argv[1]), load(sys.argv[2])
wx, wy, x0, y0, x1, y1 = (int(v) for v in sys.argv[3:9])
total = count = 0
for y in range(wy + y0, wy + y1):
    for x in range(wx + x0, wx + x1):
        i = start + y * stride + x * 4
        total += sum(abs(a[i + k] - b[i + k]) for k in range(3))
        count += 1
print(f"{total / max(count, 1) / 3:.1f}")
PY
}

tap() {  # tap <x y> [pause]
  kill -0 "$game" 2> /dev/null || { show_log; fail "the game ended unexpectedly"; }
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $1 click 1
  sleep "${2:-0.3}"
}

eval "$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^\([XY]\)=/WIN_\1=/p')"
# A 10-ms press on the city: it ends the welcome card and speeds the city up.
# shellcheck disable=SC2086
xdotool mousemove --window "$win" $P_CITY mousedown 1 sleep 0.01 mouseup 1
sleep 0.4
# Two more taps speed it up again.
for _ in 1 2; do tap "$P_CITY" 0.3; done
# The city list opens (with its 0.3 s animation) and Escape closes it, as its close button would.
tap "$P_CITIES" 1.0
xdotool key --window "$win" Escape
sleep 0.8
# Again, closed from the keyboard this time: Tab focuses its close button (the first button in
# reading order, top right) and Enter presses it.
closes=$(grep -c "closeWindow" "$dir/out.txt" || true)
tap "$P_CITIES" 1.0
xdotool key --window "$win" Tab
sleep 0.3
xdotool key --window "$win" Return
sleep 0.8
[ "$(grep -c "closeWindow" "$dir/out.txt" || true)" -gt "$closes" ] ||
  { show_log; fail "Tab and Enter did not close the city list through its close button"; }

# Bad sizes: one pixel, a band, and a storm of 1 000 resizes; then back, drawing as before.
snap "$dir/sized-before.xwd"
xdotool windowsize "$win" 1 1
sleep 0.4
xdotool windowsize "$win" 8000 200
sleep 0.4
storm=()
for i in $(seq 1 1000); do storm+=(windowsize "$win" $((300 + (i * 37) % 1500)) $((200 + (i * 53) % 900))); done
xdotool "${storm[@]}"
xdotool windowsize "$win" 1280 720
sleep 1.0
kill -0 "$game" 2> /dev/null || { show_log; fail "the game ended during the resizes"; }
eval "$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^\([XY]\)=/WIN_\1=/p')"
snap "$dir/sized-after.xwd"
moved=$(differ "$dir/sized-before.xwd" "$dir/sized-after.xwd" "$B_CITIES") || fail "cannot read the screen back"
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 5 else 1)" "$moved" ||
  fail "after the resizes the Cities button does not draw where it did (change: $moved)"
# Three quick taps on the hidden corner button open the administrator window.
for _ in 1 2 3; do tap "$P_ADMIN" 0.25; done
sleep 0.8
tap "$P_ADD_GOLD" 0.4
tap "$P_ADMIN_CLOSE" 1.5
# The TRAIN card buys the first city's next train car, which ends the tutorial.
popups=$(grep -c "RewardCollect open" "$dir/out.txt" || true)
tap "$P_TRAIN" 1.5
# The simulated SDK may answer the purchase with a PayPal-card reward offer over the city; the
# player closes it with Escape once its close button shows (Escape does nothing on the main screen).
if [ "$(grep -c "RewardCollect open" "$dir/out.txt" || true)" -gt "$popups" ]; then
  for _ in $(seq 1 8); do
    xdotool key --window "$win" Escape
    sleep 0.5
  done
fi
# Then the first-tap hint has its turn, and a tap on the city right of the middle dismisses it (a
# second one in case a slow frame took the first with the purchase, before the hint showed).
for _ in 1 2; do tap "$P_CITY" 0.8; done

kill -TERM "$game"
rc=0
timeout 20 tail --pid="$game" -f /dev/null || fail "the game did not end within 20 s of SIGTERM"
wait "$game" || rc=$?
game=""
[ "$rc" -eq 0 ] || { show_log; fail "the game exited with $rc"; }
grep -q "Zanbury Rails stopped after" "$dir/out.txt" || { show_log; fail "the game did not stop cleanly"; }
[ -s "$dir/state.json" ] || { show_log; fail "no state snapshot written"; }

python3 - "$dir/state.json" "$dir/data/prefs.db" "$dir/data/zanbury-rails.log" "$GOLD_ADDED" << 'PY' || { show_log; fail "the snapshot does not show the play"; }
import json, sqlite3, sys

state = json.load(open(sys.argv[1]))
added = float(sys.argv[4])
problems = []
city = next((c for c in state["cities"] if c["id"] == 1), None)
if state["state"] != "Main":
    problems.append(f"state {state['state']}, not Main")
# A purchase may be followed by a reward offer of the SDK (the cash popup): that one may be open.
if [w for w in state["windows"] if w != "RandomCashWindow"] != ["MainWindow"]:
    problems.append(f"open windows {state['windows']}: the city list or the administrator window stayed open")
if city is None:
    problems.append("no city 1 in the snapshot")
else:
    if city["upgrades"] != {"Price": 1, "Speed": 1, "Train": 2}:
        problems.append(f"city 1 upgrades {city['upgrades']}, expected only Train bought (level 2)")
g = state["gold"]
gold = g["number"] * 1000.0 ** g["units"]
# The first train car of the first city costs 5 000; the few seconds of play earn far less than that.
cost = 5000
if not (added - cost - 1 <= gold < added):
    problems.append(f"gold {g['text']} ({gold:.0f}): expected {added:.0f} added and {cost} spent, plus a little income")
db = sqlite3.connect(sys.argv[2])
row = db.execute("SELECT ival FROM prefs WHERE key = 'Tutorial'").fetchone()
if not row or row[0] != 1:
    problems.append("the tap on the city right of the middle after the tutorial did not reach it (a tap while the first-tap hint shows sets 'Tutorial')")
row = db.execute("SELECT ival FROM prefs WHERE key = 'guide_0'").fetchone()
if not row or row[0] != 2:
    problems.append("the 10-ms press did not end the welcome card ('guide_0' is not 2)")
size = [db.execute("SELECT ival FROM prefs WHERE key = ?", (k,)).fetchone() for k in ("window_width", "window_height")]
if [r and r[0] for r in size] != [1280, 720]:
    problems.append(f"the window's size {size} was not kept for the next run")
log = open(sys.argv[3], encoding="utf-8", errors="replace").read()
if "closeWindow" not in log:
    problems.append("Escape did not close the city list through its close button (it fires 'closeWindow')")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"train level 2 in city 1, gold {g['text']} after adding {added:.0f} and paying {cost}")
PY

# ---- Second game: the daily sign-in and the bank ----
# Ten quiet minutes played headless leave a few dollars in the first city's bank.
dir2="$dir/rewards"
SDL_VIDEODRIVER=offscreen "$BIN" --headless --run-seconds 600 --seed 7 --data-dir "$dir2/data" > "$dir2.pre.txt" 2>&1 ||
  fail "the headless start of the second game failed"
"$BIN" --log-level info --seed 7 --data-dir "$dir2/data" --config "$dir/rewards.toml" --state-json "$dir2/state.json" \
  --window-size 1280x720 > "$dir/out.txt" 2>&1 &
game=$!
win=$(timeout 30 xdotool search --sync --name "Zanbury Rails" | head -n 1) || { show_log; fail "no window for the second game"; }
for _ in $(seq 1 600); do
  grep -q "getCheckInList 回调" "$dir/out.txt" && break
  kill -0 "$game" 2> /dev/null || { show_log; fail "the second game ended during start-up"; }
  sleep 0.1
done
grep -q "getCheckInList 回调" "$dir/out.txt" || { show_log; fail "the SDK never answered the check-in calendar"; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^\([XY]\)=/WIN_\1=/p')"

tap "$P_SIGNIN" 1.5
grep -q "openSignInWin" "$dir/out.txt" || { show_log; fail "the Sign-in button did not open the calendar"; }
snap "$dir/before.xwd"
# The simulated SDK refuses some advertisements: the player tries again, as a player would.
for _ in $(seq 1 12); do
  grep -q "checkIn 回调成功" "$dir/out.txt" && break
  tap "$P_SIGNIN_WATCH" 2.5
done
grep -q "checkIn 回调成功" "$dir/out.txt" || { show_log; fail "no check-in after twelve tries of the advertisement"; }
sleep 1
tap "$P_SIGNIN" 1.5
snap "$dir/after.xwd"
tick1=$(differ "$dir/before.xwd" "$dir/after.xwd" "$B_TICK1") || fail "cannot read the screen back"
tick2=$(differ "$dir/before.xwd" "$dir/after.xwd" "$B_TICK2") || fail "cannot read the screen back"
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 25 and float(sys.argv[2]) < 5 else 1)" "$tick1" "$tick2" ||
  fail "day 1 of the calendar shows no tick after the check-in (change on day 1: $tick1, on day 2: $tick2)"
sleep 0.5
# The calendar is taller than a 720-px window shows: Escape closes it, as its close button would.
xdotool key --window "$win" Escape
sleep 1.0
tap "$P_BANK" 1.2
grep -q "openBankWin" "$dir/out.txt" || { show_log; fail "the bank jar did not open the bank"; }
snap "$dir/bank.xwd"
tap "$P_BANK_COLLECT" 2.0

kill -TERM "$game"
rc=0
timeout 20 tail --pid="$game" -f /dev/null || fail "the second game did not end within 20 s of SIGTERM"
wait "$game" || rc=$?
game=""
[ "$rc" -eq 0 ] || { show_log; fail "the second game exited with $rc"; }
python3 - "$dir2/state.json" "$dir2.pre.txt" << 'PY' || { show_log; fail "the second snapshot does not show the check-in and the bank"; }
import json, sys

state = json.load(open(sys.argv[1]))
problems = []
rewards = state.get("rewards", {})
if rewards.get("checkInDays") != 1 or rewards.get("todayHasCheckIn") is not True:
    problems.append(f"check-in record {rewards}, expected day 1 checked in today")
if rewards.get("bankShowTimes") != 1:
    problems.append(f"bank collected {rewards.get('bankShowTimes')} times, expected once")
if not state["sdk"].get("cash"):
    problems.append(f"cash {state['sdk'].get('cash')} after a check-in and a bank collection")
if [w for w in state["windows"] if w != "RandomCashWindow"] != ["MainWindow"]:
    problems.append(f"open windows {state['windows']}: the calendar or the bank stayed open")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"checked in on day 1 and collected the bank: cash {state['sdk']['cash']}")
PY
echo "day 1 tick: mean change $tick1 on day 1, $tick2 on day 2"

echo "xvfb play ok ($(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f}')" "$started" "$(date +%s.%N)") s)"
