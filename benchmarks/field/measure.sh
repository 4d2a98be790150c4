#!/usr/bin/env bash
# Instructions per lookup of the board resources, under callgrind: FXCollection::pushFunction
# of a default-theme effect with "diamonds" current (push plus pop; limit 400) and a cached
# ResourceBuilder::getEffect (limit 150). Exits 1 when a figure is over its limit.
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
exit $status
