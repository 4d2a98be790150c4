#!/usr/bin/env bash
# The headless player's replays: a game's saved replay plays the same game (the same result
# and, but for the engine's clock lines, the same transcript), and a file that is no replay,
# or a replay with a move sequence out of order, is refused naming what is wrong. Run from
# the tree root:
#   tests/scripts/play_replay_test.sh PATH/TO/gemvale_play
set -uo pipefail
play="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

grep -q -- "--replay F" <<<"$("$play" --help)" || fail "--help does not tell of --replay"

# Games of the demo and of a fixture level with options that change the game.
games=("--seed 2" "tests/data/levels/play-plain.match3 --seed 4 --score-goal 7 --no-splash")
for game in "${games[@]}"; do
  # shellcheck disable=SC2086
  "$play" $game --transcript "$tmp/played.txt" --save-replay "$tmp/replay.txt" >"$tmp/played.out" 2>"$tmp/err" ||
    fail "$game: the game: $(cat "$tmp/err")"
  "$play" --replay "$tmp/replay.txt" --transcript "$tmp/replayed.txt" >"$tmp/replayed.out" 2>"$tmp/err" ||
    fail "$game: the replay: $(cat "$tmp/err")"
  [ "$(grep '^result:' "$tmp/played.out")" = "$(grep '^result:' "$tmp/replayed.out")" ] ||
    fail "$game: results differ: $(grep '^result:' "$tmp/played.out") / $(grep '^result:' "$tmp/replayed.out")"
  [ "$(grep -E '^move ' "$tmp/played.out")" = "$(grep -E '^move ' "$tmp/replayed.out")" ] ||
    fail "$game: the moves differ"
  [ "$(grep -c . "$tmp/played.txt")" -gt 0 ] || fail "$game: no transcript"
  # A submitted move is named by the object that carried it, which the player's finder takes
  # again from its pool and a replay does not.
  clockless() { grep -v ' onTimestamp(' "$1" | sed 's/^205 onMoveSubmitted(EngineMove#[0-9]*)$/205 onMoveSubmitted(EngineMove)/'; }
  cmp -s <(clockless "$tmp/played.txt") <(clockless "$tmp/replayed.txt") ||
    fail "$game: the transcripts differ"
  grep -qx "replay: $play --replay $tmp/replay.txt" "$tmp/replayed.out" ||
    fail "$game: replay line: $(grep '^replay:' "$tmp/replayed.out")"
done

# The compressed record itself plays as well as its text.
base64 -d "$tmp/replay.txt" >"$tmp/replay.bin"
"$play" --replay "$tmp/replay.bin" --quiet >"$tmp/binary.out" 2>"$tmp/err" || fail "binary replay: $(cat "$tmp/err")"
[ "$(grep '^result:' "$tmp/replayed.out")" = "$(cat "$tmp/binary.out")" ] || fail "binary replay: $(cat "$tmp/binary.out")"

# A replay carries its level: a LEVEL with it, or game options, are bad usage.
"$play" tests/data/levels/play-plain.match3 --replay "$tmp/replay.txt" >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 2 ] && grep -q "carries its level" "$tmp/err" || fail "LEVEL with a replay: $rc $(head -n1 "$tmp/err")"
"$play" --replay "$tmp/replay.txt" --seed 2 >/dev/null 2>"$tmp/err"
rc=$?
[ "$rc" -eq 2 ] && grep -q "it takes no --seed" "$tmp/err" || fail "--seed with a replay: $rc $(head -n1 "$tmp/err")"

# No replay at all.
echo "not base64 !" >"$tmp/text.txt"
"$play" --replay "$tmp/text.txt" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 3 ] && grep -q "^gemvale_play: $tmp/text.txt: not a replay: " "$tmp/err" && [ ! -s "$tmp/out" ] ||
  fail "no replay: exit status $rc, $(cat "$tmp/err")"

# Move sequences out of order are refused before anything is played, naming the command.
python3 tests/tools/bad_replay.py "$tmp"
for case in "decreasing:command 1: move 1 of the sequence has the tick 2, before the tick 5 of the move before it" \
            "negative:command 0: move 0 of the sequence has the negative tick -3"; do
  name=${case%%:*}
  "$play" --replay "$tmp/$name.txt" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  [ "$rc" -eq 3 ] && [ "$(cat "$tmp/err")" = "gemvale_play: $tmp/$name.txt: a bad replay: ${case#*:}" ] &&
    [ ! -s "$tmp/out" ] || fail "$name: exit status $rc, $(cat "$tmp/err")"
done

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
