#!/usr/bin/env bash
# Fifteen minutes of game time with the game's own loopback advertisement server: the trigger flow
# shows the web advertisement (at most three times), the automatic player closes it, and the log
# has the target request and its answer. A settings file pointing at a closed port gives logged
# network errors and no advertisement.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --autoplay --run-seconds 900 --seed 3 --data-dir "$dir/a" --state-json "$dir/a.json" > "$dir/a.txt" 2>&1 || {
  echo "the run failed:"; tail -20 "$dir/a.txt"; exit 1; }
python3 - "$dir/a.json" <<'PY'
import json, sys
w = json.load(open(sys.argv[1]))["sdk"]["webAd"]
assert 1 <= w["adShowCnt"] <= 3, w
assert w["webStatus"] == 0, w
PY
log="$dir/a/zanbury-rails.log"
grep -q '\[req\] request=request0, url =http://127.0.0.1:[0-9]*/webad/target, body=' "$log" || { echo "no target request logged"; exit 1; }
grep -q '\[resp\] request=request0, respCode=200, respData={"err_code":0' "$log" || { echo "no target answer logged"; exit 1; }
grep -q '"logEventName":"WebviewClose"' "$log" || { echo "the advertisement was never closed"; exit 1; }

cat > "$dir/off.toml" <<'TOML'
[webad]
url = "http://127.0.0.1:9/none"
TOML
"$bin" --headless --autoplay --run-seconds 60 --seed 3 --config "$dir/off.toml" --data-dir "$dir/b" --state-json "$dir/b.json" > "$dir/b.txt" 2>&1
python3 -c "import json,sys; w=json.load(open(sys.argv[1]))['sdk']['webAd']; assert w['adShowCnt']==0, w" "$dir/b.json"
grep -q 'WebviewError: network error' "$dir/b/zanbury-rails.log" || { echo "no network error logged"; exit 1; }
echo ok
