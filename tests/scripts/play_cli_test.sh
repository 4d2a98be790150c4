#!/usr/bin/env bash
# The headless player as a command: warnings reach standard error, the replay line plays the
# same game, a transcript path that cannot be written fails before the game, and a level cut
# short is called damaged. Run from the tree root:
#   tests/scripts/play_cli_test.sh PATH/TO/gemvale_play
set -uo pipefail
play="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The help says what the score is, and the demo has no score goal it cannot reach.
help=$("$play" --help)
grep -q "The score counts the units of the goal tasks done" <<<"$help" || fail "--help does not say what the score is"
demo=$("$play")
grep -qx "goal: level tasks complete (allowFinish)" <<<"$demo" || fail "the demo's goal: $(grep '^goal:' <<<"$demo")"

# A task kind the reader drops is a warning on standard error.
sed 's/"blue"/"bogus"/' tests/data/levels/play-plain.match3 >"$tmp/bogus.match3"
"$play" "$tmp/bogus.match3" --quiet >"$tmp/out" 2>"$tmp/err"
grep -q "^gemvale_play: warning: level-parser: " "$tmp/err" && grep -q "Invalid task type bogus" "$tmp/err" ||
  fail "no warning for the dropped task: $(cat "$tmp/err")"

# The replay line replays the game with every option that changes it.
args=(tests/data/levels/play-plain.match3 --seed 4 --score-goal 7 --no-finish --no-splash
      --preset ambermoor --constants data/engine_constants.json)
first=$("$play" "${args[@]}" --hash)
replay=$(sed -n "s|^replay: $play ||p" <<<"$first")
[ "$replay" = "${args[*]}" ] || fail "replay line: '$replay', expected '${args[*]}'"
eval "set -- $replay"
again=$("$play" "$@" --hash)
[ "$(grep -E '^(result|transcript):' <<<"$first")" = "$(grep -E '^(result|transcript):' <<<"$again")" ] ||
  fail "the replayed game differs"
# Without options the demo replays as itself; a level name the shell would split is quoted.
[ "$(sed -n 's/^replay: //p' <<<"$demo")" = "$play --seed 1" ] || fail "demo replay: $(grep '^replay:' <<<"$demo")"
cp tests/data/levels/play-plain.match3 "$tmp/it's plain.match3"
quoted=$("$play" "$tmp/it's plain.match3" --seed 2 | sed -n "s|^replay: $play ||p")
eval "set -- $quoted"
[ "$1" = "$tmp/it's plain.match3" ] && [ "$#" -eq 3 ] || fail "quoted level: $quoted"

# A transcript that cannot be written fails before anything is played.
"$play" --transcript /proc/missing/transcript.txt >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 2 ] || fail "unwritable transcript: exit status $rc"
grep -q "cannot write /proc/missing/transcript.txt" "$tmp/err" || fail "unwritable transcript: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "unwritable transcript: the game was played: $(head -n3 "$tmp/out")"
# A game that is not played leaves the transcript file as it was.
echo kept >"$tmp/kept.txt"
"$play" tests/data/levels/all-kinds.match3 --transcript "$tmp/kept.txt" >/dev/null 2>&1
"$play" tests/data/levels/all-kinds.match3 --transcript "$tmp/new.txt" >/dev/null 2>&1
[ "$(cat "$tmp/kept.txt")" = kept ] && [ ! -e "$tmp/new.txt" ] || fail "a refused level touched the transcript"
"$play" --quiet --transcript "$tmp/transcript.txt" >"$tmp/out" &&
  [ "$(wc -l <"$tmp/transcript.txt")" -gt 0 ] &&
  grep -q "transcript: $(wc -l <"$tmp/transcript.txt") lines" "$tmp/out" || fail "transcript not written"

# A compressed level or source cut short is a damaged level, not an unknown format.
head -c 300 tests/data/levels/play-20x20.match3 >"$tmp/cut.match3"
head -c 40 tests/data/levels/play-plain.match3 >"$tmp/cut-source.match3"
for level in cut cut-source; do
  "$play" "$tmp/$level.match3" >/dev/null 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 3 ] && grep -q "$tmp/$level.match3: a damaged level: " "$tmp/err" ||
    fail "$level: exit status $rc, $(cat "$tmp/err")"
done

# A compressed level whose inflated archive was changed is a damaged level too.
python3 - tests/data/levels/play-20x20.match3 "$tmp/edited.match3" <<'PY'
import sys, zlib
archive = bytearray(zlib.decompress(open(sys.argv[1], 'rb').read()))
archive[14] ^= 0x55
open(sys.argv[2], 'wb').write(zlib.compress(bytes(archive)))
PY
"$play" "$tmp/edited.match3" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 3 ] && grep -q "^gemvale_play: $tmp/edited.match3: a damaged level: the inflated data is no level archive (invalid archive: " "$tmp/err" ||
  fail "edited archive: exit status $rc, $(cat "$tmp/err")"

# A source level compressed with zlib is neither encoding, and is called so.
python3 -c 'import sys, zlib; sys.stdout.buffer.write(zlib.compress(open(sys.argv[1], "rb").read()))' \
  tests/data/levels/play-plain.match3 >"$tmp/wrapped.match3"
"$play" "$tmp/wrapped.match3" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 3 ] && grep -qx "gemvale_play: $tmp/wrapped.match3: not a level of either encoding: zlib-compressed JSON text (a source level is plain JSON; a compressed level is the binary archive)" "$tmp/err" ||
  fail "zlib-wrapped source: exit status $rc, $(cat "$tmp/err")"

# A level the engine refuses is named once, in one game and in a play test of many processes.
for options in "" "--runs 4 --jobs 3"; do
  # shellcheck disable=SC2086
  "$play" tests/data/levels/all-kinds.match3 $options >/dev/null 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 3 ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "generator_parse_failed: Snail at row" "$tmp/err" ||
    fail "refused level ($options): exit status $rc, $(cat "$tmp/err")"
done

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
