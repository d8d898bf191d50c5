#!/usr/bin/env bash
# A headless autoplay run with the desktop settings redeems the cheapest gift card through the
# cash-out windows the way a player would: the cash entrance, the card, Redeem, an address and a
# code typed in the confirmation, the terms ticked, confirmed, and the card's history read. The
# simulated exchange settles a minute of play later (the run's calendar goes with its time, however
# fast it runs) and never fails here, so the history line that showed "Redeeming" is seen again,
# from the card's face in the mall, showing "Success". The address never reaches the log in the clear, and no window is
# asked for that the game does not have.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
{ cat "$here/config/desktop.toml"; printf '\n[sdk]\nexchange_fail_percent = 0\n'; } > "$dir/redeem.toml"
"$bin" --headless --autoplay --run-seconds 1200 --seed 3 --config "$dir/redeem.toml" \
  --data-dir "$dir/data" --state-json "$dir/state.json" > "$dir/out.txt" 2>&1 || {
  echo "the run failed:"; tail -n 30 "$dir/out.txt"; exit 1; }
python3 - "$dir/state.json" "$dir/data/zanbury-rails.log" <<'PY'
import json, re, sys
s = json.load(open(sys.argv[1]))
log = open(sys.argv[2], encoding="utf-8", errors="replace").read()
sdk = s["sdk"]
st = sdk["exchangeStatuses"]
problems = []
if sdk["exchanges"] < 1:
    problems.append(f"no gift card was redeemed: {sdk}")
if not re.search(r'Call API function exchange\.call\d+ start, params: \{"account":"pl\*\*\*@example\.com","taskId":"vuxa-simu-newUser-1","captcha":"\*\*\*"\}', log):
    problems.append("the new-player card was not exchanged with the masked address and code")
if not re.search(r'onSendCaptcha .*"code":0', log):
    problems.append("no verification code was sent")
# The history the player opened right after confirming answered with the exchange still redeeming.
if not re.search(r'exchangeSingleHistroy .*data: .*"exchangeStatus":1', log):
    problems.append("the history never showed the exchange as Redeeming")
# The player came back to the card's history (through the card's face in the mall) and saw the line
# turn from Redeeming to Success in the window.
shown = re.findall(r'CashExchangeStatus of vuxa-simu-newUser-1 shows 1 line\(s\): 1: \S+ \$5 (\w+)', log)
if not shown or shown[0] != "Redeeming" or shown[-1] != "Success":
    problems.append(f"the history window did not show the line turning from Redeeming to Success: {shown}")
if 'RewardPlayer: gift-card redemption: the history shows "Success"' not in log:
    problems.append("the automatic player did not read Success in the card's history")
if st["redeeming"] != 0 or st["success"] + st["failed"] != sdk["exchanges"]:
    problems.append(f"the exchange did not settle: {st}")
if st["success"] < 1:
    problems.append(f"the exchange settled but not as Success: {st}")
if "open window fail" in log:
    problems.append("a window was asked for that the game does not have: " +
                    next(l for l in log.splitlines() if "open window fail" in l))
if "player@example.com" in log:
    problems.append("the address reached the log in the clear: " +
                    next(l for l in log.splitlines() if "player@example.com" in l))
if problems:
    sys.exit("\n".join(problems))
print(f"redeem run ok: {sdk['exchanges']} exchange(s), {st}, cash {sdk['cash']}")
PY
