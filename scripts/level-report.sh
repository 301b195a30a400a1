#!/usr/bin/env bash
# Plays every shipped level RUNS times (default 200) with the fair and with the
# random policy on the game's own board code (tools/levelbot) and writes the
# difficulty report, docs/level-report.csv, with its picture,
# docs/level-report.svg. 200 plays read a win rate to about +-3 points, so a
# level's place in its 20-point band shows; 50 (the bot's default) read it to
# about +-6. Checks every level on the way and fails, naming the level, when
# one is broken. JOBS worker processes (default 6); other arguments go to
# levelbot.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-6}"
runs="${RUNS:-200}"
cmake --preset release >/dev/null
cmake --build --preset release --target levelbot --parallel "$jobs"
build/release/tools/levelbot --jobs "$jobs" --runs "$runs" --csv docs/level-report.csv \
    --svg docs/level-report.svg "$@"
