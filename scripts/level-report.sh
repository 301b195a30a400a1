#!/usr/bin/env bash
# Plays every shipped level 50 times with the fair and with the random policy
# on the game's own board code (tools/levelbot) and writes the difficulty
# report, docs/level-report.csv, with its picture, docs/level-report.svg.
# Checks every level on the way and fails, naming the level, when one is
# broken. JOBS worker processes (default 6); other arguments go to levelbot.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-6}"
cmake --preset release >/dev/null
cmake --build --preset release --target levelbot --parallel "$jobs"
build/release/tools/levelbot --jobs "$jobs" --csv docs/level-report.csv \
    --svg docs/level-report.svg "$@"
