#!/usr/bin/env bash
# A headless autoplay run with the desktop settings file takes the survey once and is paid for it;
# neither survey setting reaches the output or the log. Without a settings file the wall stays off.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
config="$here/config/desktop.toml"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --autoplay --run-seconds 20 --config "$config" --data-dir "$dir/data" \
  --state-json "$dir/state.json" > "$dir/out.txt" 2>&1 || { echo "the run failed:"; cat "$dir/out.txt"; exit 1; }
python3 - "$dir/state.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["survey"]["ready"] is True, s["survey"]
assert s["survey"]["rewards"] == 1, s["survey"]
PY
for key in api_token placement; do
  value="$(sed -n "s/^$key = \"\(.*\)\"/\1/p" "$config")"
  [ ${#value} -eq 32 ] || { echo "no $key in $config"; exit 1; }
  if grep -q "$value" "$dir/out.txt" "$dir/data/zanbury-rails.log"; then echo "survey.$key was logged"; exit 1; fi
done

"$bin" --headless --autoplay --run-seconds 10 --data-dir "$dir/off" --state-json "$dir/off.json" > "$dir/off.txt" 2>&1
python3 - "$dir/off.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["survey"] == {"ready": False, "open": False, "rewards": 0}, s["survey"]
PY
grep -q "survey wall is off: the setting survey.api_token is missing or not valid" "$dir/off/zanbury-rails.log" || {
  echo "the wall's being off was not logged"; exit 1; }
echo "survey run ok"
