#!/usr/bin/env bash
# README's play-test command, as README writes it, run in a fresh working folder: the table
# named relative to that folder is written there, and so is one in folders that do not exist
# yet. Run from the tree root:
#   tests/scripts/play_readme_table.sh PATH/TO/gemvale_play
set -uo pipefail
play=$(realpath "$1")
readme=$(realpath README.md)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

command=$(sed -n 's/^ *\(scripts\/run\.sh\|build\/gemvale_play\) \(--runs .*--table .*\)$/\2/p' "$readme")
[ -n "$command" ] || { echo "FAIL: README has no play-test command with --table"; exit 1; }
read -r -a words <<<"$command"
games=$(sed -n 's/.*--runs \([0-9]*\).*/\1/p' <<<"$command")
table=$(sed -n 's/.*--table \([^ ]*\).*/\1/p' <<<"$command")
echo "README: $command"

cd "$tmp" || exit 1
"$play" "${words[@]}" >out 2>err || fail "the README command: $(cat err)"
[ -f "$tmp/$table" ] || fail "no $table in the working folder: $(cat err)"
[ "$(wc -l <"$tmp/$table")" -eq $((games - 1)) ] || fail "$table: not $games lines"
grep -q "^table: $table$" out || fail "the summary names another table: $(grep '^table:' out)"

# The same table again, in folders made on the way.
table2="nested/deeper/$table"
"$play" --runs 3 --table "$table2" >out 2>err || fail "--table $table2: $(cat err)"
[ "$(wc -l <"$tmp/$table2")" -eq 2 ] || fail "$table2: not 3 lines"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the README's table is written"
