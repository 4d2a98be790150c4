#!/usr/bin/env bash
# The player, the field tool, the application and scripts/run.sh run from a folder outside the
# tree, as a user runs them: paths relative to that folder, the tree's own files found from
# the program, printed commands that run as printed, tables never overwritten, and one set of
# messages and exit statuses. One case a run:
#   tests/scripts/tools_anywhere_test.sh CASE TREE PATH/TO/gemvale_play PATH/TO/gemvale_field \
#       PATH/TO/gemvale
# (the field tool and the application are needed by the cases that run them).
set -uo pipefail
case_name="$1"
tree=$(realpath "$2")
play=$(realpath "$3")
field=${4:+$(realpath "$4")}
app=${5:+$(realpath "$5")}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
store="$tree/tests/data/field-store"
demo="$tree/data/levels/demo.match3"
cd "$tmp" || exit 1

case "$case_name" in
field_tree_files)
  # The engine configuration is the tree's, found from the program.
  out=$("$field" --headless "$store" "$demo" 2>&1)
  rc=$?
  [ $rc -eq 0 ] && grep -qx "rendered 540 x 960" <<<"$out" || fail "field tool: exit status $rc: $out"
  ;;

run_relative_paths)
  # scripts/run.sh of a tree (its set-up a stand-in here, its player the build's) resolves the
  # paths given against the caller's folder.
  mkdir -p tree/scripts tree/build work
  cp "$tree/scripts/run.sh" tree/scripts/
  printf '#!/bin/sh\nexit 0\n' >tree/scripts/setup.sh
  chmod +x tree/scripts/setup.sh
  ln -s "$play" tree/build/gemvale_play
  cp "$tree/tests/data/levels/play-plain.match3" work/mylevel.match3
  cd work || exit 1
  out=$(../tree/scripts/run.sh mylevel.match3 --quiet 2>&1)
  [ $? -eq 0 ] && grep -q "^result: " <<<"$out" || fail "run.sh mylevel.match3: $out"
  out=$(../tree/scripts/run.sh mylevel.match3 --runs 2 --table x.csv 2>&1)
  [ $? -eq 0 ] || fail "run.sh --table x.csv: $out"
  [ -f x.csv ] && [ ! -e ../tree/x.csv ] || fail "the table is not in the caller's folder"
  grep -qx "table: x.csv" <<<"$out" || fail "the summary names another table: $out"
  cd "$tmp" || exit 1
  # Stray tables in the checkout stay out of git status.
  if command -v git >/dev/null && git -C "$tree" rev-parse 2>/dev/null; then
    git -C "$tree" check-ignore -q --no-index x.csv || fail ".gitignore does not keep x.csv out"
  fi
  ;;

unique_tables)
  # Play tests of the same level finishing in the same second each keep their own table; a
  # finder that is not the default is named in it.
  export XDG_DATA_HOME="$tmp/storage"
  for i in 1 2 3 4; do
    "$play" "$demo" --runs 2 --quiet >"out.$i" 2>&1 &
  done
  wait
  "$play" "$demo" --runs 2 --finder best --quiet >out.best 2>&1 || fail "--finder best: $(cat out.best)"
  tables=$(sed -n 's/^table: //p' out.* | sort -u)
  [ "$(grep -c . <<<"$tables")" -eq 5 ] || fail "not five tables: $tables $(cat out.*)"
  while read -r table; do
    [ -f "$table" ] && [ "$(wc -l <"$table")" -eq 1 ] || fail "$table: not a table of two games"
  done <<<"$tables"
  [ "$(find storage -name '*.csv' | wc -l)" -eq 5 ] || fail "files: $(find storage -type f)"
  grep -q "^table: .*/QA/demo\.[-0-9 ]* (2, best)\.csv$" out.best || fail "the finder: $(cat out.best)"
  ;;

