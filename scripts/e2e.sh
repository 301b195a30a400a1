#!/usr/bin/env bash
# The end-to-end test in a real window: builds the release game, starts Xvfb on
# a free display and plays the road a player takes with real X input (clicks,
# drags, Escape), checking the game's output lines and screenshots of the
# window against tests/e2e/references/.
#   scripts/e2e.sh            run it; a mismatch leaves the screenshot and a
#                             difference image in build/release/e2e/ and names them
#   scripts/e2e.sh --update   write the reference images anew (look at each
#                             one before committing it)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target tumbleberry --parallel "$(nproc)"
exec python3 scripts/e2e.py --game build/release/src/tumbleberry --out build/release/e2e "$@"
