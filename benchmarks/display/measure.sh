#!/usr/bin/env bash
# Instructions per display frame and per particle step (a busy system, and one of two-node
# segments) under callgrind, at 1,000, 4,000 and 16,000 nodes or particles, with each fourfold step's ratio (the bound is 4.4), and per widget
# of 500 over nested blocks for a resize (bound 3,000) and a still frame (bound 250), and per
# scroller update (bound 200; symbols bound at load, so first calls' lookups do not count),
# and 1,000 widgets laid out from Lua against the same in C++ in one run (ratio bound 3), and
# per draw one glowing shoutout title of 1280 x 288 pixels (printed, no bound), and the
# editor canvas's still frame of a 20 x 20 level of chips and covers against the same
# pictures as SpriteInstances in one list (bound 1.3), its scroll by one column of a
# 20-column view against a full redraw of that view (bound 1/6; a 40-column view beside it,
# printed), and the heap allocations of a still
# frame and of a warm scroll (bound 0), the snake tool's stroke across ten cells against
# its ten cover puts with their reports, over chips and over empty cells (bound 1.3), the
# chip tool's 40-cell drag on a 20 x 20 level per cell against modifyChipType with its report
# and view reload alone (bound 1.1), a painted cell of a 20 x 20 level through the canvas
# widget (primitive, report, mark and view reloads) against those view reloads alone
# (bound 1.2) and a 40-cell stroke against 40 such cells and the commit of a one-cell stroke
# (bound 40 cells + 1.1 commits, one snapshot), and the opponent spinner's own part of a
# frame, its scripts' GenerateRandomProfile left out, with a candidate every frame and every
# 0.1 s (bound 40,000), beside the whole frames over the same frame with it hidden, and the
# avatars' resident load-query, slicing and disc frames (bounds at their blocks):
#   benchmarks/display/measure.sh [PROGRAM]   (default: build/gemvale_benchmarks)
# Only the counted loop is collected (--toggle-collect), whose row runs 20 iterations.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/gemvale_benchmarks}
iterations=20

per_iteration() {
    local loop=$1 row=$2
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="$loop" \
        "$program" --benchmark_filter="^$row\$" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p' |
        awk -v n=$iterations '{ printf "%d", $1 / n }'
}

table() {
    local name=$1 loop=$2 row=$3 previous=""
    for size in 1000 4000 16000; do
        local count
        count=$(per_iteration "$loop" "$row/$size/iterations:$iterations")
        if [ -n "$previous" ]; then
            awk -v n="$name" -v s=$size -v c=$count -v p=$previous \
                'BEGIN { printf "%-16s %6d  %12d instructions  x%.2f\n", n, s, c, c / p }'
        else
            awk -v n="$name" -v s=$size -v c=$count \
                'BEGIN { printf "%-16s %6d  %12d instructions\n", n, s, c }'
        fi
        previous=$count
    done
}

table "display frame" '*CountedFrames*' BM_DisplayFrameCounted
table "particle step" '*CountedSteps*' BM_ParticlesCounted
table "segment step" '*CountedSteps*' BM_SegmentParticlesCounted

per_widget() {
    local name=$1 loop=$2 row=$3 bound=$4 widgets=500 count
    count=$(per_iteration "$loop" "$row/iterations:$iterations")
    awk -v n="$name" -v c=$count -v w=$widgets -v b=$bound \
        'BEGIN { printf "%-16s %6d  %12d instructions per widget (bound %d)\n", n, w, c / w, b }'
}

per_widget "widget resize" '*CountedResizes*' BM_WidgetResize 3000
per_widget "widget frame" '*CountedStillFrames*' BM_WidgetStillFrame 250

scroller_update() {
    local count
    count=$(LD_BIND_NOW=1 per_iteration '*CountedScrollerUpdates*' \
        "BM_ScrollerUpdateCounted/iterations:$iterations")
    awk -v c=$count \
        'BEGIN { printf "%-16s %6s  %12d instructions per update (bound 200)\n", "scroller update", "", c }'
}

scroller_update

