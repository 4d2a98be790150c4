#!/usr/bin/env bash
# Instructions per lookup of the board resources, under callgrind: FXCollection::pushFunction
# of a default-theme effect with "diamonds" current (push plus pop; limit 400) and a cached
# ResourceBuilder::getEffect (limit 150); and per "touch_move" the scene container's input
# dispatches to the player's field with the swap mode current (limit 5,000); and per view of the view container's frame pass
# (prerender, renumber, sort, merge; 50 views re-queued a frame) at 1,250, 5,000 and 20,000
# views (limit 120 at 5,000, each fourfold step within 4.4 times), with the heap allocations
# of the counted frames; and per object of the match field's frame pass over 2,000 simple
# objects (update and prerender with the rest of the pass; limit 250, no heap allocation in
# the counted frames); and per effect object riding on a moving target (what it adds to the
# field pass and drawing of the targets alone) at 1,000 effects (limit 1,500) and 4,000 (within 4.4 times), with the heap
# allocations of 10,000 create-attach-update-remove cycles after warm-up (pictures made before
# them; limit 0); and the field view of a level's board: a still 9 × 9 board's frame (the
# view's prerender and drawing from the background cache: limit 15,000 instructions, and one
# draw call a frame), and while the camera moves the rebuild of a loaded frame's board layout
# with its direct drawing, per loaded position, for 9 × 9, 20 × 20 (limit 500) and 40 × 40; and
# per sleepy bird what 100 awake, breathing birds riding on 50 nests add to the nests' frame: in
# the birds' own step (preupdate and update: limit 300) and in the whole frame (the field pass with
# the view placement, and the drawing: limit 1,500, no heap allocation); and 20 demo games
# played frame by frame through a field over the speed figures' board store (played motion
# tunables, one-shot particle effects; scripted effects answering one shared empty animation,
# callbacks doing nothing, views on the recording GPU context) against the same games headless
# with the recording listener, both in one callgrind run (limit 4 times), and the same for 20
# games of the bonuses fixture, and for each level of the transcript list with its seeds (limit
# 5 times); and
# the field's streaming of a loaded square of 9 x 9, 18 x 18 and 36 x 36 cells, per frame at
# rest and per full reload (each fourfold step within 4.4 times); per chip a blast pattern pushes, BlastPattern::apply of a 7 × 7 pattern on a
# loaded 9 × 9 board (limit 3,000); and the board actions of effect recipes (a particle
# builder call, its run, the other actions' allocations); and the chip views' frame (the field
# pass, the view container's prerender and sort, and the drawing on the recording context) of
# 9 x 9, 18 x 18 and 36 x 36 boards of plain chips, per frame: each fourfold step within 4.4
# times, at most 2.0 times a display tree drawing the same pictures as SpriteInstances, one draw
# call a frame (one atlas), no heap allocation in the counted frames nor in 1,000 rounds of
# making and disposing of a chip object after warm-up; and the ground's tile renderer over a
# 10 x 10, 20 x 20 and 40 x 40 area of one tileset: the rebuild after one invalidation per node
# (what a drawing after it costs beyond one without it; limit 2,000) and the redraw without one
# per corner (limit 2,500), each fourfold step within
# 4.4 times, one corner random value per corner and level, one draw call (one atlas) and no heap
# allocation in the redraws; and the padlock clouds' icon placement
# over full square padlocks of 10 x 10, 20 x 20 and 40 x 40 cells (each fourfold step within
# 4.4 times) and the draw calls of one cloud (limit 1); and per flight of 200 pickups in
# flight (trail effects without particles) what the pickup layer's updateGame costs (limit
# 3,000), with no heap allocation in the counted updates after warm-up; and the bonus effects' frame of one nuke
# (three spark phases, four rings) and an omni effect with 20 links of 24 segments (the field
# pass and the drawing on the recording context: limit 600,000 instructions, at most 2,500
# vertices, no heap allocation in the counted frames); and per replaced chip a level wave over
# a whole loaded square of 9 x 9, 20 x 20 and 40 x 40 cells (the batch's replacements and its
# end's sweep), the three within 1.3 times of each other; and the single-cell blocker views'
# frame (the field pass, the view container's prerender and sort, and the drawing on the
# recording context) of 10 x 10, 20 x 20 and 40 x 40 boards of chips under mixed blockers, per
# frame: at most 2.0 times a display tree drawing the same pictures as SpriteInstances, each
# fourfold step within 4.4 times, no heap allocation in the counted frames, with the heap
# allocations of a nudge that wakes a bee; the collector views' frame of nine big jewel boxes
# of 9 jewels, nine baths of 8 ducks and nine full bookshelves (at most 2.0 times a display
# tree of the pictures it draws, no heap allocation in the counted frames) and a hit on a box,
# a bath and a bookshelf after warm-up (no heap allocation); the frame step of a goal list of six icons whose
# counts keep stepping and wobbling (limit 30,000 instructions a frame); and the liquid
# renderer over 10 x 10, 20 x 20 and 40 x 40 liquid boards: its update and drawing per cell
# (limit 1,500, one draw call a frame) and a rise over the active frame per cell, each fourfold
# step within 4.4 times, and the bubbles' frames at their cap (no heap allocation); a 9 x 9
# board's frame with all 81 cells under the highlight overlay (at most 30 % more instructions
# and 3 more draw calls than without); the frames of the views that move on their own once
# warm: the liquid bubbles at their cap, a shown trap pointer and four dig markers sliding to
# the next zone (no heap allocation); and the whole simulation of a fortune wheel's longest
# spin (limit 3,000,000 instructions); and the idle demo field's frame with the move hints
# searching and showing a hint against the same frames without them (at most 1.2 times), with
# at most ceil(324 x 1.25 / 60) + 1 = 8 finder steps in a frame's background search; and the
# versus screen of the demo store played headless (its scene drawn on the recording context),
# per frame of its versus match: at most 5,000,000 instructions on average, with the largest
# frame printed. Exits 1 when a figure is over its limit.
#   benchmarks/field/measure.sh [PROGRAM]   (default: build/gemvale_benchmarks)
# Only the counted function is collected (--toggle-collect); each row runs 20 iterations of
# 1,000 calls.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/gemvale_benchmarks}
iterations=20
calls=1000

