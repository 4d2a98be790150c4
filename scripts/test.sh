#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite in the normal and the sanitizer
# configuration. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
for config in normal sanitize; do
  scripts/setup.sh "$config"
  dir=build; [ "$config" = sanitize ] && dir=build-asan
  echo "== tests ($config)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
done