# One run collects both layouts: the dump before the C++ one holds the Lua one's count, the
# final dump the C++ one's (the counters restart at each dump).
lua_against_native() {
    local dir lua native
    dir=$(mktemp -d)
    LD_BIND_NOW=1 valgrind --tool=callgrind --callgrind-out-file="$dir/out" \
        --toggle-collect='*CountedLayouts(*NativeRig&)' \
        --dump-before='*CountedNativeLayout(*NativeRig&)' \
        "$program" --benchmark_filter='^BM_AdaptiveLuaAgainstNative/iterations:1$' >/dev/null 2>&1
    lua=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$dir/out.1")
    native=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$dir/out")
    rm -rf "$dir"
    awk -v l="$lua" -v n="$native" 'BEGIN {
        printf "%-16s %6d  %12d instructions from Lua, %d in C++: x%.2f (bound 3)\n",
            "adaptive layout", 1000, l, n, l / n }'
}

lua_against_native

glow_draw() {
    local count
    count=$(per_iteration '*CountedGlowDraw*' "BM_GlowTextDraw/iterations:$iterations")
    awk -v c=$count \
        'BEGIN { printf "%-16s %6s  %12d instructions per draw\n", "glowing title", "", c }'
}

glow_draw

allocations_of() {  # benchmark row: heap allocations of its counted frames
    "$program" --benchmark_filter="^$1\$" 2>/dev/null | grep -o 'allocations=[^ ]*' | cut -d= -f2
}

canvas() {
    local still tree scroll full row side
    row() { echo "BM_Canvas$1/iterations:$iterations"; }
    still=$(per_iteration '*CountedCanvasStillFrame*' "$(row StillFrame)")
    tree=$(per_iteration '*CountedCanvasTreeFrame*' "$(row TreeFrame)")
    awk -v s=$still -v t=$tree 'BEGIN {
        printf "%-16s %6d  %12d instructions, as pictures %d: x%.2f (bound 1.3)\n",
            "canvas frame", 400, s, t, s / t }'
    # A scroll by one column against a full redraw of the same view (bound 1/6 at 20 columns;
    # 40 columns shows how both grow with the view), and the part of both past a still frame
    # of that view (the frame of a 20 x 20 level, scaled by the view's cells).
    for side in 20 40; do
        scroll=$(per_iteration '*CountedCanvasScroll*' "$(row Scroll/$side)")
        full=$(per_iteration '*CountedCanvasFullRedraw*' "$(row FullRedraw/$side)")
        awk -v c=$scroll -v f=$full -v n=$side -v s=$still 'BEGIN {
            printf "%-16s %6d  %12d instructions, full redraw %d: x%.3f (bound 0.167)\n",
                "canvas scroll", n, c, f, c / f
            still = s * n * (n + 1) / 400
            printf "%-16s %6s  %12d instructions of views past a still frame, full %d: x%.3f\n",
                "canvas scroll", "", c - still, f - still, (c - still) / (f - still) }'
    done
    awk -v sa="$(allocations_of "$(row StillFrame)")" -v ca="$(allocations_of "$(row Scroll/20)")" 'BEGIN {
        printf "%-16s %6s  %12s allocations in a still frame, %s in a warm scroll (bound 0)\n",
            "canvas heap", "", sa, ca }'
}

canvas

snake_stroke() {
    local cells stroke puts kind
    for cells in 1 0; do
        kind="empty cells"
        [ "$cells" = 1 ] && kind="over chips"
        stroke=$(per_iteration '*CountedSnakeStroke*' "BM_ToolSnakeStroke/$cells/iterations:$iterations")
        puts=$(per_iteration '*CountedSnakeCoverPuts*' "BM_ToolSnakeCoverPuts/$cells/iterations:$iterations")
        awk -v s=$stroke -v p=$puts -v k="$kind" 'BEGIN {
            printf "%-16s %6d  %12d instructions, %s, cover puts %d: x%.2f (bound 1.3)\n",
                "snake stroke", 10, s, k, p, s / p }'
    done
}

snake_stroke

tool_drag() {
    local drag puts
    drag=$(per_iteration '*CountedToolDrag*' "BM_ToolChipDrag/iterations:$iterations")
    puts=$(per_iteration '*CountedChipPuts*' "BM_ToolChipPuts/iterations:$iterations")
    awk -v d=$drag -v p=$puts 'BEGIN {
        printf "%-16s %6d  %12d instructions per cell, modifyChipType %d: x%.3f (bound 1.1)\n",
            "chip tool drag", 40, d / 40, p / 40, d / p }'
}

tool_drag

