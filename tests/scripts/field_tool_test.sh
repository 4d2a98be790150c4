#!/usr/bin/env bash
# The field tool as a command, headless: the loaded frame after each table row's camera keys
# on the three-zone level, the picture it writes, and the messages of a bad command line, a
# missing store and a level that cannot be read; with a display that cannot be reached it runs
# headless; in a window under a virtual X server (when xvfb-run is installed) it draws frames
# until the frame limit (not when GEMVALE_WINDOW_SESSIONS is 0: the window session runs in
# one configuration only). Run from the tree root:
#   tests/scripts/field_tool_test.sh PATH/TO/gemvale_field
set -uo pipefail
tool="$1"
store=tests/data/field-store
level=tests/data/levels/field-zones.match3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# keys | the loaded frame printed last
while IFS='|' read -r keys expected; do
    out=$("$tool" --headless --keys "$keys" "$store" "$level" 2>&1)
    [ $? -eq 0 ] || fail "keys '$keys' failed: $out"
    grep -qx "rendered 540 x 960" <<<"$out" || fail "keys '$keys': no frame rendered: $out"
    got=$(sed -n 's/^loaded frame: //p' <<<"$out")
    [ "$got" = "$expected" ] || fail "keys '$keys': loaded frame '$got', expected '$expected'"
done <<'TABLE'
|rows 0 to 8, columns 0 to 8
n|rows 0 to 8, columns 9 to 17
nn|rows 9 to 17, columns 9 to 17
nnn|rows 0 to 8, columns 0 to 8
s|rows 1 to 7, columns -1 to 9
ss|rows -1 to 9, columns 1 to 7
sss|rows 0 to 8, columns 0 to 8
nu|rows 0 to 8, columns 0 to 8
nnr|rows 0 to 8, columns 0 to 8
TABLE

# The level of the README's command has no zones: a next-zone key changes nothing.
out=$("$tool" --headless --keys n "$store" data/levels/demo.match3 2>&1)
grep -qx "loaded frame: rows 0 to 8, columns 0 to 8" <<<"$out" || fail "demo level: $out"

# --png writes the rendered frame: a PNG of the widget's size.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$tool" --headless --png "$tmp/frame.png" "$store" "$level" >/dev/null 2>&1 || fail "--png failed"
header=$(head -c 24 "$tmp/frame.png" | od -An -tx1 | tr -d ' \n')
[ "$header" = "89504e470d0a1a0a0000000d494844520000021c000003c0" ] ||
  fail "--png: not a 540 x 960 PNG: $header"

# status | expected message | arguments
while IFS='|' read -r status message args; do
    eval "set -- $args"
    out=$("$tool" --headless "$@" 2>&1)
    rc=$?
    [ $rc -eq "$status" ] || fail "'$args': exit status $rc, expected $status: $out"
    grep -qF -- "$message" <<<"$out" || fail "'$args': no '$message' in: $out"
done <<'TABLE'
2|unknown camera key 'x' in --keys|--keys nx tests/data/field-store tests/data/levels/field-zones.match3
2|--frames is for the window; --headless renders one frame|--frames 5 tests/data/field-store tests/data/levels/field-zones.match3
2|--frames takes a count of frames, at least 1|--frames 0 tests/data/field-store tests/data/levels/field-zones.match3
2|unknown option --fly|--fly tests/data/field-store tests/data/levels/field-zones.match3
2|a content store folder and a level file are needed|tests/data/field-store
3|no content store at tests/data/no-store (index/list is missing)|tests/data/no-store tests/data/levels/field-zones.match3
3|tests/data/levels/no-such.match3: no such file|tests/data/field-store tests/data/levels/no-such.match3
2|cannot write /proc/frame.png|--png /proc/frame.png tests/data/field-store tests/data/levels/field-zones.match3
TABLE

# A display that cannot be reached: the window's failure is named and one frame is rendered.
out=$(DISPLAY=:9999 "$tool" "$store" "$level" 2>&1)
[ $? -eq 0 ] || fail "unreachable display failed: $out"
grep -q "^gemvale_field: no window (" <<<"$out" || fail "unreachable display not named: $out"
grep -qx "rendered 540 x 960" <<<"$out" || fail "unreachable display: no frame rendered: $out"

# In a window: the key waits for nothing (the camera stands still at the start), its flight
# ends within the frames, and the frame limit closes the window.
if [ "${GEMVALE_WINDOW_SESSIONS:-1}" = 0 ]; then
    echo "field tool: the window is tested in another configuration"
elif command -v xvfb-run >/dev/null; then
    out=$(xvfb-run -a -s "-screen 0 640x1000x24" "$tool" --frames 150 --keys n "$store" "$level" 2>&1)
    [ $? -eq 0 ] || fail "window run failed: $out"
    grep -qx "window 540 x 960, 150 frames" <<<"$out" || fail "window run: $out"
    grep -qx "loaded frame: rows 0 to 8, columns 9 to 17" <<<"$out" || fail "window flight: $out"
else
    echo "field tool: xvfb-run is not installed; the window is not tested"
fi

[ $failures -eq 0 ] && echo "field tool: all checks passed"
exit $((failures > 0))
