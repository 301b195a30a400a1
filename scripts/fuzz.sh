#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, clang, address + undefined-behaviour
# sanitizers) and runs each for the given seconds (default 60).
#   scripts/fuzz.sh [seconds] [target ...]
# A crash, a sanitizer report, a hang (an input running over 10 s) or an input
# using over 2 GB fails the run; the input is kept in build/fuzz/findings/.
# The committed seed corpus in fuzz/corpus/ is only read; what the fuzzer
# learns goes to build/fuzz/learned/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${TB_FUZZ_JOBS:-6}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(level_record game_configuration settings_file script_line stored_values
           remote_configuration)
fi
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

failed=()
for target in "${targets[@]}"; do
  learned="build/fuzz/learned/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$learned" "$findings"
  echo "fuzz: $target for ${seconds}s"
  if ! "build/fuzz/fuzz/fuzz_$target" "$learned" "fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$findings/" -print_final_stats=1 \
      >"build/fuzz/$target.log" 2>&1; then
    echo "fuzz: $target FAILED; see build/fuzz/$target.log and $findings/"
    tail -n 40 "build/fuzz/$target.log"
    failed+=("$target")
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "build/fuzz/$target.log" | tail -n 2 || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran ${seconds}s without a fault"
