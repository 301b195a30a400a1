#!/usr/bin/env bash
# Regenerates the golden files of the replay tests (tests/replays/golden/) from
# the CI build. A changed golden file is a reviewed decision: read the diff
# before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset ci >/dev/null
cmake --build --preset ci --parallel "$(nproc)" --target tumbleberry test_app
# As CTest runs the tests: first-time help off.
TUMBLEBERRY_FIRST_TIME_HELP=off TB_UPDATE_GOLDEN=1 build/ci/tests/test_app --gtest_filter='ReplayTest.SeededGames*'
git status --short tests/replays/golden/
