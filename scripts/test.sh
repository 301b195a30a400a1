#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh            the CI build (warnings as errors)
#   scripts/test.sh asan       the address + undefined-behaviour sanitizer build
#   scripts/test.sh clang      clang with libc++ (the phone toolchain's standard library)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
# The window tests need an X server; without a display, give them a virtual one.
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
"${runner[@]}" ctest --preset "$preset" --parallel "$(nproc)"
