#!/usr/bin/env bash
# A healthy hour of headless autoplay, started the way scripts/run.sh starts it, prints only its
# start line, its progress lines and its final line; the log file keeps every line (the automatic
# player's city purchases among them) and holds no error. --log-level info shows the rest again.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "quiet-console: FAIL: $*" >&2; exit 1; }

"$bin" --headless --autoplay --run-seconds 3600 --config "$here/config/desktop.toml" --data-dir "$dir/data" \
  > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; fail "the run failed"; }
other="$(grep -Ev '^Zanbury Rails started \(headless, seed [0-9]+, data .*\)$|^\[ *[0-9.]+s\] level [0-9]+ |^Zanbury Rails stopped after ' \
  "$dir/out.txt" || true)"
[ -z "$other" ] || fail "the console shows more than the start, progress and final lines:
$(echo "$other" | head -20)"
[ "$(grep -c '^\[ *[0-9.]*s\] level' "$dir/out.txt")" -ge 20 ] || fail "too few progress lines"
log="$dir/data/zanbury-rails.log"
grep -q "TestProxy: city [0-9]* bought after [0-9.]* s" "$log" || fail "the log file lacks the city purchases"
grep -q "\[info\] callId=" "$log" || fail "the log file lacks the SDK's call lines"
if grep -q "\[error\]" "$log"; then grep "\[error\]" "$log" | head -20; fail "a healthy hour logged errors"; fi

"$bin" --headless --run-seconds 1 --log-level info --data-dir "$dir/info" > "$dir/info.txt" 2>&1
grep -q "\[info\]" "$dir/info.txt" || fail "--log-level info shows no info lines"
printf '[game]\nlog_level = "info"\n' > "$dir/info.toml"
"$bin" --headless --run-seconds 1 --config "$dir/info.toml" --data-dir "$dir/info2" > "$dir/info2.txt" 2>&1
grep -q "\[info\]" "$dir/info2.txt" || fail "log_level = \"info\" in the settings file shows no info lines"
echo "quiet console ok"
