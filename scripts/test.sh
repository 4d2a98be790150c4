#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite in the normal (GCC), the sanitizer
# (ASan + UBSan), the Clang (a developer build) and the web (emscripten, run under node) configuration, then runs
# every fuzz target for 20 seconds (GEMVALE_FUZZ_SECONDS). Every GoogleTest case is its own
# CTest test; passing cases are not listed, failing ones are named with their output. Exits
# non-zero when any test fails or a fuzz target finds a fault.
# GEMVALE_CLEAN_BUILDS=1 removes each build directory once its tests have run, so the disk
# holds one configuration at a time (CI sets it; a full set of builds needs about 16 GB).
# GEMVALE_PROFILE_DIR=dir keeps each configuration's build log (<config>.ninja_log, compile
# times per file) and test costs (<config>.ctest_costs, seconds per case) there, for finding
# what makes a run slow.
#   scripts/test.sh [configuration...]   (default: normal sanitize clang web fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
configs=("$@")
[ ${#configs[@]} -eq 0 ] && configs=(normal sanitize clang web fuzz)
status=0
# Test names of the GPU cases (suites named ...Gpu or ...GpuTest).
gpu_cases='^[A-Za-z0-9_]*Gpu(Test)?\.'
# Runs the CTest cases of a build (with CTest's selection arguments), listing only the failing
# ones; the leak check is on or off (1 or 0). Sets result to CTest's exit status.
run_tests() {
  local dir=$1 leaks=$2
  shift 2
  ASAN_OPTIONS=detect_leaks=$leaks:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    ctest --test-dir "$dir" --output-on-failure --parallel "${GEMVALE_JOBS:-$(nproc)}" "$@" 2>&1 |
    grep -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$'
  result=${PIPESTATUS[0]}
}
for config in "${configs[@]}"; do
  start=$SECONDS
  if [ "$config" = fuzz ]; then
    echo "== fuzz"
    scripts/fuzz.sh all "${GEMVALE_FUZZ_SECONDS:-20}" || status=1
    if [ -n "${GEMVALE_PROFILE_DIR:-}" ] && [ -f build-fuzz/.ninja_log ]; then
      mkdir -p "$GEMVALE_PROFILE_DIR" && cp build-fuzz/.ninja_log "$GEMVALE_PROFILE_DIR/fuzz.ninja_log"
    fi
    [ "${GEMVALE_CLEAN_BUILDS:-0}" = 1 ] && rm -rf build-fuzz
    echo "== fuzz: $((SECONDS - start)) s"
    continue
  fi
  scripts/setup.sh "$config"
  case "$config" in
    normal) dir=build ;; sanitize) dir=build-asan ;; clang) dir=build-clang ;; web) dir=build-web ;;
  esac
  echo "== tests ($config)"
  phase=$SECONDS
  set +e
  if [ "$config" = sanitize ]; then
    # The leak checker's thread tracer crashes ("Tracer caught signal 11") at the exit of some
    # GPU test processes when CTest starts them, after their tests passed: Mesa's software
    # rasteriser leaves threads the tracer cannot walk. The GPU cases run with the address and
    # undefined-behaviour checks but without the leak check; every other case keeps it.
    run_tests "$dir" 1 -E "$gpu_cases"
    [ "$result" -ne 0 ] && status=1
    run_tests "$dir" 0 -R "$gpu_cases"
  else
    run_tests "$dir" 1
  fi
  set -e
  [ "$result" -ne 0 ] && status=1
  echo "== test run ($config): $((SECONDS - phase)) s"
  if [ -n "${GEMVALE_PROFILE_DIR:-}" ]; then
    mkdir -p "$GEMVALE_PROFILE_DIR"
    cp "$dir/.ninja_log" "$GEMVALE_PROFILE_DIR/$config.ninja_log"
    cp "$dir/Testing/Temporary/CTestCostData.txt" "$GEMVALE_PROFILE_DIR/$config.ctest_costs" || true
  fi
  if [ "${GEMVALE_CLEAN_BUILDS:-0}" = 1 ]; then
    # The web build's batch call tests run the native fake game server.
    if [ "$config" = normal ] && [ -x build/gemvale_fake_game_server ]; then
      mkdir -p build-tools && cp build/gemvale_fake_game_server build-tools/
    fi
    rm -rf "$dir"
  fi
  echo "== $config: $((SECONDS - start)) s"
done
exit $status
