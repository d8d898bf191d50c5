#!/usr/bin/env bash
# Kill safety of the preference store: a game killed with SIGKILL in the middle of a run leaves a
# file that passes SQLite's integrity check and holds everything written more than a second before
# the kill.
#
# Usage: kill_safety.sh <path to zanbury-rails> [kills]
#
# With one kill (the default, the ctest entry) the game runs KILL_SAFETY_RUN_MS before the kill.
# With more (a maintainer's run: `kill_safety.sh build/zanbury-rails 100`) every round starts the
# game again on the same, accumulating data directory and kills it after a random 0.3-3 s; each
# round must find an intact store, no file set aside, no progress reset (the writer's
# debug_total goes on from the saved one) and at most about a second lost. The figures are
# printed at the end.
#
# The game runs with --debug-pref-writer, which every frame writes SetInt("debug_counter", n), n
# going up by one per 0.1 s of real time, and SetString("debug_stamp_<n>", "<unix ms>"). The rows'
# own time stamps tell which steps had been written by any moment, so the check does not depend on
# how fast the game starts or how many frames it manages.
#
# Environment: KILL_SAFETY_MARGIN_MS (default 300) is extra slack for a loaded machine on top of
# the store's one second; KILL_SAFETY_RUN_MS (default 3000) is how long the writer runs before the
# kill.
set -u

readonly STEP_MS=100          # one debug_counter step
readonly WINDOW_MS=1200       # the store's 1 s write-behind plus one step plus a frame
readonly MARGIN_MS=${KILL_SAFETY_MARGIN_MS:-300}
readonly RUN_MS=${KILL_SAFETY_RUN_MS:-3000}
readonly START_TIMEOUT_S=30

fail() {
  echo "kill-safety: FAIL: $*" >&2
  exit 1
}

