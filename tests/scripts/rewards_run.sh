#!/usr/bin/env bash
# Half an hour of headless autoplay with the desktop settings plays every reward screen the way a
# player would, through the simulated SDK: it checks in (watching the ad), collects the bank, takes
# x2 offers from the offer button, collects cash balloons through the cash offer window and
# PayPal-card offers through their popup, and completes one survey. No window is asked for that the
# game does not have.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --autoplay --run-seconds 1800 --seed 3 --config "$here/config/desktop.toml" \
  --data-dir "$dir/data" --state-json "$dir/state.json" > "$dir/out.txt" 2>&1 || {
  echo "the run failed:"; tail -n 30 "$dir/out.txt"; exit 1; }
python3 - "$dir/state.json" "$dir/data/zanbury-rails.log" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
log = open(sys.argv[2], encoding="utf-8", errors="replace").read()
r = s["rewards"]
problems = []
if r["checkInDays"] != 1 or r["todayHasCheckIn"] is not True:
    problems.append(f"check-in {r}")
if not s["sdk"]["cash"]:
    problems.append(f"no cash earned: {s['sdk']}")
if r["bankShowTimes"] < 1:
    problems.append("the bank was never collected")
if r["x2OfferShown"] < 1 or '"event":"randomTool"' not in log:
    problems.append("no x2 offer was shown and taken")
if "cashBallonClick" not in log or "cashCollectClick" not in log:
    problems.append("no cash balloon was collected through the cash offer window")
if "ppCollectClick" not in log:
    problems.append("no PayPal-card offer was collected")
if s["survey"]["rewards"] != 1 or r["pollra"]["isPollra"]:
    problems.append(f"survey {s['survey']} {r['pollra']}")
if "open window fail" in log:
    problems.append("a window was asked for that the game does not have: " +
                    next(l for l in log.splitlines() if "open window fail" in l))
if problems:
    sys.exit("\n".join(problems))
print(f"rewards run ok: {r}, cash {s['sdk']['cash']}")
PY