collected() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="$1" \
        "$program" --benchmark_filter="^$2\$" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

status=0
report() {  # label, collected, limit
    awk -v label="$1" -v c="$2" -v n=$((iterations * calls)) -v limit="$3" 'BEGIN {
        per = c / n
        printf "%-34s %8.1f instructions per call (limit %d)\n", label, per, limit
        exit per > limit }' || status=1
}

report "pushFunction, default via diamonds" \
    "$(collected '*CountedPushFunction*' "BM_PushFunctionCounted/iterations:$iterations")" 400
report "cached getEffect" \
    "$(collected '*CountedGetEffect*' "BM_CachedGetEffectCounted/iterations:$iterations")" 150
report "touch_move, swap mode current" \
    "$(collected '*CountedTouchMove*' "BM_FieldTouchMove/iterations:$iterations")" 5000

views() {  # number of views: instructions per view and frame
    awk -v c="$(collected '*CountedContainerPass*' "BM_ViewContainerPass/$1/iterations:$iterations")" \
        -v n=$((iterations * $1)) 'BEGIN { printf "%.1f", c / n }'
}
declare -A per
for n in 1250 5000 20000; do
    per[$n]=$(views $n)
    allocations=$("$program" --benchmark_filter="^BM_ViewContainerPass/$n/iterations:$iterations\$" \
        2>/dev/null | grep -o 'allocations=[^ ]*' | cut -d= -f2)
    printf "%-34s %8.1f instructions per view, %s allocations\n" "view container pass, $n views" \
        "${per[$n]}" "$allocations"
done
awk -v a="${per[1250]}" -v b="${per[5000]}" -v c="${per[20000]}" 'BEGIN {
    printf "fourfold steps: %.2f and %.2f times the pass (limit 4.4)\n", 4 * b / a, 4 * c / b
    exit b > 120 || 4 * b / a > 4.4 || 4 * c / b > 4.4 }' || status=1

objects=2000
object_allocations=$("$program" --benchmark_filter="^BM_FieldObjectPass/$objects/iterations:$iterations\$" \
    2>/dev/null | grep -o 'allocations=[^ ]*' | cut -d= -f2)
awk -v c="$(collected '*CountedFieldPass*' "BM_FieldObjectPass/$objects/iterations:$iterations")" \
    -v n=$((iterations * objects)) -v allocations="$object_allocations" 'BEGIN {
    per = c / n
    printf "%-34s %8.1f instructions per object (limit 250), %s allocations\n", \
        "field pass, 2000 simple objects", per, allocations
    exit per > 250 || allocations + 0 != 0 }' || status=1
effects() {  # number of effects: instructions an effect adds to a frame over its target's
    awk -v e="$(collected '*CountedEffectFrame*' "BM_EffectFrame/$1/iterations:$iterations")" \
        -v t="$(collected '*CountedEffectFrame*' "BM_TargetFrame/$1/iterations:$iterations")" \
        -v n=$((iterations * $1)) 'BEGIN { printf "%.1f", (e - t) / n }'
}
per_effect_1000=$(effects 1000)
per_effect_4000=$(effects 4000)
cycle_allocations=$("$program" --benchmark_filter='^BM_EffectCycles/iterations:1$' 2>/dev/null |
    grep -o 'allocations=[^ ]*' | cut -d= -f2)
