#!/usr/bin/env bash
# Fails (and names the files) when a C++ file under src/ tests/ bench/ tools/
# is not formatted as .clang-format says. `scripts/check-format.sh --fix`
# formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                      'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One run over every file; each misformatted spot is reported as "FILE:LINE:COL: error: ...".
if report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "check-format: ${#files[@]} files formatted"
  exit 0
fi
echo "check-format: not formatted (run scripts/check-format.sh --fix):"
grep -oE '^[^:]+\.(cpp|h):' <<<"$report" | sed 's/:$//; s|^'"$(pwd)"'/||; s/^/  /' | sort -u
exit 1
