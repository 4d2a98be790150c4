#!/usr/bin/env bash
# Every command of README.md but the set-up and test commands, run as a newcomer runs it, from
# a fresh folder outside the tree (the tree's paths in it made absolute, the files it writes
# left in that folder), one after the other in README's order: each must give its exit status
# and print the line README shows for it. A README command missing from the table below, or a
# table command or line missing from README, fails too, so that the README stays true.
# scripts/run.sh runs from a copy whose set-up is a stand-in and whose player is the build's.
#   tests/scripts/readme_commands_test.sh TREE BUILD_FOLDER
set -uo pipefail
tree=$(realpath "$1")
build=$(realpath "$2")
readme="$tree/README.md"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The set-up and test commands, which build and test the tree themselves.
skipped=("scripts/setup.sh" "scripts/test.sh" "scripts/setup.sh web" "scripts/test.sh web")
# README command, exit status and a line of its output that README shows (empty: none
# shown), separated by tabs.
table=$(cat <<'TABLE'
scripts/run.sh	0	result: won (goal_reached), score 30, 5 moves played, 20 moves left, 5 turns
build/gemvale_play tests/data/levels/play-tiles.match3 --seed 3 --save-replay game.replay	0	
build/gemvale_play --replay game.replay	0	
build/gemvale_play --runs 100 --jobs 4 --table demo.csv	0	wins without bought moves: 100 of 100 (100.0%)
build/gemvale tests/data/app-store	0	info lua-startup: Startup script done!
build/gemvale tests/data/match-store	0	trace lua-print: "single: score=17 target=20 turn=9 turnsLeft=0 completed=true finished=false undo=true undos=0 moves=6,5,6,5,4,3,2,1,0,3,2,1,0 time=25"
build/gemvale --headless tests/data/match-store | sed -n 's/.*"replay: single \(.*\)"/\1/p' >single.replay	0	
build/gemvale_play --replay single.replay tests/data/match-levels/single.match3	0	
build/gemvale_field tests/data/field-store data/levels/demo.match3	0	loaded frame: rows 0 to 8, columns 0 to 8
build/gemvale_benchmarks --benchmark_filter=BM_LevelReadSource	0	
TABLE
)

# README's commands: its indented lines that start with a program of the tree.
mapfile -t commands < <(sed -n 's/^    \(\(scripts\|build\)\/.*\)$/\1/p' "$readme")
mapfile -t shown < <(sed -n 's/^    \(.*\)$/\1/p' "$readme")
known() { grep -qxF -- "$1" < <(cut -f1 <<<"$table"; printf '%s\n' "${skipped[@]}"); }
for command in "${commands[@]}"; do
  known "$command" || fail "README's command is not tested here: $command"
done

# A copy of scripts/run.sh whose set-up does nothing and whose player is the build's.
mkdir -p "$tmp/tree/scripts" "$tmp/tree/build" "$tmp/work"
cp "$tree/scripts/run.sh" "$tmp/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tmp/tree/scripts/setup.sh"
chmod +x "$tmp/tree/scripts/setup.sh"
ln -s "$build/gemvale_play" "$tmp/tree/build/gemvale_play"
cd "$tmp/work" || exit 1
# The window's commands run headless, as on a machine without a display; the storage folder
# is the test's own.
unset DISPLAY WAYLAND_DISPLAY
export XDG_DATA_HOME="$tmp/storage"

while IFS=$'\t' read -r command status line; do
  grep -qxF -- "$command" < <(printf '%s\n' "${commands[@]}") || { fail "not in README: $command"; continue; }
  [ -z "$line" ] || grep -qxF -- "$line" < <(printf '%s\n' "${shown[@]}") ||
    fail "README does not show the line: $line"
  program=$(sed -n 's/^\(build\/[^ ]*\).*/\1/p' <<<"$command")
  if [ -n "$program" ] && [ ! -x "$build/${program#build/}" ]; then
    echo "skipped (not built here): $command"
    continue
  fi
  # The tree's programs and paths, made absolute; scripts/ is the copy's.
  run=$(sed -E -e "s#(^| )build/#\1$build/#g" -e "s#(^| )scripts/#\1$tmp/tree/scripts/#g" \
               -e "s#(^| )(tests|data)/#\1$tree/\2/#g" <<<"$command")
  started=$SECONDS
  out=$(timeout 120 bash -c "$run" 2>&1)
  rc=$?
  echo "$((SECONDS - started)) s: $command"
  [ $rc -eq "$status" ] || { fail "$command: exit status $rc, expected $status: $(tail -n 5 <<<"$out")"; continue; }
  [ -z "$line" ] || grep -qxF -- "$line" <<<"$out" || fail "$command: no line '$line' in: $(tail -n 5 <<<"$out")"
done <<<"$table"

[ $failures -eq 0 ] && echo "README's commands: all passed"
exit $((failures > 0))
