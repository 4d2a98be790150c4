#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite in the normal (GCC), the sanitizer (GCC, ASan +
# UBSan), the Clang (a developer build under ASan + UBSan) and the web (emscripten, run under
# node) configuration, and runs every fuzz target of the Clang build for 20 seconds
# (GEMVALE_FUZZ_SECONDS). Every GoogleTest case is its own
# CTest test; passing cases are not listed, failing ones are named with their output. Exits
# non-zero when any test fails or a fuzz target finds a fault.
# GEMVALE_CLEAN_BUILDS=1 removes each build directory once its tests have run, so the disk
# holds one configuration at a time (CI sets it; a full set of builds needs about 16 GB).
# GEMVALE_PROFILE_DIR=dir keeps each configuration's build log (<config>.ninja_log, compile
# times per file) and test costs (<config>.ctest_costs, seconds per case) there, for finding
# what makes a run slow.
#   scripts/test.sh [configuration...]   (default: normal sanitize clang fuzz web)
set -euo pipefail
cd "$(dirname "$0")/.."
configs=("$@")
[ ${#configs[@]} -eq 0 ] && configs=(normal sanitize clang fuzz web)
status=0
# Test names of the GPU cases (suites named ...Gpu or ...GpuTest).
gpu_cases='^[A-Za-z0-9_]*Gpu(Test)?\.'
# Runs the CTest cases of a build (with CTest's selection arguments), listing only the failing
# ones; the leak check is on or off (1 or 0): pointers held in the poisoned memory of pooled
# objects waiting on their free lists count as held. Sets result to CTest's exit status.
# A clean build has no test costs yet, and CTest would start its cases in their order: the
# recorded costs of the slow cases (tests/ctest_costs.txt) let it start those first, so that
# they do not run alone at the end.
run_tests() {
  local dir=$1 leaks=$2
  shift 2
  if [ ! -f "$dir/Testing/Temporary/CTestCostData.txt" ]; then
    mkdir -p "$dir/Testing/Temporary"
    { grep -v '^#' tests/ctest_costs.txt; echo ---; } >"$dir/Testing/Temporary/CTestCostData.txt"
  fi
  ASAN_OPTIONS=detect_leaks=$leaks:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:use_poisoned=1 \
    ctest --test-dir "$dir" --output-on-failure --parallel "${GEMVALE_JOBS:-$(nproc)}" "$@" 2>&1 |
    grep -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$'
  result=${PIPESTATUS[0]}
}
# Every configuration's packages first, one installer at a time; then the web build's libraries
# (built for wasm from Debian's sources, partly one process at a time) are made in the
# background at a low priority while the native configurations build and test.
for config in "${configs[@]}"; do
  scripts/setup.sh "$config" --packages
done
web_libraries=""
if [[ " ${configs[*]} " == *" web "* ]] && [ "${configs[0]}" != web ]; then
  mkdir -p build-web
  nice -n 10 scripts/setup.sh web --libraries >build-web/libraries.log 2>&1 &
  web_libraries=$!
fi
times=()
for config in "${configs[@]}"; do
  start=$SECONDS
  if [ "$config" = web ] && [ -n "$web_libraries" ]; then
    wait "$web_libraries" || { cat build-web/libraries.log; echo "the web build's libraries failed" >&2; exit 1; }
    grep '^== ' build-web/libraries.log || true
  fi
  if [ "$config" = fuzz ]; then
    echo "== fuzz"
    scripts/fuzz.sh all "${GEMVALE_FUZZ_SECONDS:-20}" || status=1
    [ "${GEMVALE_CLEAN_BUILDS:-0}" = 1 ] && rm -rf build-clang
    echo "== fuzz: $((SECONDS - start)) s"
    times+=("fuzz $((SECONDS - start)) s")
    continue
  fi
  scripts/setup.sh "$config"
  case "$config" in
    normal) dir=build ;; sanitize) dir=build-asan ;; clang) dir=build-clang ;; web) dir=build-web ;;
  esac
  echo "== tests ($config)"
  phase=$SECONDS
  set +e
  if [ "$config" = sanitize ] || [ "$config" = clang ]; then
    # The leak checker's thread tracer crashes ("Tracer caught signal 11") at the exit of some
    # GPU test processes when CTest starts them, after their tests passed: Mesa's software
    # rasteriser leaves threads the tracer cannot walk. The GPU cases, and the tests of tools
    # that draw through EGL (label "gpu"), run with the address and undefined-behaviour checks
    # but without the leak check; every other case keeps it.
    run_tests "$dir" 1 -E "$gpu_cases" -LE "^gpu$"
    [ "$result" -ne 0 ] && status=1
    run_tests "$dir" 0 -R "$gpu_cases"
    [ "$result" -ne 0 ] && status=1
    run_tests "$dir" 0 -L "^gpu$"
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
    # The fuzz targets run from the Clang build; the fuzz step removes it.
    [ "$config" = clang ] && [[ " ${configs[*]} " == *" fuzz "* ]] || rm -rf "$dir"
  fi
  echo "== $config: $((SECONDS - start)) s"
  times+=("$config $((SECONDS - start)) s")
done
total=$SECONDS
echo "== times: $(IFS=,; echo "${times[*]}" | sed 's/,/, /g'); total $total s ($((total / 60)) min)"
# CI has 90 minutes; past 60 the run is too close to that limit.
[ "$total" -gt 3600 ] && echo "warning: the whole run took $((total / 60)) minutes, over 60 of CI's 90" >&2
exit $status