awk -v a="$per_effect_1000" -v b="$per_effect_4000" -v allocations="$cycle_allocations" 'BEGIN {
    printf "%-34s %8.1f instructions per effect (limit 1500)\n", "effects on moving targets, 1000", a
    printf "%-34s %8.1f instructions per effect (%.2f times, limit 4.4)\n", \
        "effects on moving targets, 4000", b, 4 * b / a
    printf "%-34s %8s allocations (limit 0)\n", "10000 effect cycles", allocations
    exit a > 1500 || 4 * b / a > 4.4 || allocations + 0 != 0 }' || status=1
still_draws=$("$program" --benchmark_filter="^BM_FieldStillFrame/iterations:$iterations\$" \
    2>/dev/null | grep -o 'draws=[^ ]*' | cut -d= -f2)
awk -v c="$(collected '*CountedStillFrame*' "BM_FieldStillFrame/iterations:$iterations")" \
    -v n=$iterations -v draws="$still_draws" 'BEGIN {
    per = c / n
    printf "%-34s %8.1f instructions per frame (limit 15000), %s draw calls (limit 1)\n", \
        "field view, still 9 x 9 board", per, draws
    exit per > 15000 || draws + 0 != 1 }' || status=1
moving() {  # board: instructions per loaded position of the rebuild and direct drawing
    local name="BM_FieldMovingFrame/$1/iterations:$iterations" positions
    positions=$("$program" --benchmark_filter="^$name\$" 2>/dev/null |
        grep -o 'positions=[^ ]*' | cut -d= -f2)
    # The benchmark prints thousands as "1.6k".
    awk -v c="$(collected '*CountedMovingFrame*' "$name")" -v p="$positions" -v i=$iterations \
        'BEGIN { if (p ~ /k$/) p = substr(p, 1, length(p) - 1) * 1000; printf "%.1f", c / (i * p) }'
}
for board in 9x9 20x20 40x40; do
    per_position=$(moving $board)
    awk -v board="$board" -v per="$per_position" 'BEGIN {
        printf "%-34s %8.1f instructions per loaded position%s\n", \
            "moving board layout, " board, per, board == "20x20" ? " (limit 500)" : ""
        exit board == "20x20" && per > 500 }' || status=1
done
allocations_of() {  # benchmark: heap allocations of its counted frames
    "$program" --benchmark_filter="^$1\$" 2>/dev/null | grep -o 'allocations=[^ ]*' | cut -d= -f2
}
birds="BM_BirdFrame/iterations:$iterations"
nests="BM_NestFrame/iterations:$iterations"
steps="BM_BirdStep/iterations:$iterations"
awk -v step="$(collected '*CountedBirdStep*' "$steps")" -v sa="$(allocations_of "$steps")" \
    -v bf="$(collected '*CountedBirdFrame*' "$birds")" -v nf="$(collected '*CountedBirdFrame*' "$nests")" \
    -v ba="$(allocations_of "$birds")" -v na="$(allocations_of "$nests")" \
    -v n=$((iterations * 100)) 'BEGIN {
    per_step = step / n
    frame = (bf - nf) / n
    printf "%-34s %8.1f instructions per bird (limit 300), %d allocations\n", \
        "100 sleepy birds, own frame step", per_step, sa
    printf "%-34s %8.1f instructions per bird (limit 1500), %d allocations\n", \
        "100 sleepy birds, whole frame", frame, ba - na
    exit per_step > 300 || frame > 1500 || sa != 0 || ba != na }' || status=1

# One run collects both sets of games: the dump before the field's games holds the headless
# games' count, the final dump the field's (the counters restart at each dump).
games_against_listener() {  # benchmark ("demo", "bonuses", "transcripts/<level>"), label, limit
    local dir listener field
    dir=$(mktemp -d)
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" \
        --toggle-collect='*CountedGames(*Rig&)' --dump-before='*CountedFieldGames(*Rig&)' \
        "$program" --benchmark_filter="^BM_FieldGamesAgainstListener/$1/iterations:1\$" \
        >/dev/null 2>&1
    listener=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$dir/out.1")
    field=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$dir/out")
    rm -rf "$dir"
    awk -v label="$2" -v l="$listener" -v f="$field" -v limit="$3" 'BEGIN {
        printf "%-34s %8.2f times the headless games (limit %d): %.0f instructions against %.0f\n", \
            label, f / l, limit, f, l
        exit l == 0 || f > limit * l }'
}
games_against_listener demo "20 demo games through the field" 4 || status=1
games_against_listener bonuses "20 bonus games through the field" 4 || status=1
# Each level of the transcript list with its seeds (limit 5 times each).
for level in $(awk '!/^#/ && NF { print $1 }' tests/data/levels/play-transcripts.txt | uniq); do
    games_against_listener "transcripts/$level" "$level" 5 || status=1
done

