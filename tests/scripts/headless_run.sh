#!/usr/bin/env bash
# A short headless run ends in the main state, writes its snapshot and leaves a sound database.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --run-seconds 2 --data-dir "$dir/data" --state-json "$dir/state.json" > "$dir/out.txt" 2>&1 || {
  echo "the run failed:"; cat "$dir/out.txt"; exit 1; }
python3 - "$dir/state.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["state"] == "Main", s
assert s["preState"] == "Loading", s
PY
check="$(sqlite3 "$dir/data/prefs.db" 'PRAGMA integrity_check;')"
[ "$check" = "ok" ] || { echo "integrity check: $check"; exit 1; }
[ -s "$dir/data/zanbury-rails.log" ] || { echo "no log file written"; exit 1; }
echo "headless run ok"
