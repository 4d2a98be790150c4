#!/usr/bin/env bash
# Builds the libFuzzer targets in the Clang configuration's build, build-clang (Clang 14, ASan +
# UBSan, the developer build), and runs them:
#   scripts/fuzz.sh [target|all] [seconds]
# A target is named as in fuzz/targets/fuzz_<target>.cpp (archive, json, level_source, ...);
# without one (or with "all") every target runs, each for the given seconds
# (default 20), several side by side (GEMVALE_FUZZ_PARALLEL, default the cores up to 8);
# GEMVALE_JOBS=n limits the parallel build jobs (at most 6). Corpora grow in
# build-clang/corpus/<target> and are seeded on every run from the seed maker,
# fuzz/corpus/<target>/ and the fixtures in tests/data/. Faulting inputs are kept in
# build-clang/artifacts/<target>/, each run's output in build-clang/logs/<target>.log.
# Exits non-zero when any target finds a fault. Extra libFuzzer options may be given in
# FUZZ_OPTIONS, e.g. FUZZ_OPTIONS="-fork=1 -ignore_crashes=1" to keep going after a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-all}"
seconds="${2:-20}"
case "$seconds" in
  '' | *[!0-9]*) echo "seconds must be a whole number, got '$seconds'" >&2; exit 2 ;;
esac

mapfile -t all < <(cd fuzz/targets && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
if [ "$target" = all ]; then
  targets=("${all[@]}")
else
  target="${target#fuzz_}"
  if [ ! -f "fuzz/targets/fuzz_$target.cpp" ]; then
    echo "unknown fuzz target '$target' (expected all or one of: ${all[*]})" >&2
    exit 2
  fi
  targets=("$target")
fi

# The targets are linked in the Clang configuration's build (build-clang), from the objects its
# tests use; that configuration built already, this only checks that they are up to date.
# GEMVALE_JOBS=n limits the parallel build jobs (at most 6: the instrumented unity batches are
# large).
dir=build-clang
jobs="${GEMVALE_JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && jobs=6
phase=$SECONDS
GEMVALE_JOBS=$jobs scripts/setup.sh clang fuzz_all
echo "== build (fuzz): $((SECONDS - phase)) s"
phase=$SECONDS

rm -rf "$dir/seeds"
"$dir/fuzz/fuzz_seeds" "$dir/seeds" tests/data/levels data/engine_constants.json

# The fixtures in tests/data/ that each target reads as they are.
fixtures() {
  case "$1" in
    level_source | level_play | json)
      ls tests/data/levels/*.match3 tests/data/levels/errors/*.match3 ;;
    game_tunables)
      ls tests/data/tunables/*.json ;;
  esac
}

# The dictionary of a target that reads JSON text: the JSON tokens of fuzz/dict/json.dict and
# the quoted texts (keys and ids) of the target's seeds and fixtures.
dictionary() {
  local t="$1" out="$dir/dict/$1.dict"
  case "$t" in
    level_source | level_play | engine_play | demo_config | json | move | environment | game_tunables | batch_answer | \
      page_answer | purchase_answer | inapp_answer | runtime_config) ;;
    *) return 0 ;;
  esac
  mkdir -p "$dir/dict"
  cat fuzz/dict/json.dict >"$out"
  { if [ -d "$dir/seeds/$t" ]; then cat "$dir/seeds/$t"/*; fi
    if [ -d "fuzz/corpus/$t" ]; then cat "fuzz/corpus/$t"/*; fi
    fixtures "$t" | xargs -r cat; } |
    { grep -aoE '"[A-Za-z0-9_.#-]{1,40}"' || true; } | sort -u | sed 's/"/\\"/g; s/.*/"&"/' >>"$out"
  echo "$out"
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$dir/logs"

# Runs one target: seeds its corpus, fuzzes it for the given seconds and writes its line of
# the summary (and, on a fault, the lines that say what) to $dir/logs/<target>.summary; exits
# non-zero on a fault.
run_target() {
  local t="$1"
  local corpus="$dir/corpus/$t"
  local artifacts="$dir/artifacts/$t"
  local summary="$dir/logs/$t.summary"
  mkdir -p "$corpus" "$artifacts"
  # A corpus grows on every run; past a few thousand files it is cut down to the inputs
  # that still add coverage, so that loading it stays quick.
  if [ "$(ls "$corpus" | wc -l)" -gt 2000 ]; then
    rm -rf "$corpus.merged" && mkdir -p "$corpus.merged"
    if "$dir/fuzz/fuzz_$t" -merge=1 -timeout=10 -rss_limit_mb=2048 "$corpus.merged" "$corpus" \
      >"$dir/logs/$t.merge.log" 2>&1; then
      rm -rf "$corpus" && mv "$corpus.merged" "$corpus"
    else
      rm -rf "$corpus.merged"
    fi
  fi
  [ -d "$dir/seeds/$t" ] && cp -r "$dir/seeds/$t/." "$corpus/"
  # The engine target starts from the level archives' seeds as well as the level fixtures.
  if [ "$t" = level_play ] && [ -d "$dir/seeds/level_archive" ]; then
    cp -r "$dir/seeds/level_archive/." "$corpus/"
  fi
  [ -d "fuzz/corpus/$t" ] && cp -r "fuzz/corpus/$t/." "$corpus/"
  local f
  while read -r f; do
    [ -n "$f" ] && cp "$f" "$corpus/fixture-$(basename "$f")"
  done < <(fixtures "$t")
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$artifacts/")
  local dict
  dict="$(dictionary "$t")"
  [ -n "$dict" ] && options+=(-dict="$dict")
  local extra
  read -r -a extra <<<"${FUZZ_OPTIONS:-}"
  options+=("${extra[@]}")

  local log="$dir/logs/$t.log" start=$SECONDS status=ok
  "$dir/fuzz/fuzz_$t" "${options[@]}" "$corpus" >"$log" 2>&1 || status=FAULT
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-18s %-5s %4ds  %s runs, corpus %s files\n' "$t" "$status" $((SECONDS - start)) \
    "${runs:-?}" "$(ls "$corpus" | wc -l)" >"$summary"
  if [ "$status" = FAULT ]; then
    grep -E "== fuzz fault|ERROR: |SUMMARY: |runtime error|Test unit written" "$log" | head -n 12 |
      sed 's/^/    /' >>"$summary"
    return 1
  fi
}

# Each target runs on one core, so several run side by side: GEMVALE_FUZZ_PARALLEL at a time
# (default: the cores, at most 8, each target taking up to 2 GB), each for the full seconds.
parallel="${GEMVALE_FUZZ_PARALLEL:-$(nproc)}"
[ -z "${GEMVALE_FUZZ_PARALLEL:-}" ] && [ "$parallel" -gt 8 ] && parallel=8
case "$parallel" in
  '' | *[!0-9]* | 0) echo "GEMVALE_FUZZ_PARALLEL must be a whole number above 0, got '$parallel'" >&2; exit 2 ;;
esac
declare -A pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$t" &
  pids[$t]=$!
done
failed=()
for t in "${targets[@]}"; do
  wait "${pids[$t]}" || failed+=("$t")
  cat "$dir/logs/$t.summary"
done

echo "== fuzz runs: $((SECONDS - phase)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with faults: ${failed[*]} (see $dir/logs/ and $dir/artifacts/)" >&2
  exit 1
fi