# The streaming of loaded squares of 9 x 9, 18 x 18 and 36 x 36 cells: instructions per frame
# at rest and per full reload of the square; each fourfold step of the cells within 4.4 times.
cells() {  # counted function, benchmark, size: instructions per run
    awk -v c="$(collected "*$1*" "$2/$3/iterations:$iterations")" -v n=$iterations \
        'BEGIN { printf "%.0f", c / n }'
}
for kind in AtRest Reload; do
    declare -A cost
    for n in 9 18 36; do
        cost[$n]=$(cells "CountedCells$kind" "BM_FieldCells$kind" $n)
        printf "%-34s %12s instructions\n" "cells $kind, $n x $n" "${cost[$n]}"
    done
    awk -v kind="$kind" -v a="${cost[9]}" -v b="${cost[18]}" -v c="${cost[36]}" 'BEGIN {
        printf "cells %s fourfold steps: %.2f and %.2f times (limit 4.4)\n", kind, b / a, c / b
        exit b / a > 4.4 || c / b > 4.4 }' || status=1
    unset cost
done
# A blast pattern applied on a loaded board: instructions per chip it pushes.
blast="BM_BlastApply/iterations:$iterations"
pushed=$("$program" --benchmark_filter="^$blast\$" 2>/dev/null | grep -o 'pushed=[^ ]*' | cut -d= -f2)
awk -v c="$(collected '*CountedBlastApply*' "$blast")" -v i=$iterations -v p="$pushed" 'BEGIN {
    per = c / (i * p)
    printf "%-34s %8.1f instructions per pushed chip (limit 3000), %d chips\n", \
        "blast pattern apply", per, p
    exit p + 0 == 0 || per > 3000 }' || status=1

# The board actions of effect recipes: instructions per "particle" builder call beyond what
# every node builder pays (the same Lua call building fx.wait(1) and pushing its node's handle;
# limit 3,000) and per run of its action with the picture aside (the run less the picture's
# instance; limit 6,000), and the heap allocations of 10,000 rounds of the other actions after
# a warm-up round (limit 0).
builder=$(collected '*CountedParticleBuilder*' "BM_ParticleBuilder/iterations:$iterations")
floor=$(collected '*CountedWaitBuilder*' "BM_WaitBuilder/iterations:$iterations")
run=$(collected '*CountedParticleRun*' "BM_ParticleRun/iterations:$iterations")
picture=$(collected '*CountedParticlePicture*' "BM_ParticlePicture/iterations:$iterations")
action_allocations=$(allocations_of "BM_OtherActionRuns/iterations:1")
awk -v b="$builder" -v f="$floor" -v r="$run" -v p="$picture" -v a="$action_allocations" \
    -v n=$((iterations * calls)) 'BEGIN {
    per_builder = (b - f) / n
    per_run = (r - p) / n
    printf "%-34s %8.1f instructions per call beyond any node builder (limit 3000; %.1f in all, %.1f for fx.wait)\n", \
        "particle builder", per_builder, b / n, f / n
    printf "%-34s %8.1f instructions per run, picture aside (limit 6000; picture %.1f)\n", \
        "particle action", per_run, p / n
    printf "%-34s %8s allocations (limit 0)\n", "10000 rounds of other actions", a
    exit per_builder > 3000 || per_run > 6000 || a + 0 != 0 }' || status=1

# The chip views' frame of n x n plain chips against a display tree of the same pictures.
chip_frame() {  # counted function, benchmark, size: instructions per frame
    awk -v c="$(collected "*$1*" "$2/$3/iterations:$iterations")" -v n=$iterations \
        'BEGIN { printf "%.0f", c / n }'
}
declare -A chips tree
for n in 9 18 36; do
    chips[$n]=$(chip_frame CountedChipViewFrame BM_ChipViewFrame $n)
    tree[$n]=$(chip_frame CountedChipTreeFrame BM_ChipTreeFrame $n)
    row=$("$program" --benchmark_filter="^BM_ChipViewFrame/$n/iterations:$iterations\$" 2>/dev/null)
    draws=$(echo "$row" | grep -o 'draws=[^ ]*' | cut -d= -f2)
    allocations=$(echo "$row" | grep -o 'allocations=[^ ]*' | cut -d= -f2)
    awk -v n="$n" -v c="${chips[$n]}" -v t="${tree[$n]}" -v d="$draws" -v a="$allocations" 'BEGIN {
        printf "%-34s %10.0f instructions, %.2f times the tree (limit 2.0), %s draws (limit 1), %s allocations (limit 0)\n", \
            "chip views frame, " n " x " n, c, c / t, d, a
        exit t == 0 || c > 2.0 * t || d + 0 != 1 || a + 0 != 0 }' || status=1
done
awk -v a="${chips[9]}" -v b="${chips[18]}" -v c="${chips[36]}" 'BEGIN {
    printf "chip views fourfold steps: %.2f and %.2f times (limit 4.4)\n", b / a, c / b
    exit b / a > 4.4 || c / b > 4.4 }' || status=1
