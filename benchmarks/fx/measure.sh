#!/usr/bin/env bash
# Instructions per running animation and frame (10,000 timescales of two spline interpolators
# in one list, advance plus render) and per invalidated derived value (1,000 over one
# variable), under callgrind, with the heap allocations of the counted frames:
#   benchmarks/fx/measure.sh [PROGRAM]   (default: build/gemvale_benchmarks)
# Only the counted function is collected (--toggle-collect); each row runs 20 iterations.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/gemvale_benchmarks}
iterations=20

collected() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="$1" \
        "$program" --benchmark_filter="^$2\$" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

frames=$(collected '*CountedAnimationFrames*' "BM_AnimationFrameCounted/10000/iterations:$iterations")
awk -v c="$frames" -v n=$iterations 'BEGIN {
    printf "animation frame  %8.1f instructions per animation (10,000 running)\n", c / n / 10000 }'
"$program" --benchmark_filter="^BM_AnimationFrameCounted/10000/iterations:$iterations\$" 2>/dev/null |
    grep -o 'allocations=[^ ]*' | sed 's/=/ in the counted frames: /'
values=$(collected '*CountedInvalidation*' "BM_InvalidationCounted/1000/iterations:$iterations")
awk -v c="$values" -v n=$iterations 'BEGIN {
    printf "invalidation     %8.1f instructions per derived value (1,000 valid)\n", c / n / 1000 }'
