#!/usr/bin/env python3
"""Drafts levels 13..250 (levelgen.py) and tunes every level with the bot.

  1. Plays each level with a generous limit and notes, per fair play, the
     moves (or seconds) it needed to meet the goals.
  2. Sets the limit so that the share of fair plays that would have made it
     is the level's target (TARGET below, by tier): a move level lets through
     exactly the plays that needed no more moves than the limit.
  3. Plays again with the real limits and sets the star scores from the fair
     policy's winning scores (the award included): one star at the lowest
     winning scores, two at STAR2_QUANTILE, three at STAR3_QUANTILE.
The tuning plays use their own seeds, not the report's.

  python3 tools/levelgen/tune.py --bot build/release/tools/levelbot
"""

import argparse
import json
import math
import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import levelgen  # noqa: E402

LEVELS = Path(__file__).resolve().parents[2] / "content" / "levels"
TUNING_SEED = 500000
RUNS = 120
GENEROUS = 120
REDRAFTS = 4
REDRAFT_STEP = 1000
# The fair policy's target win rate per tier; the first ten levels are for learning.
TARGET = {"easy": 0.70, "ordinary": 0.62, "tough": 0.52, "hard": 0.25}
FIRST_LEVELS_TARGET = 0.95
EARLY_TARGET = 0.72  # levels 11..20, except the hard ones
STAR1_QUANTILE = 0.03
STAR2_QUANTILE = 0.42
STAR3_QUANTILE = 0.75
KEEP_LIMITS = range(1, 11)  # the first hand-made levels keep their limits
# The band a level's measured win rate must fall in after tuning; outside it
# the limit moves by one step and the level is measured again.
BAND = {"first": (0.90, 1.0), "hard": (0.19, 0.31), "other": (0.46, 0.78)}
REFINE_ROUNDS = 3


def target(n):
    if n <= 10:
        return FIRST_LEVELS_TARGET
    t = levelgen.tier(n)
    if n <= 20 and t != "hard":
        return EARLY_TARGET
    return TARGET[t]


def band(n):
    if n <= 10:
        return BAND["first"]
    return BAND["hard"] if levelgen.tier(n) == "hard" else BAND["other"]


def plays(bot, first, last, seed, limit_override=0, runs=RUNS):
    out = Path("/tmp/levelbot-tune-plays.txt")
    args = [bot, "--first", str(first), "--last", str(last), "--runs", str(runs), "--seed",
            str(seed), "--plays-out", str(out), "--jobs", os.environ.get("JOBS", "6"), "--fair-only", "--quiet"]
    if limit_override:
        args += ["--limit-override", str(limit_override)]
    subprocess.run(args, check=False)
    rows = {}
    for line in out.read_text().splitlines():
        f = line.split()
        if f[2] != "fair":
            continue
        rows.setdefault(int(f[1]), []).append(
            {"won": f[4] == "1", "moves": int(f[7]), "score": int(f[9]),
             "seconds": float(f[13])})
    return rows


def quantile(values, q):
    values = sorted(values)
    if not values:
        return 0
    return values[min(len(values) - 1, max(0, int(math.ceil(q * len(values))) - 1))]


def load(n):
    return json.loads((LEVELS / f"{n}.json").read_text())


def save(record):
    levelgen.write_record(record, LEVELS)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bot", required=True)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int, default=250)
    parser.add_argument("--no-draft", action="store_true")
    args = parser.parse_args()

    def draft(n, attempt):
        record = levelgen.draft(n, levelgen.SEED + REDRAFT_STEP * attempt)
        record["limit"] = GENEROUS
        record["Star1Score"], record["Star2Score"], record["Star3Score"] = 1, 2, 3
        save(record)

    if not args.no_draft:
        for n in range(max(13, args.first), args.last + 1):
            draft(n, 0)

    # 1, 2: the limits. A draft the fair policy seldom wins even with a
    # generous limit (a board that jams) is drafted again from another seed.
    needed = plays(args.bot, args.first, args.last, TUNING_SEED, limit_override=GENEROUS * 4)
    for attempt in range(1, REDRAFTS + 1):
        weak = [n for n in range(max(13, args.first), args.last + 1)
                if sum(r["won"] for r in needed.get(n, [])) < 0.6 * RUNS]
        if not weak:
            break
        print(f"drafting again ({attempt}): {weak}")
        for n in weak:
            draft(n, attempt)
        for n in weak:
            needed.update(plays(args.bot, n, n, TUNING_SEED, limit_override=GENEROUS * 4))
    for n in range(args.first, args.last + 1):
        record = load(n)
        if n in KEEP_LIMITS:
            continue
        runs = needed.get(n, [])
        timed = record["limitType"] == 1
        values = [r["seconds"] if timed else r["moves"] for r in runs if r["won"]]
        # Plays that never won need more than any limit.
        values += [math.inf] * (len(runs) - len(values))
        limit = quantile(values, target(n))
        if limit == math.inf or limit == 0:
            print(f"level {n}: the fair policy rarely wins even with a generous limit")
            limit = max([v for v in values if v != math.inf] or [GENEROUS])
        limit = int(math.ceil(limit)) + (1 if timed else 0)
        record["limit"] = limit
        record["Moves"] = limit if not timed else 0
        save(record)

    # The limits once more, measured on other seeds, a step at a time.
    for round_ in range(REFINE_ROUNDS):
        measured = plays(args.bot, args.first, args.last, TUNING_SEED + 3 + round_)
        moved = []
        for n in range(max(11, args.first), args.last + 1):
            runs = measured.get(n, [])
            rate = sum(r["won"] for r in runs) / max(1, len(runs))
            low, high = band(n)
            if low <= rate <= high:
                continue
            record = load(n)
            step = 1 if record["limitType"] == 0 else 2
            record["limit"] = max(1, record["limit"] + (step if rate < low else -step))
            record["Moves"] = record["limit"] if record["limitType"] == 0 else 0
            save(record)
            moved.append(n)
        print(f"refining ({round_ + 1}): moved {moved}")
        if not moved:
            break

    # 3: the stars.
    scored = plays(args.bot, args.first, args.last, TUNING_SEED + 7)
    for n in range(args.first, args.last + 1):
        record = load(n)
        wins = sorted(r["score"] for r in scored.get(n, []) if r["won"])
        if not wins:
            print(f"level {n}: no win to set stars from")
            continue
        s1 = max(10, quantile(wins, STAR1_QUANTILE) // 10 * 10)
        s2 = max(s1 + 10, quantile(wins, STAR2_QUANTILE) // 10 * 10)
        s3 = max(s2 + 10, quantile(wins, STAR3_QUANTILE) // 10 * 10)
        record["Star1Score"], record["Star2Score"], record["Star3Score"] = s1, s2, s3
        rate = len(wins) / max(1, len(scored.get(n, [])))
        print(f"level {n}: limit {record['limit']} win {rate:.2f} target {target(n):.2f} "
              f"stars {s1} {s2} {s3}")
        save(record)


if __name__ == "__main__":
    main()
