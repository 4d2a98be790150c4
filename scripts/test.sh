#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite in the normal (GCC), the sanitizer
# (ASan + UBSan) and the Clang configuration. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
for config in normal sanitize clang; do
  scripts/setup.sh "$config"
  case "$config" in normal) dir=build ;; sanitize) dir=build-asan ;; clang) dir=build-clang ;; esac
  echo "== tests ($config)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
done
