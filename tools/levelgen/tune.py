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

Retuning the shipped levels without drafting them again (--retune):
  a. Plays every level RETUNE_RUNS times with its limit raised by a margin
     and reads, per play, the moves (or seconds) it needed; the win rate at
     any lower limit follows from that without playing again.
  b. A level whose rate at its own limit is outside RETUNE_BAND gets the limit
     nearest its tier's target. One move is a coarse step on a short hard
     level, so when no limit lands inside the band the goal amounts are
     scaled (AMOUNT_STEPS: colour goals up or down; slot and blocker goals
     only down, never past what the board holds) and measured again.
  c. The star scores of every level, from STAR_RUNS plays at the final limits
     (more on levels the fair policy seldom wins).

  python3 tools/levelgen/tune.py --bot build/release/tools/levelbot --retune
  python3 tools/levelgen/tune.py --bot build/release/tools/levelbot --stars-only
"""

import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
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
# Retuning: plays per level, the limit's margin while measuring, the band a
# level's measured rate must reach, and the goal scalings tried in turn.
RETUNE_SEED = 800000
RETUNE_RUNS = 300
RETUNE_MARGIN = {0: 6, 1: 15}  # moves, seconds
RETUNE_BAND = {"first": (0.93, 1.0), "hard": (0.21, 0.29), "other": (0.47, 0.78)}
AMOUNT_STEPS = [1.0, 1.08, 0.92, 1.16, 0.85, 1.25, 0.78, 1.35, 0.7]
STAR_SEED = 900000
STAR_RUNS = 200
STAR_MIN_WINS = 100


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


def retune_band(n):
    if n <= 10:
        return RETUNE_BAND["first"]
    return RETUNE_BAND["hard"] if levelgen.tier(n) == "hard" else RETUNE_BAND["other"]


def jobs():
    return int(os.environ.get("JOBS", "4"))


def raised(record):
    """The record with its limit raised by the measuring margin."""
    record = json.loads(json.dumps(record))
    record["limit"] += RETUNE_MARGIN[record["limitType"]]
    record["Moves"] = record["limit"] if record["limitType"] == 0 else 0
    return record


def play_records(bot, records, seed, runs):
    """Plays each record (its own level number) runs times, one worker per
    level, JOBS levels at a time; the fair plays of each level."""
    def one(record):
        with tempfile.TemporaryDirectory(prefix="levelbot-tune-") as folder:
            levelgen.write_record(record, folder)
            out = Path(folder, "plays.txt")
            n = record["Number"]
            subprocess.run([bot, "--levels-dir", folder, "--first", str(n), "--last", str(n),
                            "--runs", str(runs), "--seed", str(seed), "--plays-out", str(out),
                            "--jobs", "1", "--fair-only", "--quiet"], check=False)
            return n, read_plays(out).get(n, [])
    with ThreadPoolExecutor(max_workers=jobs()) as pool:
        return dict(pool.map(one, records))


def play_all(bot, records, seed, runs):
    """Plays every level of records (a dict by number, levels first..last
    without gaps) in one bot run over a folder of them."""
    with tempfile.TemporaryDirectory(prefix="levelbot-tune-") as folder:
        for record in records.values():
            levelgen.write_record(record, folder)
        out = Path(folder, "plays.txt")
        subprocess.run([bot, "--levels-dir", folder, "--first", str(min(records)), "--last",
                        str(max(records)), "--runs", str(runs), "--seed", str(seed),
                        "--plays-out", str(out), "--jobs", str(jobs()), "--fair-only", "--quiet"],
                       check=False)
        return read_plays(out)


def read_plays(path):
    rows = {}
    if not path.exists():
        return rows
    for line in path.read_text().splitlines():
        f = line.split()
        if f[2] != "fair":
            continue
        rows.setdefault(int(f[1]), []).append(
            {"won": f[4] == "1", "moves": int(f[7]), "score": int(f[9]),
             "seconds": float(f[13])})
    return rows


def rate_at(runs, limit, timed):
    """The share of plays (made with a higher limit) that would have won with
    this one: the goals were met within it."""
    won = [r for r in runs if r["won"] and (r["seconds"] <= limit if timed else r["moves"] <= limit)]
    return len(won) / max(1, len(runs))


def best_limit(runs, record, n):
    """The limit (up to the measured one) whose win rate is nearest the
    level's target, and that rate."""
    timed = record["limitType"] == 1
    top = record["limit"]
    goal = target(n)
    best = None
    for limit in range(1, top + 1):
        rate = rate_at(runs, limit, timed)
        if best is None or abs(rate - goal) < abs(best[1] - goal):
            best = (limit, rate)
    return best


def board_counts(record):
    slots, blockers = {}, {}
    for c in record["Tiles"]:
        slots[c["SlotType"]] = slots.get(c["SlotType"], 0) + 1
        if c["TileType"] == levelgen.BLOCKER:
            blockers[c["BlockerType"]] = blockers.get(c["BlockerType"], 0) + 1
    return slots, blockers


def scaled_goals(record, factor):
    """The record with its goal amounts scaled: colour goals either way, slot
    and blocker goals only down (never more than the board holds),
    collectibles as they are."""
    record = json.loads(json.dumps(record))
    slots, blockers = board_counts(record)
    for g in record["Goals"]:
        amount = max(1, int(round(g["Amount"] * factor)))
        if g["Type"] == 1:
            g["Amount"] = amount
        elif g["Type"] == 2:
            g["Amount"] = min(amount, g["Amount"], slots.get(g["SlotType"], 0))
        elif g["Type"] == 3:
            g["Amount"] = min(amount, g["Amount"], blockers.get(g["BlockerType"], 0))
    return record


