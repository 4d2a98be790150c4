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

# A test exits 0, or 4 when a game was stopped by the safety caps (the summary counts it).
played() {
  local rc=$1 out=$2
  grep -q "^engine errors: 0 games$" "$out" && [ "$rc" -eq 0 ] ||
    { grep -q "^engine errors: [1-9]" "$out" && [ "$rc" -eq 4 ]; }
}
for level in data/levels/demo.match3 tests/data/levels/play-*.match3; do
  name=$(basename "$level" .match3)
  for run in first second; do
    "$play" "$level" --runs "$games" --jobs 8 --table "$tmp/$name.$run.csv" >"$tmp/$name.$run.out" 2>&1
    played $? "$tmp/$name.$run.out" || fail "$name ($run, 8 processes): $(cat "$tmp/$name.$run.out")"
  done
  "$play" "$level" --runs "$games" --jobs 1 --table "$tmp/$name.one.csv" >"$tmp/$name.one.out" 2>&1
  played $? "$tmp/$name.one.out" || fail "$name (1 process): $(cat "$tmp/$name.one.out")"
  [ "$(wc -l <"$tmp/$name.one.csv")" -eq $((games - 1)) ] ||
    fail "$name: not $games lines without a final newline"
  cmp -s "$tmp/$name.first.csv" "$tmp/$name.second.csv" || fail "$name: two runs differ"
  cmp -s "$tmp/$name.first.csv" "$tmp/$name.one.csv" || fail "$name: 8 processes differ from 1"
  grep -m1 '^wins' "$tmp/$name.one.out" | grep -q "^wins without bought moves: [0-9]* of $games " ||
    fail "$name: the summary does not lead with the wins without bought moves: $(cat "$tmp/$name.one.out")"
  # A game the safety caps stopped is never a win.
  awk -F'\t' 'NF > 14 && $11 != 0 { bad = 1 } END { exit bad }' "$tmp/$name.one.csv" ||
    fail "$name: a game stopped by the caps is a win"
  echo "$name: $(grep '^wins' "$tmp/$name.one.out" | tr '\n' ' ')"
done

# Standard error that is not a terminal (a CI log) gets a progress line every tenth of the run.
"$play" --runs 20 --table "$tmp/quiet.csv" >/dev/null 2>"$tmp/quiet.err" || fail "--runs 20 failed"
[ "$(grep -c '^gemvale_play: \[[#.]*\] *[0-9]*/20 games' "$tmp/quiet.err")" -eq 10 ] &&
  grep -q ' 20/20 games' "$tmp/quiet.err" || fail "progress lines: $(cat "$tmp/quiet.err")"

# A table path that cannot be written fails before the first game.
for bad in /proc/x.csv "$tmp"; do
  "$play" --runs 2000 --table "$bad" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 2 ] && grep -q "^gemvale_play: cannot write $bad" "$tmp/err" && [ ! -s "$tmp/out" ] ||
    fail "--table $bad: exit status $rc, $(cat "$tmp/err" "$tmp/out" | head -n3)"
done

# Every line of a table is replayed, move for move, by --as-play-test with the line's seed; the
# summary prints that command for the hardest games.
level=tests/data/levels/play-blockers.match3
"$play" "$level" --runs 12 --jobs 3 --table "$tmp/replay.csv" >"$tmp/replay.out" 2>/dev/null ||
  fail "--runs 12 failed"
hardest=$(sed -n '/^hardest games/{n;p}' "$tmp/replay.out" | sed "s|^ *$play ||")
seed=$(head -n1 "$tmp/replay.csv" | cut -f10)
[ "$hardest" = "$level --seed $seed --as-play-test" ] || fail "the hardest game's command: '$hardest'"
# The line's own columns: the rank and columns 3 to 6 belong to the whole table.
own() { cut -f2,7-; }
while IFS= read -r line; do
  seed=$(cut -f10 <<<"$line")
  record=$("$play" "$level" --seed "$seed" --as-play-test --quiet | sed -n 's/^record: //p')
  [ "$(own <<<"$record")" = "$(own <<<"$line")" ] ||
    fail "seed $seed replays as '$record', the table has '$line'"
done <"$tmp/replay.csv"

# Ctrl-C ends the workers and still writes the games finished so far, and says how many.
setsid "$play" --runs 100000 --jobs 3 --table "$tmp/stopped.csv" >"$tmp/stopped.out" 2>"$tmp/stopped.err" &
pid=$!
sleep 2
kill -INT -- -"$pid"
wait "$pid"
rc=$?
played=$(sed -n 's/^stopped early: \([0-9]*\) of 100000 games played$/\1/p' "$tmp/stopped.out")
[ "$rc" -eq 130 ] && [ -n "$played" ] && [ "$played" -gt 0 ] || fail "Ctrl-C: exit status $rc, $(cat "$tmp/stopped.out")"
[ "$(tail -n1 "$tmp/stopped.csv")" = "stopped early: $played of 100000 games played" ] &&
  [ "$(grep -c $'\t' "$tmp/stopped.csv")" = "$played" ] || fail "Ctrl-C: the table: $(tail -n2 "$tmp/stopped.csv")"
pgrep -s "$pid" >/dev/null && fail "Ctrl-C: workers left running"
# The options the play test needs are checked before anything is played.
"$play" --jobs 2 >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] && grep -q "^gemvale_play: --jobs needs --runs" "$tmp/err" ||
  fail "--jobs without --runs: $(cat "$tmp/err")"
"$play" --runs 0 >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] || fail "--runs 0 accepted"
"$play" --runs 2 --finder worst >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] || fail "--finder worst accepted"
"$play" --runs 2 --hash >/dev/null 2>"$tmp/err"; [ $? -eq 2 ] || fail "--runs with --hash accepted"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all play-test runs agree"
