#!/usr/bin/env bash
# A headless run as fast as it goes keeps a calendar that goes with its play: a cash-out made just
# before the run and due five seconds later settles in a thirty-second run that takes well under a
# second, though nothing but the exit snapshot looks at it. What the snapshot settles is saved too:
# the run exits 0, the failed exchange's cost is paid back in the database and the line is settled.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --run-seconds 2 --data-dir "$dir/data" > "$dir/first.txt" 2>&1 || {
  echo "the first run failed:"; tail -n 20 "$dir/first.txt"; exit 1; }
printf '[sdk]\nexchange_settle_seconds = 5\n' > "$dir/settle.toml"
now="$(date +%s%3N)"
sqlite3 "$dir/data/prefs.db" "INSERT OR REPLACE INTO prefs VALUES('Simu_exchangeHistory', 3, NULL, NULL,
  '[{\"taskId\":\"vuxa-simu-newUser-1\",\"exchangeAmount\":0,\"cashAmount\":500,\"paidInCash\":true,\"cost\":7,\"time\":$now,\"fate\":2,\"settled\":false}]');"
rc=0
"$bin" --headless --run-seconds 30 --config "$dir/settle.toml" --data-dir "$dir/data" \
  --state-json "$dir/state.json" > "$dir/out.txt" 2>&1 || rc=$?
[ "$rc" = 0 ] || { echo "the run exited with $rc:"; tail -n 20 "$dir/out.txt"; exit 1; }
python3 - "$dir/state.json" <<'PY'
import json, sys
st = json.load(open(sys.argv[1]))["sdk"]["exchangeStatuses"]
assert st == {"failed": 1, "redeeming": 0, "success": 0}, f"the exchange did not settle in the run's time: {st}"
PY
paid="$(sqlite3 "$dir/data/prefs.db" "SELECT ival FROM prefs WHERE key='Simu_increaseProperty'")"
[ "$paid" = 7 ] || { echo "the failed exchange's cost was not saved as paid back: '$paid'"; exit 1; }
history="$(sqlite3 "$dir/data/prefs.db" "SELECT sval FROM prefs WHERE key='Simu_exchangeHistory'")"
case "$history" in *'"settled":true'*) ;; *) echo "the settled line was not saved: $history"; exit 1;; esac
echo "play clock ok"