make_dispose=$(allocations_of "BM_ChipMakeDispose/iterations:1")
awk -v a="$make_dispose" 'BEGIN {
    printf "%-34s %8s allocations (limit 0)\n", "1000 chip Make/dispose rounds", a
    exit a + 0 != 0 }' || status=1

# The ground's tile renderer: instructions per node of a rebuild (a drawing after one
# invalidation less a drawing without one) and per corner of a redraw.
tile_cost() {  # counted function, benchmark, size: instructions per run
    awk -v c="$(collected "*$1*" "$2/$3/iterations:$iterations")" -v n=$iterations \
        'BEGIN { printf "%.0f", c / n }'
}
counter_of() {  # counter, benchmark output in JSON
    echo "$2" | sed -n "s/.*\"$1\": \([0-9.e+]*\).*/\1/p" | head -1
}
declare -A rebuild redraw
for n in 10 20 40; do
    rebuild_row=$("$program" --benchmark_format=json \
        --benchmark_filter="^BM_TileRebuild/$n/iterations:$iterations\$" 2>/dev/null)
    redraw_row=$("$program" --benchmark_format=json \
        --benchmark_filter="^BM_TileRedraw/$n/iterations:$iterations\$" 2>/dev/null)
    nodes=$(counter_of nodes "$rebuild_row")
    corners=$(counter_of corners "$redraw_row")
    randoms=$(counter_of randoms "$redraw_row")
    draws=$(counter_of draws "$redraw_row")
    allocations=$(counter_of allocations "$redraw_row")
    redraw[$n]=$(tile_cost CountedTileRedraw BM_TileRedraw $n)
    whole=$(tile_cost CountedTileRebuild BM_TileRebuild $n)
    rebuild[$n]=$((whole - ${redraw[$n]}))
    awk -v n="$n" -v b="${rebuild[$n]}" -v w="$whole" -v d="${redraw[$n]}" -v nodes="$nodes" \
        -v k="$corners" -v r="$randoms" -v calls="$draws" -v a="$allocations" 'BEGIN {
        printf "%-34s %8.1f instructions per node (limit 2000; %.1f with the drawing), %d nodes\n", \
            "tile rebuild, " n " x " n, b / nodes, w / nodes, nodes
        printf "%-34s %8.1f instructions per corner (limit 2500), %d corners, %d random values, %d draws (limit 1), %d allocations (limit 0)\n", \
            "tile redraw, " n " x " n, d / k, k, r, calls, a
        exit nodes + 0 == 0 || k + 0 == 0 || b / nodes > 2000 || d / k > 2500 || r + 0 != k + 0 ||
            calls + 0 != 1 || a + 0 != 0 }' || status=1
done
awk -v a="${rebuild[10]}" -v b="${rebuild[20]}" -v c="${rebuild[40]}" \
    -v x="${redraw[10]}" -v y="${redraw[20]}" -v z="${redraw[40]}" 'BEGIN {
    printf "tile rebuild fourfold steps: %.2f and %.2f times (limit 4.4)\n", b / a, c / b
    printf "tile redraw fourfold steps: %.2f and %.2f times (limit 4.4)\n", y / x, z / y
    exit b / a > 4.4 || c / b > 4.4 || y / x > 4.4 || z / y > 4.4 }' || status=1
# The padlock clouds: icon placement per padlock of n x n cells, each fourfold step within 4.4
# times; one cloud's frame is one draw call.
declare -A icon
for n in 10 20 40; do
    icon[$n]=$(collected '*CountedIconPlacement*' "BM_PadlockIconPlacement/$n/iterations:$iterations" |
        awk -v n=$((iterations * calls)) '{ printf "%.0f", $1 / n }')
    printf "%-34s %10s instructions per placement\n" "padlock icon placement, $n x $n" "${icon[$n]}"
done
awk -v a="${icon[10]}" -v b="${icon[20]}" -v c="${icon[40]}" 'BEGIN {
    printf "padlock icon fourfold steps: %.2f and %.2f times (limit 4.4)\n", b / a, c / b
    exit a + 0 == 0 || b / a > 4.4 || c / b > 4.4 }' || status=1
cloud_draws=$("$program" --benchmark_filter='^BM_PadlockCloudDraws/iterations:3$' 2>/dev/null |
    grep -o 'draws=[^ ]*' | cut -d= -f2)
awk -v d="$cloud_draws" 'BEGIN {
    printf "%-34s %8s draw calls (limit 1)\n", "one padlock cloud", d
    exit d + 0 != 1 }' || status=1