def with_limit(record, limit):
    record = json.loads(json.dumps(record))
    record["limit"] = limit
    record["Moves"] = limit if record["limitType"] == 0 else 0
    return record


def retune(bot, first, last, force, measured_file=""):
    records = {n: load(n) for n in range(first, last + 1)}
    if measured_file:
        # The plays of step a from an earlier run (levelbot --plays-out, same
        # seed, runs and margin), to retune again without playing again.
        measured = read_plays(Path(measured_file))
    else:
        measured = play_all(bot, {n: raised(r) for n, r in records.items()}, RETUNE_SEED,
                            RETUNE_RUNS)
    todo = {}
    for n, record in records.items():
        rate = rate_at(measured.get(n, []), record["limit"], record["limitType"] == 1)
        low, high = retune_band(n)
        if n in force or not low <= rate <= high:
            print(f"level {n}: {rate:.2f} at limit {record['limit']}, band {low:.2f}..{high:.2f}"
                  + (" (hand-made limit, left as it is)" if n in KEEP_LIMITS else ""))
            if n not in KEEP_LIMITS:
                todo[n] = measured.get(n, [])
    done = {}
    # The goals as they are first, then scaled a step further each round.
    candidates = {n: None for n in todo}
    for factor in AMOUNT_STEPS:
        open_levels = [n for n in todo if n not in done]
        if not open_levels:
            break
        trial = {}
        for n in open_levels:
            record = scaled_goals(records[n], factor)
            if factor != 1.0 and record["Goals"] == records[n]["Goals"]:
                continue
            trial[n] = record
        if factor == 1.0:
            runs = {n: todo[n] for n in trial}
        else:
            runs = play_records(bot, [raised(r) for r in trial.values()], RETUNE_SEED,
                                RETUNE_RUNS)
        for n, record in trial.items():
            limit, rate = best_limit(runs[n], raised(record), n)
            low, high = retune_band(n)
            if candidates[n] is None or abs(rate - target(n)) < abs(candidates[n][2] - target(n)):
                candidates[n] = (with_limit(record, limit), factor, rate)
            if low <= rate <= high:
                done[n] = True
    for n, candidate in candidates.items():
        if candidate is None:
            continue
        record, factor, rate = candidate
        amounts = [g["Amount"] for g in record["Goals"]]
        print(f"level {n}: limit {record['limit']} goals {amounts} (x{factor}) -> {rate:.2f}"
              + ("" if n in done else " (nearest; outside the band)"))
        save(record)
    return sorted(todo)


def set_star_scores(n, record, plays, detail):
    """Sets a level's three star scores from the scores of its winning plays
    (multiples of ten, each above the one before) and saves the record.
    `detail` is printed after the win rate; "{wins}" in it names the wins."""
    wins = sorted(r["score"] for r in plays if r["won"])
    if not wins:
        print(f"level {n}: no win to set stars from")
        return
    s1 = max(10, quantile(wins, STAR1_QUANTILE) // 10 * 10)
    s2 = max(s1 + 10, quantile(wins, STAR2_QUANTILE) // 10 * 10)
    s3 = max(s2 + 10, quantile(wins, STAR3_QUANTILE) // 10 * 10)
    record["Star1Score"], record["Star2Score"], record["Star3Score"] = s1, s2, s3
    rate = len(wins) / max(1, len(plays))
    print(f"level {n}: limit {record['limit']} win {rate:.2f} "
          f"{detail.format(wins=len(wins))} stars {s1} {s2} {s3}")
    save(record)


def set_stars(bot, first, last):
    records = {n: load(n) for n in range(first, last + 1)}
    scored = play_all(bot, records, STAR_SEED, STAR_RUNS)
    # Levels seldom won get more plays, so their quantiles rest on enough wins.
    few = [n for n in records if sum(r["won"] for r in scored.get(n, [])) < STAR_MIN_WINS]
    if few:
        more = play_records(bot, [records[n] for n in few], STAR_SEED + 400, 2 * STAR_RUNS)
        for n in few:
            scored[n] = scored.get(n, []) + more.get(n, [])
    for n, record in records.items():
        set_star_scores(n, record, scored.get(n, []), "({wins} wins)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bot", required=True)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int, default=250)
    parser.add_argument("--no-draft", action="store_true")
    parser.add_argument("--retune", action="store_true",
                        help="retune the shipped levels outside their band, then set all stars")
    parser.add_argument("--levels", default="",
                        help="with --retune: levels to retune even when inside their band")
    parser.add_argument("--measured", default="",
                        help="with --retune: the plays of its first step from an earlier run")
    parser.add_argument("--stars-only", action="store_true",
                        help="only set the star scores from plays at the shipped limits")
    args = parser.parse_args()

    if args.retune or args.stars_only:
        if args.retune:
            force = {int(n) for n in args.levels.split(",") if n}
            retune(args.bot, args.first, args.last, force, args.measured)
        set_stars(args.bot, args.first, args.last)
        return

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
        set_star_scores(n, load(n), scored.get(n, []), f"target {target(n):.2f}")


if __name__ == "__main__":
    main()
