#!/usr/bin/python3
"""Balance report: lets the automatic player play headless and charts its progress.

Runs `zanbury-rails --headless --autoplay` for the given game time (6 hours by default) and reads
its progress lines ("[  t s] level N  gold X  cities U/N", one every 5 % of the run) and the
automatic player's city purchases from the log ("TestProxy: city N bought after T s", T counted
from the previous purchase) and every purchase with its price ("TestProxy: bought <kind> <name> level L
in city C for X"). Shorter runs with the same seed are played alongside and sample the
early game more finely; since a run is fully determined by its seed they follow the same course,
which the report checks where their samples meet.

Writes a PNG of level, gold (log scale) and unlocked cities over time and a Markdown summary with
the time each city took and, for the late cities, whether every purchase cost more than the level
before it of the same item.

    /usr/bin/python3 tools/balance/balance_report.py --binary build/zanbury-rails --png docs/balance.png --md docs/balance.md
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

PROGRESS = re.compile(r"^\[\s*([0-9.]+)s\]\s+level (\d+)\s+gold (\S+)\s+cities (\d+)/(\d+)")
BOUGHT = re.compile(r"TestProxy: city (\d+) bought after ([0-9.]+) s")
PURCHASE = re.compile(r"TestProxy: bought (\S+) (\S+) level (\d+) in city (\d+) for (\S+)")
LATE_CITIES = (6, 7, 8)


def load_units(path):
    """Suffix → power of 1000, from the units table (id 0 is the first thousand group)."""
    units = {}
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    for row in rows[2:]:
        if len(row) >= 2 and row[0].strip().isdigit():
            units[row[1].strip()] = int(row[0]) + 1
    return units


def parse_gold(text, units):
    m = re.fullmatch(r"([0-9.,]+)([A-Za-z]*)", text)
    if not m:
        raise ValueError("unreadable gold amount: " + text)
    value = float(m.group(1).replace(",", ""))
    suffix = m.group(2)
    if suffix:
        if suffix not in units:
            raise ValueError("unknown unit suffix: " + text)
        value *= 1000.0 ** units[suffix]
    return value


def play(binary, seconds, seed, units):
    """One headless run; returns (samples, city purchases, wall seconds, item purchases)."""
    with tempfile.TemporaryDirectory(prefix="zr-balance-") as data:
        cmd = [binary, "--headless", "--autoplay", "--run-seconds", str(seconds), "--seed", str(seed),
               "--data-dir", data, "--state-json", os.path.join(data, "state.json")]
        start = time.monotonic()
        out = subprocess.run(cmd, capture_output=True, text=True, check=False)
        wall = time.monotonic() - start
        if out.returncode != 0:
            sys.exit("run of %s s failed (%d):\n%s" % (seconds, out.returncode, out.stderr[-2000:]))
        samples = []
        for line in out.stdout.splitlines():
            m = PROGRESS.match(line)
            if m:
                samples.append((float(m.group(1)), int(m.group(2)), parse_gold(m.group(3), units),
                                int(m.group(4)), int(m.group(5))))
        purchases = []
        items = []
        log = os.path.join(data, "zanbury-rails.log")
        elapsed = 0.0
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = BOUGHT.search(line)
                    if m:
                        elapsed += float(m.group(2))
                        purchases.append((int(m.group(1)), float(m.group(2)), elapsed))
                    m = PURCHASE.search(line)
                    if m:
                        items.append((int(m.group(4)), m.group(1), m.group(2), int(m.group(3)),
                                      parse_gold(m.group(5), units), m.group(5)))
    return samples, purchases, wall, items


def merge(runs):
    """Samples of all runs by time; reports runs that disagree at a shared time."""
    by_time = {}
    mismatches = []
    for samples, _, _, _ in runs:
        for s in samples:
            key = round(s[0], 1)
            if key in by_time and by_time[key][1:] != s[1:]:
                mismatches.append((key, by_time[key], s))
            by_time.setdefault(key, s)
    return [by_time[k] for k in sorted(by_time)], mismatches


def late_prices(items):
    """Per late city: (purchases, lowest, highest, purchases not dearer than the item's level before)."""
    rows = []
    for city in LATE_CITIES:
        bought = [i for i in items if i[0] == city]
        if not bought:
            continue
        last = {}
        not_dearer = []
        for _, kind, name, level, price, text in bought:
            before = last.get((kind, name))
            if before is not None and before[0] == level - 1 and not price > before[1]:
                not_dearer.append("%s %s level %d: %s after %s" % (kind, name, level, text, before[2]))
            last[(kind, name)] = (level, price, text)
        low = min(bought, key=lambda i: i[4])
        high = max(bought, key=lambda i: i[4])
        rows.append((city, len(bought), low[5], high[5], not_dearer))
    return rows


def fmt_time(s):
    h, rest = divmod(int(round(s)), 3600)
    m, sec = divmod(rest, 60)
    return "%d:%02d:%02d" % (h, m, sec)


def draw(png, samples, purchases, hours, seed):
    try:
        import matplotlib
    except ImportError:
        sys.exit("drawing needs Debian's python3-matplotlib (scripts/install-deps.sh) under /usr/bin/python3")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    t = [s[0] / 3600.0 for s in samples]
    fig, (ax_level, ax_gold, ax_city) = plt.subplots(3, 1, sharex=True, figsize=(9, 9), dpi=110)
    fig.suptitle("Zanbury Rails — automatic player, %g h of game time (seed %d)" % (hours, seed))
    ax_level.step(t, [s[1] for s in samples], where="post", color="#2a7ab9", marker=".")
    ax_level.set_ylabel("level")
    ax_level.grid(alpha=0.3)
    ax_gold.plot(t, [max(s[2], 1.0) for s in samples], color="#d4a017", marker=".")
    ax_gold.set_yscale("log")
    ax_gold.set_ylabel("gold (log)")
    ax_gold.grid(alpha=0.3, which="both")
    total = samples[-1][4] if samples else 8
    ct = [0.0] + [p[2] / 3600.0 for p in purchases] + [hours]
    cu = [1] + [1 + i + 1 for i in range(len(purchases))] + [1 + len(purchases)]
    ax_city.step(ct, cu, where="post", color="#3c9a47")
    for city, _, at in purchases:
        ax_city.annotate("city %d\n%s" % (city, fmt_time(at)), (at / 3600.0, cu[purchases.index((city, _, at)) + 1]),
                         textcoords="offset points", xytext=(3, -22), fontsize=7)
    ax_city.set_ylim(0, total + 0.5)
    ax_city.set_ylabel("cities unlocked")
    ax_city.set_xlabel("game time (hours)")
    ax_city.set_xlim(0, hours)
    ax_city.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(png)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "zanbury-rails"))
    ap.add_argument("--hours", type=float, default=6.0)
    ap.add_argument("--seed", type=int, default=20261223)
    ap.add_argument("--png", default=os.path.join(ROOT, "docs", "balance.png"))
    ap.add_argument("--md", default=os.path.join(ROOT, "docs", "balance.md"))
    ap.add_argument("--fine", type=int, default=2, help="shorter runs for the early game (each 1/5 of the last)")
    args = ap.parse_args()

    units = load_units(os.path.join(ROOT, "assets", "refdata", "units.txt"))
    full = args.hours * 3600.0
    lengths = [full / (5 ** i) for i in range(args.fine + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(lengths)) as pool:
        runs = list(pool.map(lambda s: play(args.binary, s, args.seed, units), lengths))
    samples, mismatches = merge(runs)
    purchases = runs[0][1]
    wall = runs[0][2]
    draw(args.png, samples, purchases, args.hours, args.seed)

    lines = ["# Balance: %g hours of automatic play" % args.hours, "",
             "Produced by `tools/balance/balance_report.py` (seed %d): `zanbury-rails --headless --autoplay "
             "--run-seconds %d --seed %d`." % (args.seed, full, args.seed), "",
             "![level, gold and cities over time](balance.png)", "",
             "| City | Bought at (game time) | Took since the previous city |", "|---|---|---|"]
    for city, took, at in purchases:
        lines.append("| %d | %s | %s (%.0f s) |" % (city, fmt_time(at), fmt_time(took), took))
    late = late_prices(runs[0][3])
    if late:
        lines += ["", "Purchases in the late cities (train, station, facility and ornament levels):", "",
                  "| City | Purchases | Cheapest | Dearest | Each dearer than the item's level before |",
                  "|---|---|---|---|---|"]
        for city, count, low, high, not_dearer in late:
            lines.append("| %d | %d | %s | %s | %s |" % (city, count, low, high,
                                                      "yes" if not not_dearer else "no: " + "; ".join(not_dearer[:3])))
    if samples:
        last = samples[-1]
        lines += ["", "At the end (%s): level %d, gold %.4g, %d of %d cities." % (fmt_time(last[0]), last[1], last[2],
                                                                              last[3], last[4])]
    lines += ["", "The %g-hour run took %.1f s of wall time (%.0f× real time)." % (args.hours, wall, full / wall)]
    if mismatches:
        lines += ["", "Runs with the same seed disagreed at %d shared sample(s), e.g. %s" % (len(mismatches),
                                                                                         mismatches[0])]
    with open(args.md, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines))
    return 1 if mismatches or any(row[4] for row in late) else 0


if __name__ == "__main__":
    sys.exit(main())