# 200 flights: instructions per flight per updateGame (ten updates an iteration), and the heap
# allocations of the counted updates.
flights_row=$("$program" --benchmark_filter='^BM_PickupFlights/iterations:20$' 2>/dev/null)
flights=$(echo "$flights_row" | grep -o 'flights=[^ ]*' | cut -d= -f2)
flight_allocations=$(echo "$flights_row" | grep -o 'allocations=[^ ]*' | cut -d= -f2)
awk -v c="$(collected '*CountedFlightsUpdate*' 'BM_PickupFlights/iterations:20')" \
    -v n=$((iterations * 10)) -v f="$flights" -v a="$flight_allocations" 'BEGIN {
    per = f + 0 == 0 ? 0 : c / (n * f)
    printf "%-34s %8.1f instructions per flight per update (limit 3000), %s flights, %s allocations (limit 0)\n", \
        "200 pickup flights", per, f, a
    exit f + 0 != 200 || per > 3000 || a + 0 != 0 }' || status=1
# The bonus effects' frame: one nuke and 20 omni links.
bonus="BM_BonusEffectsFrame/iterations:$iterations"
bonus_row=$("$program" --benchmark_filter="^$bonus\$" 2>/dev/null)
awk -v c="$(collected '*CountedBonusEffectsFrame*' "$bonus")" -v n=$iterations \
    -v v="$(echo "$bonus_row" | grep -o 'vertices=[^ ]*' | cut -d= -f2)" \
    -v a="$(echo "$bonus_row" | grep -o 'allocations=[^ ]*' | cut -d= -f2)" 'BEGIN {
    if (v ~ /k$/) v = substr(v, 1, length(v) - 1) * 1000
    printf "%-34s %10.0f instructions (limit 600000), %s vertices (limit 2500), %s allocations (limit 0)\n", \
        "nuke and 20 omni links frame", c / n, v, a
    exit c / n > 600000 || v + 0 > 2500 || a + 0 != 0 }' || status=1
# A level wave over the whole loaded square: instructions per replaced chip, the largest of the
# three sizes within 1.3 times of the smallest.
declare -A wave
for n in 9 20 40; do
    wave_row=$("$program" --benchmark_filter="^BM_WaveSweep/$n/iterations:$iterations\$" 2>/dev/null)
    pieces=$(echo "$wave_row" | grep -o 'pieces=[^ ]*' | cut -d= -f2)
    if [[ $pieces == *k ]]; then pieces=$(awk -v p="${pieces%k}" 'BEGIN { printf "%.0f", p * 1000 }'); fi
    wave[$n]=$(awk -v c="$(collected '*CountedWaveBatch*' "BM_WaveSweep/$n/iterations:$iterations")" \
        -v n=$iterations -v p="$pieces" 'BEGIN { printf "%.0f", p + 0 == 0 ? 0 : c / (n * p) }')
    printf "%-34s %10s instructions per replaced chip, %s chips\n" "wave sweep, $n x $n" "${wave[$n]}" "$pieces"
done
awk -v a="${wave[9]}" -v b="${wave[20]}" -v c="${wave[40]}" 'BEGIN {
    hi = a; lo = a
    if (b > hi) hi = b; if (c > hi) hi = c
    if (b < lo) lo = b; if (c < lo) lo = c
    printf "wave sweep spread: %.2f times (limit 1.3)\n", lo == 0 ? 0 : hi / lo
    exit lo == 0 || hi / lo > 1.3 }' || status=1
# The single-cell blocker views' frame of n x n chips under mixed blockers against a display
# tree of the same pictures; the heap allocations of a nudge that wakes a bee.
declare -A covers cover_tree
for n in 10 20 40; do
    covers[$n]=$(chip_frame CountedCoverViewFrame BM_CoverViewFrame $n)
    cover_tree[$n]=$(chip_frame CountedCoverTreeFrame BM_CoverTreeFrame $n)
    allocations=$(allocations_of "BM_CoverViewFrame/$n/iterations:$iterations")
    awk -v n="$n" -v c="${covers[$n]}" -v t="${cover_tree[$n]}" -v a="$allocations" 'BEGIN {
        printf "%-34s %10.0f instructions, %.2f times the tree (limit 2.0), %s allocations (limit 0)\n", \
            "blocker views frame, " n " x " n, c, c / t, a
        exit t == 0 || c > 2.0 * t || a + 0 != 0 }' || status=1
done
awk -v a="${covers[10]}" -v b="${covers[20]}" -v c="${covers[40]}" 'BEGIN {
    printf "blocker views fourfold steps: %.2f and %.2f times (limit 4.4)\n", b / a, c / b
    exit b / a > 4.4 || c / b > 4.4 }' || status=1
bee_row=$("$program" --benchmark_filter="^BM_BeeNudge/iterations:1\$" 2>/dev/null)
printf "%-34s %8s allocations (the waking bee's instance), %s at its end\n" "bee nudge" \
    "$(echo "$bee_row" | grep -o 'nudge=[^ ]*' | cut -d= -f2)" \
    "$(echo "$bee_row" | grep -o 'end=[^ ]*' | cut -d= -f2)"