printed_commands)
  # The replay line, the hardest games' commands and the replay's own line run as printed,
  # from the folder the player ran in, with the program as it was typed.
  program=$(realpath --relative-to=. "$play")
  cp "$tree/tests/data/levels/play-plain.match3" "my level.match3"
  first=$("$program" "my level.match3" --seed 3 --save-replay r/replay.txt 2>&1) || fail "the game: $first"
  line=$(sed -n 's/^replay: //p' <<<"$first")
  [ "$line" = "$program 'my level.match3' --seed 3" ] || fail "replay line: $line"
  again=$(eval "$line" 2>&1) || fail "'$line': $again"
  [ "$(grep '^result:' <<<"$first")" = "$(grep '^result:' <<<"$again")" ] || fail "'$line' plays another game"
  replayed=$("$program" --replay r/replay.txt 2>&1) || fail "the replay: $replayed"
  line=$(sed -n 's/^replay: //p' <<<"$replayed")
  [ "$line" = "$program --replay r/replay.txt" ] || fail "the replay's line: $line"
  out=$(eval "$line" 2>&1) && grep -q "^result: " <<<"$out" || fail "'$line': $out"
  test=$("$program" "my level.match3" --runs 3 --table t.csv 2>&1) || fail "the play test: $test"
  hardest=$(sed -n '/^hardest games/,/^table:/p' <<<"$test" | sed -n 's/^  //p')
  [ "$(grep -c . <<<"$hardest")" -eq 3 ] || fail "not three hardest games: $test"
  while read -r line; do
    out=$(eval "$line" 2>&1) && grep -q "^record: " <<<"$out" || fail "'$line': $out"
  done <<<"$hardest"
  ;;

replay_named_level)
  # A replay that names its level without carrying it needs the level of that hash.
  python3 "$tree/tests/tools/bad_replay.py" .
  plain="$tree/tests/data/levels/play-plain.match3"
  hash=$(sha1sum "$plain" | cut -d' ' -f1)
  "$play" --replay named.txt >out 2>err
  rc=$?
  expected="gemvale_play: named.txt: the replay does not carry its level: it plays the level '7' (hash $hash); give the level file after the replay: $play --replay named.txt LEVEL.match3"
  [ $rc -eq 3 ] && [ "$(cat err)" = "$expected" ] && [ ! -s out ] || fail "no level: exit status $rc: $(cat err)"
  "$play" --replay named.txt "$demo" >out 2>err
  rc=$?
  [ $rc -eq 3 ] && grep -qx "gemvale_play: named.txt: the replay plays the level '7' (hash $hash); $demo is another version (hash $(sha1sum "$demo" | cut -d' ' -f1))" err ||
    fail "another level: exit status $rc: $(cat err)"
  "$play" --replay named.txt "$plain" >out 2>err
  grep -q "^replay named.txt: level $plain (source), seed 1" out || fail "the named level: $(cat out err)"
  ;;

field_headless_chips)
  # The headless frame shows the board as the window does: the demo's chips are on it.
  "$field" --headless --png frame.png "$store" "$demo" >out 2>&1 || fail "field tool: $(cat out)"
  python3 - frame.png <<'PY' || fail "the frame shows no chips"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, rows, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height = struct.unpack(">II", body[:8])
    elif kind == b"IDAT":
        rows += body
    pos += 12 + length
raw = zlib.decompress(rows)
stride = width * 4 + 1
pixels, previous = [], bytearray(width * 4)
for y in range(height):
    line = bytearray(raw[y * stride + 1:(y + 1) * stride])
    f = raw[y * stride]
    for i in range(len(line)):
        a = line[i - 4] if i >= 4 else 0
        b = previous[i]
        c = previous[i - 4] if i >= 4 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    pixels.append(line)
    previous = line
# The colours inside the 9 x 9 cells (54 px, the board's corner at 28, 238): the ground
# alone has its two cell colours, the chips come in five and more.
colours = set()
for row in range(9):
    for column in range(9):
        x, y = 28 + 54 * column + 12, 238 + 54 * row + 12
        colours.add(tuple(pixels[y][4 * x:4 * x + 3]))
print("colours in the cells:", len(colours))
sys.exit(0 if len(colours) >= 5 else 1)
PY
  ;;

exit_statuses)
  # One set of messages and exit statuses: the same input fault gives the same status and the
  # same words in each program that reads it.
  cp -r "$store" nosettings
  rm nosettings/settings.json
  head -c 300 "$tree/tests/data/levels/play-20x20.match3" >cut.match3
  mkdir folder
  # program | status | standard error's line | arguments
  while IFS='|' read -r program status message args; do
    eval "set -- $args"
    out=$("${!program}" "$@" 2>&1 >/dev/null)
    rc=$?
    [ $rc -eq "$status" ] || fail "$program $args: exit status $rc, expected $status: $out"
    grep -qxF -- "$message" <<<"$out" || fail "$program $args: no line '$message' in: $out"
    [ "$(grep -c . <<<"$out")" -le 2 ] || fail "$program $args: more than the message: $out"
  done <<'TABLE'
