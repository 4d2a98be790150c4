#!/usr/bin/env bash
# The field tool playing a level by a timed touch script, headless: the scripted game on the
# fixture level (two swipes, the level's two moves) writes its frames, replay and transcript;
# the headless player's replay of it plays the same moves to the same result and, but for
# the engine's clock lines, the same transcript; two runs are the same game; bad scripts and
# bad command lines are refused naming what is wrong, before anything is written; in a window
# a mouse swipe plays (not when GEMVALE_WINDOW_SESSIONS is 0: the window session runs in one
# configuration only). Run from the tree root:
#   tests/scripts/field_play_test.sh PATH/TO/gemvale_field PATH/TO/gemvale_play
set -uo pipefail
tool="$1"
play="$2"
store=tests/data/field-store
level=tests/data/levels/field-play.match3
touches=tests/data/touches/field-play.touches
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$tool" --help)
for named in "gemvale_play --replay" "--touches FILE" "--replay-out FILE" "TIME down X Y"; do
    grep -qF -- "$named" <<<"$help" || fail "--help does not name '$named'"
done

# The scripted game. Its two swipes are the only swaps of the fixture's board that make a
# line (tests/tools/field_play_level.py), and they are its two moves: the game is lost out
# of moves after two turns.
mkdir "$tmp/frames"
"$tool" --seed 3 --touches "$touches" --frames-out "$tmp/frames" --replay-out "$tmp/replay.txt" \
    --transcript-out "$tmp/field.txt" "$store" "$level" >"$tmp/field.out" 2>"$tmp/err" ||
    fail "the scripted game: $(cat "$tmp/err")"
field_result=$(grep '^result:' "$tmp/field.out")
[[ "$field_result" == "result: lost (out_of_moves), score "*", 2 moves played, 0 moves left, 2 turns" ]] ||
    fail "the scripted game's result: $field_result"
grep -qx "touches played: 12 events, [0-9]* ms of field time" "$tmp/field.out" ||
    fail "the script's events: $(cat "$tmp/field.out")"
