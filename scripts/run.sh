#!/usr/bin/env bash
# Installs what is missing, builds the release game and runs it in a window.
# The game opens on its start scene and moves on to the main menu. Extra
# arguments go to the game, e.g. scripts/run.sh --data-dir /tmp/tb, or a level
# number to start that level at once (scripts/run.sh 12).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)" --target tumbleberry
exec build/release/src/tumbleberry "$@"
