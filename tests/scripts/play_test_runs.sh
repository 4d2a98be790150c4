#!/usr/bin/env bash
# The play test on every fixture level and the demo: GAMES games (100 by default) give the
# same result table twice, and the same table in one process as in eight. Run from the tree
# root:
#   tests/scripts/play_test_runs.sh PATH/TO/gemvale_play [GAMES]
set -uo pipefail
play="$1"
games="${2:-100}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for level in data/levels/demo.match3 tests/data/levels/play-*.match3; do
  name=$(basename "$level" .match3)
  for run in first second; do
    "$play" "$level" --runs "$games" --jobs 8 --table "$tmp/$name.$run.csv" >"$tmp/$name.$run.out" 2>&1 ||
      fail "$name ($run, 8 processes): $(cat "$tmp/$name.$run.out")"
  done
  "$play" "$level" --runs "$games" --jobs 1 --table "$tmp/$name.one.csv" >"$tmp/$name.one.out" 2>&1 ||
    fail "$name (1 process): $(cat "$tmp/$name.one.out")"
  [ "$(wc -l <"$tmp/$name.one.csv")" -eq $((games - 1)) ] ||
    fail "$name: not $games lines without a final newline"
  cmp -s "$tmp/$name.first.csv" "$tmp/$name.second.csv" || fail "$name: two runs differ"
  cmp -s "$tmp/$name.first.csv" "$tmp/$name.one.csv" || fail "$name: 8 processes differ from 1"
  grep -q "^wins: [0-9]* of $games " "$tmp/$name.one.out" || fail "$name: no summary: $(cat "$tmp/$name.one.out")"
  echo "$name: $(grep '^wins:' "$tmp/$name.one.out")"
done

# Standard error that is not a terminal gets no progress bar.
"$play" --runs 3 --table "$tmp/quiet.csv" >/dev/null 2>"$tmp/quiet.err" || fail "--runs 3 failed"
[ ! -s "$tmp/quiet.err" ] || fail "progress written to a file: $(cat "$tmp/quiet.err")"
# The options the play test needs are checked before anything is played.
"$play" --jobs 2 >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] && grep -q "^gemvale_play: --jobs needs --runs" "$tmp/err" ||
  fail "--jobs without --runs: $(cat "$tmp/err")"
"$play" --runs 0 >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] || fail "--runs 0 accepted"
"$play" --runs 2 --finder worst >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] || fail "--finder worst accepted"
"$play" --runs 2 --hash >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] || fail "--runs with --hash accepted"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all play-test runs agree"