# The collector views' frame of nine big jewel boxes, nine baths of 8 ducks and nine full
# bookshelves against a display tree of the pictures it draws; the heap allocations of a hit
# on a box, a bath and a bookshelf after warm-up.
collector_view=$(awk -v c="$(collected '*CountedCollectorViewFrame*' "BM_CollectorViewFrame/iterations:$iterations")" \
    -v n=$iterations 'BEGIN { printf "%.0f", c / n }')
collector_tree=$(awk -v c="$(collected '*CountedCollectorTreeFrame*' "BM_CollectorTreeFrame/iterations:$iterations")" \
    -v n=$iterations 'BEGIN { printf "%.0f", c / n }')
collector_row=$("$program" --benchmark_format=json \
    --benchmark_filter="^BM_CollectorViewFrame/iterations:$iterations\$" 2>/dev/null)
hit_row=$("$program" --benchmark_format=json \
    --benchmark_filter="^BM_CollectorHit/iterations:1\$" 2>/dev/null)
awk -v c="$collector_view" -v t="$collector_tree" -v a="$(counter_of allocations "$collector_row")" \
    -v h="$(counter_of hit "$hit_row")" -v j="$(counter_of jewel "$hit_row")" \
    -v d="$(counter_of duck "$hit_row")" -v b="$(counter_of book "$hit_row")" \
    -v f="$(counter_of frames "$hit_row")" 'BEGIN {
    printf "%-34s %10.0f instructions, %.2f times the tree (limit 2.0), %d allocations (limit 0)\n", \
        "collector views frame", c, t == 0 ? 0 : c / t, a
    printf "%-34s %8d allocations (limit 0; jewel %d, duck %d, book %d), %d in its frames\n", \
        "collector hit after warm-up", h, j, d, b, f
    exit t == 0 || c > 2.0 * t || a + 0 != 0 || h + 0 != 0 }' || status=1
# The goal list's frame step with six wobbling icons.
awk -v c="$(collected '*CountedTaskWidgetFrame*' "BM_TaskWidgetFrame/iterations:$iterations")" \
    -v n=$((iterations * calls)) 'BEGIN {
    per = c / n
    printf "%-34s %8.1f instructions per frame (limit 30000)\n", "task widget, 6 icons", per
    exit per > 30000 }' || status=1

# The liquid renderer: update and drawing per cell with the draw calls of a frame, and a rise
# over the active frame per cell, each fourfold step within 4.4 times; the bubbles at their
# cap allocate nothing.
declare -A liquid_frame liquid_rise
for n in 10 20 40; do
    frame_row=$("$program" --benchmark_format=json \
        --benchmark_filter="^BM_LiquidFrame/$n/iterations:$iterations\$" 2>/dev/null)
    liquid_cells=$(counter_of cells "$frame_row")
    draws=$(counter_of draws "$frame_row")
    liquid_frame[$n]=$(tile_cost CountedLiquidFrame BM_LiquidFrame $n)
    liquid_rise[$n]=$(tile_cost CountedLiquidRise BM_LiquidRise $n)
    awk -v n="$n" -v f="${liquid_frame[$n]}" -v r="${liquid_rise[$n]}" -v k="$liquid_cells" \
        -v calls="$draws" 'BEGIN {
        printf "%-34s %8.1f instructions per cell (limit 1500), %d cells, %d draws (limit 1)\n", \
            "liquid frame, " n " x " n, f / k, k, calls
        printf "%-34s %8.1f instructions per cell\n", "liquid rise, " n " x " n, r / k
        exit k + 0 == 0 || f / k > 1500 || calls + 0 != 1 }' || status=1
done
awk -v a="${liquid_frame[10]}" -v b="${liquid_frame[20]}" -v c="${liquid_frame[40]}" \
    -v x="${liquid_rise[10]}" -v y="${liquid_rise[20]}" -v z="${liquid_rise[40]}" 'BEGIN {
    printf "liquid frame fourfold steps: %.2f and %.2f times (limit 4.4)\n", b / a, c / b
    printf "liquid rise fourfold steps: %.2f and %.2f times (limit 4.4)\n", y / x, z / y
    exit b / a > 4.4 || c / b > 4.4 || y / x > 4.4 || z / y > 4.4 }' || status=1
bubbles_row=$("$program" --benchmark_format=json \
    --benchmark_filter="^BM_LiquidBubbles/iterations:$iterations\$" 2>/dev/null)
awk -v b="$(counter_of bubbles "$bubbles_row")" -v a="$(counter_of allocations "$bubbles_row")" 'BEGIN {
    printf "%-34s %8d bubbles, %d allocations (limit 0)\n", "liquid bubbles, 9 x 9", b, a
    exit b + 0 == 0 || a + 0 != 0 }' || status=1
