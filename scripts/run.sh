#!/usr/bin/env bash
# Installs what is missing, builds the release game and runs it in a window.
# Extra arguments go to the game, e.g. scripts/run.sh --data-dir /tmp/tb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)" --target tumbleberry
# Until the start-up and menu scenes are built, a bare run opens level 1.
if [ $# -eq 0 ]; then
  set -- 1
fi
exec build/release/src/tumbleberry "$@"
