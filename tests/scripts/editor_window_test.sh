#!/usr/bin/env bash
# The editor edited in its SDL window, as a designer edits it: the program opens a copy of the
# level under a virtual X server of the window's size (960 x 640), tests/tools/window_swipe.py
# plays the touch script's clicks, drags, keys and wheel into the window through XTEST once
# the editor has opened the level, and the file the session saves (its last Ctrl+S) holds
# exactly the expected bytes, with no error or warning logged but the missing sound card's.
# Nothing in the session opens a file dialog or a browser: zenity and xdg-open are stand-ins
# on the PATH that record being started; the player's bad scripts are refused by line first.
# Exit status 77 (skipped) without xvfb-run, libX11 or libXtst. Run from the tree root:
#   tests/scripts/editor_window_test.sh PATH/TO/gemvale TOUCHES LEVEL EXPECTED [STRETCH]
# STRETCH (default 1) multiplies the script's times, for builds whose frames are slow; when it
# fails and GEMVALE_WINDOW_KEEP names a folder, the screens at the script's frames, the saved
# level and the program's log are copied there.
set -uo pipefail
store=tests/data/editor-store
# The window of apps/gemvale/main.cpp; the touches' points are its pixels.
size=960x640

if [ "${1:-}" = --in-window ]; then
    # Under xvfb-run: the program, the player, the saved file waited for, the program closed.
    tmp=$2 program=$3 touches=$4 level=$5 expected=$6 stretch=$7
    XDG_DATA_HOME="$tmp/data" PATH="$tmp/bin:$PATH" "$program" "$store" "$level" >"$tmp/out" 2>&1 &
    pid=$!
    begun=$SECONDS
    python3 tests/tools/window_swipe.py --touches "$touches" --size "$size" --stretch "$stretch" \
        --after "$tmp/out" '"editor: opened ' --frames-out "$tmp/frames" --pid $pid \
        >"$tmp/player" 2>&1
    played=$?
    echo "window: the player ended $((SECONDS - begun)) s after the start" >>"$tmp/player"
    # The last key saves; the file is written whole (a new file put in place), so the first
    # look that finds the expected bytes finds all of them. A wrong result waits out the
    # deadline and is shown then.
    deadline=$((SECONDS + 120))
    while [ $played -eq 0 ] && ! cmp -s "$level" "$expected" && [ $SECONDS -lt $deadline ] &&
        kill -0 $pid 2>/dev/null; do
        sleep 0.2
    done
    cmp -s "$level" "$expected" &&
        echo "window: the expected level saved $((SECONDS - begun)) s after the start" \
            >>"$tmp/player"
    # SDL turns the TERM signal into the window's closing: a clean end.
    kill -TERM $pid 2>/dev/null
    for _ in $(seq 600); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    kill -0 $pid 2>/dev/null && kill -KILL $pid
    wait $pid
    echo $? >"$tmp/status"
    exit $played
fi

program="$1"
touches="$2"
level="$3"
expected="$4"
stretch="${5:-1}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The player checks the whole script before it opens the display: exit status 3, the file and
# line named.
# script (\n between lines) | message after "window_swipe: FILE:"
while IFS='|' read -r script message; do
    printf '%b' "$script" >"$tmp/bad.touches"
    out=$(DISPLAY='' python3 tests/tools/window_swipe.py --touches "$tmp/bad.touches" 2>&1)
    rc=$?
    [ $rc -eq 3 ] && [ "$out" = "window_swipe: $tmp/bad.touches:$message" ] ||
        fail "script '$script': exit status $rc: $out, expected $message"
done <<'TABLE'
100 tap 1 1|1: unknown event 'tap' (down, move, up, frame, key, hover or wheel)
0 key s hyper|1: the modifier 'hyper' is not one of shift, ctrl, alt and super
0 key z ctrl+shift\n1 key Control_L up|2: the key Control_L is released while up
0 key Control_L down\n5 key s|1: the key Control_L going down here is never released
0 key down 200|1: the key code 200 has no key in a window
0 wheel 1 1 0.5|1: the wheel delta '0.5' is not a whole number of clicks (a window's wheel turns by clicks)
0 down 961 1\n1 up 1 1|1: x '961' is not a number from 0 to 960
5 hover 1 1\n1 hover 1 1|2: the time 1 comes before the time 5 of line 1
TABLE

# Without the virtual display or XTEST the window is skipped (unless a check above failed).
skip() { echo "editor window: $1; skipped"; exit $((failures > 0 ? 1 : 77)); }
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
python3 -c 'import ctypes; ctypes.CDLL("libX11.so.6"); ctypes.CDLL("libXtst.so.6")' 2>/dev/null ||
    skip "no libX11 or libXtst (XTEST)"
for f in "$touches" "$level" "$expected"; do
    [ -f "$f" ] || { echo "FAIL: no file $f"; exit 1; }
done
mkdir "$tmp/data" "$tmp/bin" "$tmp/frames"
for stand_in in zenity xdg-open; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/started"\nexit 1\n' "$stand_in" "$tmp" \
        >"$tmp/bin/$stand_in"
    chmod +x "$tmp/bin/$stand_in"
done
edited="$tmp/$(basename "$level")"
cp "$level" "$edited"

xvfb-run -a -s "-screen 0 ${size}x24" bash "$0" --in-window "$tmp" "$program" "$touches" \
    "$edited" "$expected" "$stretch"
rc=$?
cat "$tmp/player"
[ $rc -eq 77 ] && skip "no XTEST on the virtual display"
[ $rc -eq 0 ] || fail "the player: exit status $rc"
[ "$(cat "$tmp/status" 2>/dev/null)" = 0 ] ||
    fail "the editor's exit status $(cat "$tmp/status" 2>/dev/null): $(tail -n 20 "$tmp/out")"
grep -q '^info lua-startup: Startup script done!' "$tmp/out" ||
    fail "the start script did not finish"
# The virtual server has no sound card; any other warning is the session's.
grep -E '^(error|fatal) ' "$tmp/out" && fail "errors logged"
grep -E '^warning ' "$tmp/out" | grep -v '^warning app: No audio output (' &&
    fail "warnings logged"
cmp -s "$edited" "$expected" ||
    fail "the saved level differs from $expected: $(diff "$expected" "$edited" | head -n 40)"
[ -e "$tmp/started" ] && fail "the session started a dialog or an opener: $(cat "$tmp/started")"
if [ $failures -ne 0 ]; then
    echo "the program's log:"
    tail -n 40 "$tmp/out"
    # The screens at the script's frames, and the saved file, for a look at what went wrong.
    if [ -n "${GEMVALE_WINDOW_KEEP:-}" ]; then
        mkdir -p "$GEMVALE_WINDOW_KEEP" &&
            cp "$tmp"/frames/* "$edited" "$tmp/out" "$GEMVALE_WINDOW_KEEP/"
        echo "the frames, the saved level and the log are in $GEMVALE_WINDOW_KEEP"
    fi
    exit 1
fi
echo "editor window: all checks passed"