[ $# -ge 1 ] || fail "usage: $0 <path to zanbury-rails> [kills]"
BIN=$1
KILLS=${2:-1}
[[ "$KILLS" =~ ^[1-9][0-9]*$ ]] || fail "the number of kills must be a whole number of at least 1 ('$KILLS')"
[ -x "$BIN" ] || fail "$BIN is not an executable"
command -v sqlite3 >/dev/null || fail "the sqlite3 command-line tool is not installed"

DATA=$(mktemp -d "${TMPDIR:-/tmp}/kill-safety-XXXXXX") || fail "cannot create a temporary directory"
GAME_PID=
KEEP_DATA=1
cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill -9 "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
  fi
  if [ "$KEEP_DATA" = 1 ]; then
    echo "kill-safety: the data directory is kept for inspection: $DATA" >&2
  else
    rm -rf "$DATA"
  fi
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# The store's file; the game keeps it at the top of its data directory.
db_path() {
  if [ -f "$DATA/prefs.db" ]; then
    echo "$DATA/prefs.db"
  else
    find "$DATA" -maxdepth 3 -type f -name prefs.db 2>/dev/null | head -n 1
  fi
}

# Runs one query and prints its rows, columns separated by a space.
query() {
  sqlite3 -batch -noheader -separator ' ' -cmd '.timeout 2000' "$@"
}

# One round: start the game on $DATA, let it write for $1 ms, kill it and check what the file
# kept. Sets ROUND_LOST_MS (kill time minus the newest step on disk) and ROUND_TOTAL.
one_round() {
  local run_ms=$1 round_start code first deadline
  round_start=$(now_ms)
  "$BIN" --headless --realtime --run-seconds 30 --data-dir "$DATA" --debug-pref-writer \
    >"$DATA/game.out" 2>&1 &
  GAME_PID=$!

  # Start-up time varies with the machine's load: wait until this run's first rows are on disk
  # (reading beside a running writer is safe in WAL mode), then let it run.
  deadline=$(( $(date +%s) + START_TIMEOUT_S ))
  while :; do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait "$GAME_PID"
      code=$?
      GAME_PID=
      echo "--- game output (last 20 lines) ---" >&2
      tail -n 20 "$DATA/game.out" >&2
      fail "the game exited (code $code) before writing debug_counter; does it support --debug-pref-writer?"
    fi
    DB=$(db_path)
    if [ -n "$DB" ] && [ -s "$DB" ]; then
      first=$(query -readonly "$DB" "SELECT max(CAST(sval AS INTEGER)) FROM prefs
        WHERE key GLOB 'debug_stamp_[0-9]*' AND kind = 3" 2>/dev/null)
      [[ "$first" =~ ^[0-9]+$ ]] && [ "$first" -ge "$round_start" ] && break
    fi
    [ "$(date +%s)" -lt "$deadline" ] || fail "no debug_counter reached the store within ${START_TIMEOUT_S} s of the start"
    sleep 0.1
  done

  sleep "$(( run_ms / 1000 )).$(printf '%03d' $(( run_ms % 1000 )))"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself before the kill; the run was meant to last 30 s"
  KILL_MS=$(now_ms)
  { kill -9 "$GAME_PID"; wait "$GAME_PID"; } 2>/dev/null
  GAME_PID=

  # The next start of the game opens the file just like this: SQLite replays the write-ahead log.
  local integrity counter stamps top_k origin_hi newest_ms needed began total
  integrity=$(query "$DB" "PRAGMA integrity_check" 2>&1 | head -n 5)
  [ "$integrity" = "ok" ] || fail "PRAGMA integrity_check of $DB after the kill says: $integrity"
  if compgen -G "$DATA/prefs.db.damaged-*" >/dev/null; then
    fail "a file was set aside as damaged: $(ls "$DATA" | tr '\n' ' ')"
  fi

  counter=$(query "$DB" "SELECT ival FROM prefs WHERE key = 'debug_counter' AND kind = 1" 2>&1)
  [[ "$counter" =~ ^[0-9]+$ ]] || fail "debug_counter is missing or not an integer after the kill: '$counter'"

  # Step k cannot be written before it is due at origin + k*STEP_MS (a frame that comes late writes
  # the steps it missed at once), so t_k - k*STEP_MS >= origin for every stamp, and the smallest of
  # them bounds the origin from above: the lenient side for the check below. Stamps of earlier
  # rounds on the same directory are older than this round's start and left out.
  read -r stamps top_k origin_hi newest_ms < <(query "$DB" "
    SELECT count(*), max(k), min(t - k * $STEP_MS), max(t) FROM (
      SELECT CAST(substr(key, 13) AS INTEGER) AS k, CAST(sval AS INTEGER) AS t FROM prefs
      WHERE key GLOB 'debug_stamp_[0-9]*' AND kind = 3) WHERE t >= $round_start")
  [ "${stamps:-0}" -gt 0 ] 2>/dev/null || fail "no debug_stamp_<n> rows in the store after the kill"
  for v in "$top_k" "$origin_hi" "$newest_ms"; do
    [[ "$v" =~ ^-?[0-9]+$ ]] || fail "the debug_stamp rows hold values that are not unix milliseconds ('$v')"
  done

  [ "$newest_ms" -le $(( KILL_MS + 1000 )) ] ||
    fail "debug_stamp_$top_k says $newest_ms, after the kill at $KILL_MS: the game and date disagree about the clock"
  [ "$counter" -ge "$top_k" ] ||
    fail "debug_counter=$counter is older than debug_stamp_$top_k: one frame's writes were split across transactions"

  # Every step that began more than WINDOW_MS (+ margin) before the kill must have reached the file.
  # (A frame longer than a step skips that step's stamp, so the check is on the newest step, not on
  # each stamp.)
  needed=$(( (KILL_MS - WINDOW_MS - MARGIN_MS - origin_hi) / STEP_MS ))
  if [ "$needed" -ge 1 ]; then
    began=$(( KILL_MS - origin_hi - needed * STEP_MS ))
    [ "$top_k" -ge "$needed" ] ||
      fail "the newest stamp after the kill is debug_stamp_$top_k, but debug_stamp_$needed, whose step began at least $began ms before the kill, is missing: more than the last second was lost"
    [ "$counter" -ge "$needed" ] ||
      fail "debug_counter=$counter after the kill, but step $needed began at least $began ms before the kill: more than the last second was lost"
  elif [ "$KILLS" -eq 1 ]; then
    fail "the writer ran too briefly before the kill to check anything (needed=$needed)"
  fi

  total=$(query "$DB" "SELECT ival FROM prefs WHERE key = 'debug_total' AND kind = 1" 2>&1)
  [[ "$total" =~ ^[0-9]+$ ]] || fail "debug_total is missing or not an integer after the kill: '$total'"
  [ "$total" -ge "$(( PREV_TOTAL + counter ))" ] ||
    fail "debug_total=$total after the kill, but the earlier rounds had saved $PREV_TOTAL and this one $counter more: progress was reset"
  ROUND_TOTAL=$total
  ROUND_LOST_MS=$(( KILL_MS - newest_ms ))
  ROUND_COUNTER=$counter
  ROUND_NEEDED=$needed
  ROUND_STAMPS=$stamps
}

PREV_TOTAL=0
if [ "$KILLS" -eq 1 ]; then
  one_round "$RUN_MS"
  KEEP_DATA=0
  echo "kill-safety: ok: integrity ok; debug_counter=$ROUND_COUNTER (needed >= $ROUND_NEEDED), $ROUND_STAMPS stamps, the newest written $ROUND_LOST_MS ms before the kill"
  exit 0
fi

max_lost=0
sum_lost=0
for (( round = 1; round <= KILLS; ++round )); do
  run_ms=$(( 300 + RANDOM % 2700 ))
  one_round "$run_ms"
  (( ROUND_LOST_MS > max_lost )) && max_lost=$ROUND_LOST_MS
  sum_lost=$(( sum_lost + ROUND_LOST_MS ))
  PREV_TOTAL=$ROUND_TOTAL
  echo "kill-safety: round $round/$KILLS: killed after $run_ms ms, intact, debug_total=$ROUND_TOTAL, newest step $ROUND_LOST_MS ms before the kill"
done
KEEP_DATA=0
echo "kill-safety: ok: $KILLS kills on one data directory, $KILLS intact stores, no file set aside, no progress reset (debug_total=$PREV_TOTAL); lost per kill: mean $(( sum_lost / KILLS )) ms, at most $max_lost ms"
exit 0
