#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the game and the engine,
# with the compile commands of the CI build. Reports; does not fail the build.
#   scripts/tidy.sh [path ...]     default: src/
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset ci >/dev/null
paths=("$@")
if [ ${#paths[@]} -eq 0 ]; then paths=(src/); fi
regex=$(printf '%s|' "${paths[@]/#/$(pwd)/}")
run-clang-tidy -p build/ci -j "$(nproc)" -quiet "${regex%|}"