# A stroke's commit: a one-cell stroke less its painted cell.
canvas_edit() {
    local cell reloads one forty row
    row() { echo "BM_Canvas$1/iterations:$iterations"; }
    cell=$(per_iteration '*CountedCanvasPaintedCell*' "$(row PaintedCell)")
    reloads=$(per_iteration '*CountedCanvasCellReloads*' "$(row CellReloads)")
    one=$(per_iteration '*CountedCanvasStroke*' "BM_CanvasStroke/1/iterations:$iterations")
    forty=$(per_iteration '*CountedCanvasStroke*' "BM_CanvasStroke/40/iterations:$iterations")
    local snapshots
    snapshots=$("$program" --benchmark_filter="^BM_CanvasStroke/40/iterations:$iterations\$" 2>/dev/null |
        grep -o 'snapshots=[^ ]*' | cut -d= -f2)
    awk -v c=$cell -v r=$reloads -v o=$one -v f=$forty -v s="$snapshots" 'BEGIN {
        printf "%-16s %6d  %12d instructions, view reloads alone %d: x%.2f (bound 1.2)\n",
            "canvas paint", 400, c, r, c / r
        printf "%-16s %6d  %12d instructions, 40 cells + 1.1 commits %d: x%.3f (bound 1), %s snapshot\n",
            "canvas stroke", 40, f, 40 * c + 1.1 * (o - c), f / (40 * c + 1.1 * (o - c)), s }'
}

canvas_edit

# The spinner's own part of a frame (its counter's update, the scripts' GenerateRandomProfile
# taken off, and the picture's draw), from the inclusive counts of the counted frames; and the
# whole frame over the hidden one, which holds the name text's new layout.
inclusive() {  # callgrind output, function: the function's inclusive count (0 when absent)
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        grep -F "$2" | head -n1 | awk '{ gsub(",", "", $1); print $1 + 0 }'
}

spinner_row() {  # row, frames: "total own" per frame
    local dir out total update lua draw
    dir=$(mktemp -d)
    out="$dir/out"
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*CountedSpinnerFrames*' \
        "$program" --benchmark_filter="^$1/iterations:$2\$" >/dev/null 2>&1
    total=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$out")
    update=$(inclusive "$out" 'match3::TimeCounter::doOwnUpdate(double)')
    lua=$(inclusive "$out" 'match3::UserProfileGenerator::generated(')
    draw=$(inclusive "$out" 'match3::AvatarSpinnerImage::doOwnRender(')
    rm -rf "$dir"
    awk -v t="$total" -v u="${update:-0}" -v l="${lua:-0}" -v d="${draw:-0}" -v n="$2" \
        'BEGIN { printf "%d %d", t / n, (u - l + d) / n }'
}

spinner() {
    local busy steady hidden
    busy=$(spinner_row BM_SpinnerFrame 20)
    steady=$(spinner_row BM_SpinnerSteadyFrame 21)
    hidden=$(per_iteration '*CountedSpinnerFrames*' "BM_SpinnerHiddenFrame/iterations:$iterations")
    awk -v b="$busy" -v s="$steady" -v h="$hidden" 'BEGIN {
        split(b, bb, " "); split(s, ss, " ")
        printf "%-16s %6s  %12d instructions its own, a candidate every frame (bound 40000)\n",
            "spinner frame", "", bb[2]
        printf "%-16s %6s  %12d instructions its own, a candidate every 0.1 s (bound 40000)\n",
            "spinner frame", "", ss[2]
        printf "%-16s %6s  %12d and %d instructions of whole frames over the hidden one\n",
            "spinner frame", "", bb[1] - h, ss[1] - h }'
}

spinner