app|3|gemvale: the settings record nosettings/settings.json is missing|--headless --frames 1 nosettings
field|3|gemvale_field: the settings record nosettings/settings.json is missing|--headless nosettings "$demo"
app|3|gemvale: no content store at nowhere (index/list is missing)|--headless nowhere
field|3|gemvale_field: no content store at nowhere (index/list is missing)|--headless nowhere "$demo"
play|3|gemvale_play: missing.match3: no such file|missing.match3
field|3|gemvale_field: missing.match3: no such file|--headless "$store" missing.match3
play|3|gemvale_play: folder: is a directory, not a file|folder
field|3|gemvale_field: folder: is a directory, not a file|--headless "$store" folder
play|2|gemvale_play: cannot write folder/x/y/|--transcript folder/x/y/
field|2|gemvale_field: cannot write folder/x/y/|--headless --png folder/x/y/ "$store" "$demo"
play|2|gemvale_play: unknown option --bogus|--bogus
field|2|gemvale_field: unknown option --bogus|--bogus "$store" "$demo"
app|2|gemvale: unknown option --bogus|--bogus "$store"
play|2|(gemvale_play --help lists the options)|--bogus
field|2|(gemvale_field --help lists the options)|--bogus "$store" "$demo"
app|2|(gemvale --help lists the options)|--bogus "$store"
TABLE
  # A damaged level: the same status and words from the player and the field tool.
  for program in play field; do
    args=(cut.match3)
    [ $program = field ] && args=(--headless "$store" cut.match3)
    out=$("${!program}" "${args[@]}" 2>&1 >/dev/null)
    rc=$?
    [ $rc -eq 3 ] && grep -q "^gemvale_$program: cut.match3: a damaged level: " <<<"$out" ||
      fail "$program: damaged level: exit status $rc: $out"
  done
  ;;

play_test_caps)
  # Games stopped by the safety caps: a distinct exit status after the summary and the table.
  python3 - "$tree/tests/data/levels/play-plain.match3" cascade.match3 <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
# Generators with no colour weights drop one colour for ever: every fall matches again.
for generator in level["field"]["generators"]:
    generator["weight"] = []
json.dump(level, open(sys.argv[2], "w"))
PY
  "$play" cascade.match3 --runs 2 --table capped.csv >out 2>err
  rc=$?
  [ $rc -eq 4 ] || fail "capped games: exit status $rc: $(cat out err)"
  grep -qx "engine errors: 2 games (seeds 1, 2)" out && grep -qx "table: capped.csv" out ||
    fail "capped games: no summary: $(cat out)"
  [ "$(grep -c 'engine error$' capped.csv)" -eq 2 ] || fail "capped games: the table: $(cat capped.csv)"
  # The summary's units and names.
  "$play" "$demo" --runs 2 --table plain.csv >out 2>err || fail "two games: $(cat err)"
  grep -q "^mean shortfall: [0-9.]* goal units a game$" out || fail "shortfall: $(cat out)"
  grep -q "^lost (no_more_reshuffles): " out || fail "the reshuffle loss: $(cat out)"
  # Options refused with a message; the table and the transcript both make their folders.
  while IFS='|' read -r message args; do
    eval "set -- $args"
    out=$("$play" "$@" 2>&1 >/dev/null)
    rc=$?
    [ $rc -eq 2 ] && grep -qxF "gemvale_play: $message" <<<"$out" || fail "$args: exit status $rc: $out"
  done <<'TABLE'
--score-goal needs a score from 1|--score-goal -1
--table needs a file name|--runs 2 --table ""
--transcript needs a file name|--transcript ""
TABLE
  "$play" --runs 2 --table new/a/t.csv >/dev/null 2>&1 && [ -f new/a/t.csv ] || fail "--table new/a/t.csv"
  "$play" --quiet --transcript new/b/t.txt >/dev/null 2>&1 && [ -s new/b/t.txt ] || fail "--transcript new/b/t.txt"
  ;;

*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac

[ $failures -eq 0 ] && echo "$case_name: all passed"
exit $((failures > 0))
