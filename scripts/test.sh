#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh            the CI build (warnings as errors)
#   scripts/test.sh asan       the address + undefined-behaviour sanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
ctest --preset "$preset" --parallel "$(nproc)"