for name in start swapped last; do
    header=$(head -c 24 "$tmp/frames/$name.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')
    [ "$header" = "89504e470d0a1a0a0000000d494844520000021c000003c0" ] ||
        fail "frame $name: not a 540 x 960 PNG: $header"
done
[ "$(ls "$tmp/frames" | wc -l)" -eq 3 ] || fail "frames written: $(ls "$tmp/frames")"

# The replay played headless: the same moves, result and transcript.
"$play" --replay "$tmp/replay.txt" --transcript "$tmp/replayed.txt" >"$tmp/replayed.out" 2>"$tmp/err" ||
    fail "the replay: $(cat "$tmp/err")"
[ "$(grep -E '^move ' "$tmp/replayed.out" | awk '{print $5, $6, $7, $8}')" = "$(printf 'swap 0,4 > 1,4\nswap 7,7 > 8,7')" ] ||
    fail "the replay's moves: $(grep -E '^move ' "$tmp/replayed.out")"
[ "$(grep '^result:' "$tmp/replayed.out")" = "$field_result" ] ||
    fail "results differ: $field_result / $(grep '^result:' "$tmp/replayed.out")"
# Objects are named by number in the order the engine meets them, which the field's pools and
# the player's do not share; the clock's lines follow the frame steps.
clockless() { grep -v ' onTimestamp(' "$1" | sed 's/EngineMove#[0-9]*/EngineMove/g'; }
[ "$(clockless "$tmp/field.txt" | grep -c .)" -gt 100 ] || fail "the field's transcript is short"
cmp -s <(clockless "$tmp/field.txt") <(clockless "$tmp/replayed.txt") ||
    fail "the transcripts differ: $(diff <(clockless "$tmp/field.txt") <(clockless "$tmp/replayed.txt") | head -n 5)"

# The same script and seed: the same game, clock lines and all, and the same replay.
"$tool" --seed 3 --touches "$touches" --replay-out "$tmp/again.txt" --transcript-out "$tmp/again-field.txt" \
    "$store" "$level" >/dev/null 2>"$tmp/err" || fail "the second run: $(cat "$tmp/err")"
cmp -s "$tmp/field.txt" "$tmp/again-field.txt" || fail "two runs: the transcripts differ"
cmp -s "$tmp/replay.txt" "$tmp/again.txt" || fail "two runs: the replays differ"

# A winning turn far longer than a minute (an end-of-level splash of 68 s of field time): the
# field is waited for while it moves, and the game ends won.
"$tool" --seed 18 --touches tests/data/touches/field-long-splash.touches "$store" \
    tests/data/levels/field-long-splash.match3 >"$tmp/long.out" 2>"$tmp/err" ||
    fail "the long turn: $(cat "$tmp/err")"
grep -q '^result: won (goal_reached), ' "$tmp/long.out" ||
    fail "the long turn's result: $(grep '^result:' "$tmp/long.out")"

# Bad scripts: exit status 3, the file and line named, and nothing written.
# script (\n between lines) | message after "gemvale_field: FILE:"
while IFS='|' read -r script message; do
    printf '%b' "$script" >"$tmp/bad.touches"
    rm -f "$tmp/bad-replay.txt"
    "$tool" --touches "$tmp/bad.touches" --replay-out "$tmp/bad-replay.txt" "$store" "$level" \
        >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [ $rc -eq 3 ] && [ "$(cat "$tmp/err")" = "gemvale_field: $tmp/bad.touches:$message" ] ||
        fail "script '$script': exit status $rc: $(cat "$tmp/err"), expected $message"
    [ ! -e "$tmp/bad-replay.txt" ] && [ ! -s "$tmp/out" ] || fail "script '$script': something was written"
done <<'TABLE'
100 tap 10 10|1: unknown event 'tap' (down, move, up, frame, key, hover or wheel)
# a comment\n\n-5 down 1 1|3: the time '-5' is not a whole number of milliseconds from 0 to 600000
1.5 down 1 1|1: the time '1.5' is not a whole number of milliseconds from 0 to 600000
600001 frame late|1: the time '600001' is not a whole number of milliseconds from 0 to 600000
100 down 1 1\n50 up 1 1|2: the time 50 comes before the time 100 of line 1
0|1: an event is missing after the time (down, move, up, frame, key, hover or wheel)
0 down 1|1: down takes x and y
0 down 541 10\n1 up 1 1|1: x '541' is not a number from 0 to 540
0 down 10 1e3\n1 up 1 1|1: y '1e3' is not a number from 0 to 960
0 down 10 nan\n1 up 1 1|1: y 'nan' is not a number from 0 to 960
0 move 1 1|1: move while the finger is up
0 down 1 1\n1 down 2 2|2: the finger is down already (since line 1)
0 down 1 1 # never lifted\n5 move 2 2\n|1: the finger going down here is never lifted
0 frame ../up|1: the frame name '../up' is not a plain file name (letters, digits, '_', '-' and '.', not starting with '.', at most 64 characters)
0 frame a\n1 frame a|2: the frame 'a' is named again (first on line 1)
0 frame|1: frame takes one name
TABLE

"$tool" --touches "$tmp/none.touches" "$store" "$level" >/dev/null 2>"$tmp/err"
rc=$?
[ $rc -eq 3 ] && [ "$(cat "$tmp/err")" = "gemvale_field: $tmp/none.touches: no such file" ] ||
    fail "missing script: exit status $rc: $(cat "$tmp/err")"

"$tool" --touches "$touches" --replay-out /proc/nonexistent/replay.txt "$store" "$level" >/dev/null 2>"$tmp/err"
rc=$?
[ $rc -eq 2 ] && grep -qxF "gemvale_field: cannot write /proc/nonexistent/replay.txt" "$tmp/err" ||
  fail "unwritable replay: exit status $rc: $(cat "$tmp/err")"

# status | expected message | arguments
while IFS='|' read -r status message args; do
    eval "set -- $args"
    out=$("$tool" "$@" 2>&1)
    rc=$?
    [ $rc -eq "$status" ] || fail "'$args': exit status $rc, expected $status: $out"
    grep -qF -- "$message" <<<"$out" || fail "'$args': no '$message' in: $out"
done <<TABLE
2|--seed takes a 32-bit integer, not '3x'|--seed 3x $store $level
2|--seed takes a 32-bit integer, not '2147483648'|--seed 2147483648 $store $level
2|--touches needs a value|$store $level --touches
2|--frames is for the window; --touches plays headless|--frames 5 --touches $touches $store $level
2|--frames-out writes the frames a --touches script names|--frames-out $tmp $store $level
2|--frames-out: no folder $tmp/none|--touches $touches --frames-out $tmp/none $store $level
2|unknown option --replay|--replay x $store $level
TABLE

# In a window under a virtual X server of the window's size (when xvfb-run is installed): a
# mouse swipe is the first swap, and the replay written at the window's closing plays it.
if [ "${GEMVALE_WINDOW_SESSIONS:-1}" = 0 ]; then
    echo "field play: the window is tested in another configuration"
elif command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 540x960x24" bash -c \
        'python3 tests/tools/window_swipe.py 270 264 270 300 & swipe=$!
         "$0" --frames 600 --seed 3 --replay-out "$1/window.txt" "$2" "$3" >"$1/window.out" 2>"$1/err"
         tool=$?; wait $swipe; swiped=$?
         [ $swiped -eq 77 ] && exit 77; [ $tool -eq 0 ] && [ $swiped -eq 0 ]' \
        "$tool" "$tmp" "$store" "$level"
    rc=$?
    if [ $rc -eq 77 ]; then
        echo "field play: no XTEST library; the window's mouse is not tested"
    else
        [ $rc -eq 0 ] || fail "window run: exit status $rc: $(cat "$tmp/err" "$tmp/window.out")"
        window_result=$(grep '^result:' "$tmp/window.out")
        [[ "$window_result" == "result: stopped (window_closed), score "*", 1 moves played, 1 moves left, 1 turns" ]] ||
            fail "window run: $window_result"
        # A replay that ends before its game does is a stopped game: exit status 4.
        "$play" --replay "$tmp/window.txt" >"$tmp/replayed.out" 2>"$tmp/err"
        rc=$?
        [ $rc -eq 4 ] || fail "window replay: exit status $rc: $(cat "$tmp/err")"
        [ "$(grep -E '^move ' "$tmp/replayed.out" | awk '{print $5, $6, $7, $8}')" = "swap 0,4 > 1,4" ] ||
            fail "window replay's moves: $(grep -E '^move ' "$tmp/replayed.out")"
        [ "$(grep '^result:' "$tmp/replayed.out" | sed 's/(replay_ended)//')" = "${window_result/(window_closed)/}" ] ||
            fail "window replay: $(grep '^result:' "$tmp/replayed.out") / $window_result"
    fi
else
    echo "field play: xvfb-run is not installed; the window is not tested"
fi

[ $failures -eq 0 ] && echo "field play: all checks passed"
exit $((failures > 0))
