#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format (not the files the golden scripts of
# tests/tools write); --check only lists the files that differ (exit 1 when any does).
set -euo pipefail
cd "$(dirname "$0")/.."
# Files a script of tests/tools writes (their first lines say so) keep the script's layout.
mapfile -t files < <(git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'apps/*.cpp' 'benchmarks/*.cpp' |
  while read -r f; do head -n 5 "$f" | grep -qE '(Generated|Written) by tests/tools/' || echo "$f"; done)
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || { echo "$f"; status=1; }
  done
  exit $status
fi
clang-format -i "${files[@]}"