# The avatars: a view's load-query of an entry its storage holds (bound 250 instructions, no
# allocation), and slicing a 1000 x 800 picture for the normal size against pixman's bilinear
# affine composites of the same draws, both rows in one run of the program (bound 1.5): the
# dump before pixman's row holds the slicer's count, the final dump pixman's.
avatars() {
    local query allocations dir slicer pixman
    query=$(per_iteration '*CountedResidentQuery*' "BM_AvatarResidentQuery/iterations:$iterations")
    allocations=$(allocations_of "BM_AvatarResidentQuery/iterations:$iterations")
    dir=$(mktemp -d)
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" \
        --toggle-collect='*CountedSlice(*' --toggle-collect='*CountedPixmanSlice(*' \
        --dump-before='*BM_PixmanSliceNormal*' \
        "$program" --benchmark_filter="^BM_(AvatarSlice|PixmanSlice)Normal/iterations:$iterations\$" \
        >/dev/null 2>&1
    slicer=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$dir/out.1")
    pixman=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$dir/out")
    rm -rf "$dir"
    awk -v q=$query -v a="$allocations" -v s="$slicer" -v p="$pixman" -v n=$iterations 'BEGIN {
        printf "%-16s %6s  %12d instructions, %s allocations per query (bound 250, 0)\n",
            "avatar query", "", q, a / n
        printf "%-16s %6s  %12d instructions per slice, pixman %d: x%.3f (bound 1.5)\n",
            "avatar slice", "", s / n, p / n, s / p }'
}

avatars

# Avatar discs: a frame of 40 discs with resident pictures over the empty frame, per disc
# (bound 1,200 instructions).
avatar_discs() {
    local empty forty
    empty=$(per_iteration '*CountedDiscFrame*' "BM_AvatarDiscFrame/0/iterations:$iterations")
    forty=$(per_iteration '*CountedDiscFrame*' "BM_AvatarDiscFrame/40/iterations:$iterations")
    awk -v e=$empty -v f=$forty 'BEGIN {
        printf "%-16s %6d  %12d instructions per disc over the empty frame %d (bound 1200)\n",
            "avatar discs", 40, (f - e) / 40, e }'
}

avatar_discs

# Avatar discs as their count grows: per disc over the empty frame at 10, 40 and 160 discs of a
# picture each, and 40 discs of one picture (one texture, so one draw), each also with the
# recording context's own calls left out (their inclusive counts; freeing the lines it handed
# out stays in); and a held avatar selector's frame with 50 and 500 choices (bound: the same
# within 5 %).
recording_calls() {  # callgrind output: the recording context's calls, inclusive, summed
    callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$1" 2>/dev/null | awk '
        # Each call once: its first (whole) entry, not the pieces inlined from headers.
        match($0, /RecordingGpuContext\.cpp:kestrel::platform::RecordingGpuContext::[A-Za-z]+/) {
            call = substr($0, RSTART, RLENGTH)
            if (call ~ /::(record|live)$/ || seen[call]++) next
            gsub(",", "", $1); sum += $1
        }
        END { printf "%d", sum }'
}

disc_frames() {  # row: "total recording" per frame
    local dir total calls
    dir=$(mktemp -d)
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" --toggle-collect='*CountedDiscFrames*' \
        "$program" --benchmark_filter="^$1/iterations:$iterations\$" >/dev/null 2>&1
    total=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$dir/out")
    calls=$(recording_calls "$dir/out")
    rm -rf "$dir"
    awk -v t="$total" -v c="$calls" -v n=$iterations 'BEGIN { printf "%d %d", t / n, c / n }'
}

avatar_disc_growth() {
    local empty row frames fifty many
    empty=$(disc_frames BM_AvatarDiscFrame/0)
    for row in BM_AvatarDiscFrame/10 BM_AvatarDiscFrame/40 BM_AvatarDiscFrame/160 \
        BM_AvatarSharedDiscFrame/40; do
        frames=$(disc_frames "$row")
        awk -v e="$empty" -v f="$frames" -v r="$row" 'BEGIN {
            split(e, ee, " "); split(f, ff, " "); n = r; sub(".*/", "", n)
            name = r ~ /Shared/ ? "one picture" : "avatar discs"
            printf "%-16s %6d  %12d instructions per disc, %d without the recording context (bound 1200)\n",
                name, n, (ff[1] - ee[1]) / n, (ff[1] - ff[2] - ee[1] + ee[2]) / n }'
    done
    fifty=$(per_iteration '*CountedSelectorFrames*' "BM_AvatarSelectorFrame/50/iterations:$iterations")
    many=$(per_iteration '*CountedSelectorFrames*' "BM_AvatarSelectorFrame/500/iterations:$iterations")
    awk -v a=$fifty -v b=$many 'BEGIN {
        printf "%-16s %6d  %12d instructions a frame, with 500 choices %d: x%.4f (bound 1.05)\n",
            "avatar selector", 50, a, b, b / a }'
}

avatar_disc_growth
