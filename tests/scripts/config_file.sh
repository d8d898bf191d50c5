#!/usr/bin/env bash
# A settings file picks the seed, the data directory (beside the file) and the administrator window;
# a flag on the command line wins over it; a broken file is reported and the game still runs.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cat > "$dir/play.toml" <<'TOML'
[game]
seed = 77
data_dir = "saves"
gm = true
TOML
"$bin" --headless --run-seconds 1 --config "$dir/play.toml" --state-json "$dir/a.json" > "$dir/a.txt" 2>&1 || {
  echo "the run with a settings file failed:"; cat "$dir/a.txt"; exit 1; }
grep -q "seed 77, data $dir/saves)" "$dir/a.txt" || { echo "settings not applied:"; cat "$dir/a.txt"; exit 1; }
[ -s "$dir/saves/prefs.db" ] || { echo "no store in the configured data directory"; exit 1; }

"$bin" --headless --run-seconds 1 --config "$dir/play.toml" --seed 5 --data-dir "$dir/other" > "$dir/b.txt" 2>&1
grep -q "seed 5, data $dir/other)" "$dir/b.txt" || { echo "the command line did not win:"; cat "$dir/b.txt"; exit 1; }

printf '[game]\nseed = = 1\n' > "$dir/broken.toml"
"$bin" --headless --run-seconds 1 --config "$dir/broken.toml" --data-dir "$dir/c" --state-json "$dir/c.json" > "$dir/c.txt" 2>&1 || {
  echo "a broken settings file stopped the game:"; cat "$dir/c.txt"; exit 1; }
grep -q "config: $dir/broken.toml line 2: .*; using the defaults" "$dir/c.txt" || {
  echo "the broken file was not reported:"; cat "$dir/c.txt"; exit 1; }
grep -q "seed 20261223," "$dir/c.txt" || { echo "defaults not kept:"; cat "$dir/c.txt"; exit 1; }
echo "settings file ok"