# The views that move on their own, once warm: bubbles, a trap pointer, sliding dig markers.
for kind in 0 1 2; do
    row=$("$program" --benchmark_format=json \
        --benchmark_filter="^BM_MechanismFrame/$kind/iterations:$iterations\$" 2>/dev/null)
    awk -v k="$kind" -v s="$(counter_of shown "$row")" -v a="$(counter_of allocations "$row")" 'BEGIN {
        split("liquid bubbles|trap pointers|dig markers", what, "|")
        printf "%-34s %8d shown, %d allocations (limit 0)\n", what[k + 1] " frames", s, a
        exit s + 0 == 0 || a + 0 != 0 }' || status=1
done
# The highlight overlay: a 9 x 9 board's frame with all 81 cells highlighted against the same
# frame without a highlight.
overlay_plain=$("$program" --benchmark_format=json \
    --benchmark_filter="^BM_OverlayBoardFrame/0/iterations:$iterations\$" 2>/dev/null)
overlay_lit=$("$program" --benchmark_format=json \
    --benchmark_filter="^BM_OverlayBoardFrame/81/iterations:$iterations\$" 2>/dev/null)
awk -v p="$(collected '*CountedOverlayFrame*' "BM_OverlayBoardFrame/0/iterations:$iterations")" \
    -v l="$(collected '*CountedOverlayFrame*' "BM_OverlayBoardFrame/81/iterations:$iterations")" \
    -v dp="$(counter_of draws "$overlay_plain")" -v dl="$(counter_of draws "$overlay_lit")" \
    -v n=$iterations 'BEGIN {
    printf "%-34s %8.1f instructions per frame, %d draws\n", "board frame, no highlight", p / n, dp
    printf "%-34s %8.1f instructions per frame (+%.1f %%, limit 30), %d draws (+%d, limit 3)\n", \
        "board frame, 81 cells highlighted", l / n, 100 * (l - p) / p, dl, dl - dp
    exit p + 0 == 0 || (l - p) / p > 0.30 || dl - dp > 3 }' || status=1

# A fortune wheel's whole spin, simulated when the wheel is made.
spin_row=$("$program" --benchmark_format=json \
    --benchmark_filter="^BM_WheelSpin/iterations:$iterations\$" 2>/dev/null)
awk -v c="$(collected '*CountedWheelSpin*' "BM_WheelSpin/iterations:$iterations")" \
    -v f="$(counter_of frames "$spin_row")" -v n=$iterations 'BEGIN {
    per = c / n
    printf "%-34s %10.0f instructions per spin (limit 3000000), %d frames\n", \
        "fortune wheel spin", per, f
    exit f + 0 == 0 || per > 3000000 }' || status=1

# The move hints in an idle field: a wait of 120 frames with the move provider searching and
# showing its hint against the same wait without hints.
hints_row=$("$program" --benchmark_format=json \
    --benchmark_filter="^BM_MoveHintsIdleFrames/1/iterations:$iterations\$" 2>/dev/null)
awk -v off="$(collected '*CountedIdleWait*' "BM_MoveHintsIdleFrames/0/iterations:$iterations")" \
    -v on="$(collected '*CountedIdleWait*' "BM_MoveHintsIdleFrames/1/iterations:$iterations")" \
    -v steps="$(counter_of steps "$hints_row")" -v shown="$(counter_of shown "$hints_row")" \
    -v n=$((iterations * 120)) 'BEGIN {
    printf "%-34s %8.1f instructions per frame\n", "idle field frame, hints off", off / n
    printf "%-34s %8.1f instructions per frame (%.3f times, limit 1.2), %d finder steps a frame (limit 8)\n", \
        "idle field frame, hints on", on / n, on / off, steps
    exit off + 0 == 0 || shown + 0 != 1 || on / off > 1.2 || steps > 8 }' || status=1

# The demo store's versus match, headless: one dump before each counted frame, so that each
# dump after the first holds one frame (the final dump the last one).
versus_frames() {
    local dir row frames
    dir=$(mktemp -d)
    row=$(valgrind --tool=callgrind --callgrind-out-file="$dir/out" \
        --toggle-collect='*CountedVersusFrame*' --dump-before='*VersusFrameStep*' \
        "$program" --benchmark_format=json --benchmark_filter='^BM_VersusScreenFrames/iterations:1$' \
        2>/dev/null)
    frames=$(counter_of frames "$row")
    cat "$dir"/out* | sed -n 's/^totals: \([0-9]*\).*/\1/p' |
        awk -v frames="$frames" -v dumps="$(ls "$dir" | wc -l)" -v draws="$(counter_of draws "$row")" '
        { total += $1; if ($1 > most) most = $1 }
        END {
            if (frames + 0 == 0 || dumps != frames + 1) {
                printf "versus screen: %d frames counted, %d dumps\n", frames, dumps
                exit 1
            }
            per = total / frames
            printf "%-34s %10.0f instructions per frame (limit 5000000), largest %.0f, %d frames, %.1f draws a frame\n", \
                "versus screen, demo store", per, most, frames, draws / frames
            exit per > 5000000 }'
    local result=$?
    rm -rf "$dir"
    return $result
}
versus_frames || status=1
exit $status
