#!/usr/bin/env bash
# Instructions per game and per turn under callgrind, and heap allocations per move:
#   benchmarks/count/measure.sh [PROGRAM]   (default: build/gemvale_play_count)
# Each row plays its seeds in one process and subtracts the same process playing none.
# The opponent's rows (at the end) compare a bot's call with its parts in one profile.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/gemvale_play_count}
constants=data/engine_constants.json

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# The second turn of the 40 x 40 and 80 x 80 boards with generators cascades for seconds of
# native time; those rows play one move (and are timed natively with two, below).
row() {
    local name=$1 level=$2 last=$3
    shift 3
    local base full out
    base=$(instructions "$constants" "$level" 1 0 "$@")
    full=$(instructions "$constants" "$level" 1 "$last" "$@")
    out=$("$program" "$constants" "$level" 1 "$last" "$@")
    local games turns
    games=$(echo "$out" | awk '{print $2}')
    turns=$(echo "$out" | awk '{print $6}')
    awk -v n="$name" -v b="$base" -v f="$full" -v g="$games" -v t="$turns" -v o="$out" 'BEGIN {
        printf "%-22s start %6.2f M  per game %8.2f M  per turn %7.2f M  | %s\n",
               n, b / 1e6, (f - b) / g / 1e6, (f - b) / t / 1e6, o }'
}

row demo_null data/levels/demo.match3 20 --score-goal 3000
row demo_recording data/levels/demo.match3 20 --score-goal 3000 --recording
row plain_null tests/data/levels/play-plain.match3 5
row plain_recording tests/data/levels/play-plain.match3 5 --recording
row blockers_null tests/data/levels/play-blockers.match3 5
row blockers_recording tests/data/levels/play-blockers.match3 5 --recording
row fixture20_null tests/data/levels/play-20x20.match3 3
row fixture20_recording tests/data/levels/play-20x20.match3 3 --recording
row fixture40_null tests/data/levels/play-40x40.match3 2
row turn_10x10_gen square:10 3
row turn_10x10_nogen drained:10 3
row turn_20x20_gen square:20 2
row turn_20x20_nogen drained:20 2
row turn_40x40_gen square:40:1 1
row turn_80x80_gen square:80:1 1
row turn_40x40_nogen drained:40 1
row turn_80x80_nogen drained:80 1
# Flattening Facebook event parameters: instructions inside Flatten per leaf (100 calls of
# 1,000 leaves each); at most 300.
flatten=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --toggle-collect='kestrel::FacebookAnalyticsManager::Flatten(*' \
    build/gemvale_benchmarks --benchmark_filter='^FacebookFlatten1000' 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
awk -v f="$flatten" 'BEGIN { per = f / 100 / 1000
    printf "%-22s per leaf %6.1f instructions (at most 300)\n", "fb_flatten_1000", per
    exit per > 300 }'
for level in square:40:2 square:80:2; do
    /usr/bin/time -f "native $level %e s" "$program" "$constants" "$level" 1 1
done

# The server client: a batch of 10 calls with 1 KiB results written, answered and dispatched
# without a transport (at most 400,000 instructions); the client side of one authorised call,
# a login by token whose answer becomes a LoginResult, over the same in-memory transport (at
# most 150,000 instructions); the coupon derivation (300 iterations, 32 bytes: 1,202
# SHA-1 compressions, at most 2.5 M instructions); and the attempt id of a daily record with a
# 4 KiB replay text (its joined text hashed once, at most 120,000 instructions).
server_count=${program%/*}/gemvale_server_count
server_row() {
    local name=$1 mode=$2 count=$3 limit=$4
    local base full out
    base=$(instructions_of "$server_count" "$mode" 0)
    full=$(instructions_of "$server_count" "$mode" "$count")
    out=$("$server_count" "$mode" "$count")
    awk -v n="$name" -v b="$base" -v f="$full" -v c="$count" -v l="$limit" -v o="$out" 'BEGIN {
        each = (f - b) / c
        printf "%-22s each %10.0f instructions (limit %d) %s  | %s\n",
               n, each, l, each <= l ? "ok" : "OVER", o }'
}
instructions_of() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
server_row batch_10x1KiB batch 20 400000
server_row auth_login_token login 20 150000
server_row pbkdf2_coupon pbkdf2 5 2500000
server_row daily_attempt_4KiB attempt 20 120000

# The scripts' coupon lookup, GetCouponAction of core.game.utils called from Lua with a code
# that matches none of the five digests: at most 3 M instructions a call.
coupon_count=${program%/*}/gemvale_coupon_count
coupon_status=0
base=$(instructions_of "$coupon_count" 0)
full=$(instructions_of "$coupon_count" 5)
out=$("$coupon_count" 5)
awk -v b="$base" -v f="$full" -v o="$out" 'BEGIN { each = (f - b) / 5
    printf "%-22s each %10.0f instructions (limit 3000000) %s  | %s\n",
           "lua_coupon_action", each, each <= 3000000 ? "ok" : "OVER", o
    exit each > 3000000 }' || coupon_status=1

# One local save of a player object of 16, 64 and 256 KiB of JSON (serialised, compressed,
# hashed, written to a slot in memory records): at most 120 instructions per JSON byte, and
# each fourfold step at most 4.4 times the cost of the one before.
save_count=${program%/*}/gemvale_save_count
previous=""
save_status=0
for kib in 16 64 256; do
    base=$(instructions_of "$save_count" "$kib" 0)
    full=$(instructions_of "$save_count" "$kib" 10)
    out=$("$save_count" "$kib" 10)
    bytes=$(echo "$out" | awk '{print $2}')
    line=$(awk -v b="$base" -v f="$full" -v n="$bytes" -v k="$kib" -v p="$previous" -v o="$out" 'BEGIN {
        each = (f - b) / 10; per = each / n
        step = p == "" ? "" : sprintf("  step %.2fx", each / p)
        bad = per > 120 || (p != "" && each / p > 4.4)
        printf "%-22s each %10.0f instructions  per JSON byte %6.1f (at most 120)%s %s  | %s\n",
               "save_" k "KiB", each, per, step, bad ? "OVER" : "ok", o
        exit bad }') || save_status=1
    echo "$line"
    previous=$(awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 10 }')
done

# The OK extension's friends answer of 1,000, 4,000 and 16,000 ids split into the id list and
# sent in the auth service's resolve call (the batch written and answered without a
# transport): at most 400 instructions per id, and each fourfold step at most 4.4 times the
# cost of the one before. The split alone is shown beside it.
friends_count=${program%/*}/gemvale_ok_friends_count
previous=""
friends_status=0
for ids in 1000 4000 16000; do
    base=$(instructions_of "$friends_count" "$ids" 0)
    full=$(instructions_of "$friends_count" "$ids" 4)
    split=$(instructions_of "$friends_count" "$ids" 4 split)
    out=$("$friends_count" "$ids" 4)
    line=$(awk -v b="$base" -v f="$full" -v s="$split" -v n="$ids" -v p="$previous" -v o="$out" 'BEGIN {
        each = (f - b) / 4; per = each / n; alone = (s - b) / 4 / n
        step = p == "" ? "" : sprintf("  step %.2fx", each / p)
        bad = per > 400 || (p != "" && each / p > 4.4)
        printf "%-22s per id %6.1f instructions (at most 400), split alone %6.1f%s %s  | %s\n",
               "ok_friends_" n, per, alone, step, bad ? "OVER" : "ok", o
        exit bad }') || friends_status=1
    echo "$line"
    previous=$(awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 4 }')
done
# The Google Play verification: the purchase service's answer naming every second of 1,000,
# 4,000 and 16,000 store purchases read into purchases and merged with the store's list (one
# id map): at most 2,500 instructions per store purchase, and each fourfold step at most 4.4
# times the cost of the one before (a search per purchase would be quadratic). The answer's
# JSON parsing as well is shown beside it.
purchase_count=${program%/*}/gemvale_purchase_count
previous=""
purchase_status=0
for n in 1000 4000 16000; do
    base=$(instructions_of "$purchase_count" "$n" 0)
    full=$(instructions_of "$purchase_count" "$n" 4)
    parsed=$(instructions_of "$purchase_count" "$n" 4 json)
    out=$("$purchase_count" "$n" 4)
    line=$(awk -v b="$base" -v f="$full" -v j="$parsed" -v n="$n" -v p="$previous" -v o="$out" 'BEGIN {
        each = (f - b) / 4; per = each / n; json = (j - b) / 4 / n
        step = p == "" ? "" : sprintf("  step %.2fx", each / p)
        bad = per > 2500 || (p != "" && each / p > 4.4)
        printf "%-22s per purchase %6.1f instructions (at most 2500), with JSON %6.1f%s %s  | %s\n",
               "gp_merge_" n, per, json, step, bad ? "OVER" : "ok", o
        exit bad }') || purchase_status=1
    echo "$line"
    previous=$(awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 4 }')
done
# The Amplitude client: an event of 20 properties recorded (copied and queued) and encoded
# into its upload record, at most 30,000 instructions each; and 1,000 events of a user whose
# properties do not change, which copy them none (as many allocations per event for 50
# properties as for one, every event sharing the client's record).
amplitude_count=${program%/*}/gemvale_amplitude_count
amplitude_status=0
base=$(instructions_of "$amplitude_count" record 0)
full=$(instructions_of "$amplitude_count" record 100)
out=$("$amplitude_count" record 100)
line=$(awk -v b="$base" -v f="$full" -v o="$out" 'BEGIN { each = (f - b) / 100
    printf "%-22s each %10.0f instructions (limit 30000) %s  | %s\n",
           "amplitude_event_20", each, each <= 30000 ? "ok" : "OVER", o
    exit each > 30000 }') || amplitude_status=1
echo "$line"
out=$("$amplitude_count" props 1000)
line=$(echo "$out" | awk '{ copies = $4 != $6 || $8 != $10
    printf "%-22s %s %s\n", "amplitude_user_props", copies ? "COPIED" : "no copies ok", $0
    exit copies }') || amplitude_status=1
echo "$line"
# The developer console's log handler: a line with two placeholders (a number and a text)
# formatted into the ring of a hidden console, at most 4,000 instructions each. The console
# sees every line of a developer run.
console_count=${program%/*}/gemvale_console_count
console_status=0
base=$(instructions_of "$console_count" 0)
full=$(instructions_of "$console_count" 1000)
out=$("$console_count" 1000)
line=$(awk -v b="$base" -v f="$full" -v o="$out" 'BEGIN { each = (f - b) / 1000
    printf "%-22s each %10.0f instructions (limit 4000) %s  | %s\n",
           "console_line", each, each <= 4000 ? "ok" : "OVER", substr(o, 1, 24)
    exit each > 4000 }') || console_status=1
echo "$line"
# The opponent on the demo level, collected inside the bot's calls only (8 calls each), from
# the inclusive costs of one callgrind run. A simple-bot move (choosing the move and handing
# it to a recording target; the benchmark submits it after the call, so the engine's turn is
# not counted) against its finder's search alone (start and finish): at most 1.1. A
# decision-tree prediction of the player's running turn against the snapshot load plus that
# turn's simulation inside it: at most 1.3.
bench=${program%/*}/gemvale_benchmarks
opponent_status=0
# The inclusive cost of a function (its name up to the opening parenthesis) in a profile:
# the largest of its entries under its own source file. The entry qualified by the program's
# name leaves out what was inlined into the function from headers (a vector's growth in the
# finder's start, two thirds of it), so it is not the one taken.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v f=":$2(" '{ at = index($0, f) }
            at > 4 && substr($0, at - 4, 4) == ".cpp" && !index($0, "[clone") {
                v = $1; gsub(",", "", v); if (v + 0 > best) best = v + 0 }
            END { print best + 0 }'
}
profile() {
    local out=$1 filter=$2 whole=$3
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$whole()" \
        "$bench" --benchmark_filter="^$filter/" >/dev/null 2>&1
}
out=$(mktemp)
profile "$out" OpponentSimpleBotMoves 'match3::SimpleBot::move'
whole=$(inclusive "$out" 'match3::SimpleBot::move')
search=$(($(inclusive "$out" 'match3::BestMoveFinder::start') +
    $(inclusive "$out" 'match3::BestMoveFinder::finish')))
submit=$(inclusive "$out" 'match3::MoveProcessor::submitMove')
awk -v w="$whole" -v s="$search" -v m="$submit" 'BEGIN { r = s > 0 ? w / s : 99
    printf "%-22s each %9.0f  search %9.0f  %.3fx of the search (at most 1.1) %s," \
        " submitted inside %.0f\n", "simple_bot_move", w / 8, s / 8, r, r <= 1.1 ? "ok" : "OVER", m
    exit r > 1.1 || m > 0 }' || opponent_status=1
profile "$out" OpponentTreePredictions 'match3::DecisionTreeBot::predictedScore'
whole=$(inclusive "$out" 'match3::DecisionTreeBot::predictedScore')
load=$(inclusive "$out" 'match3::EngineLoader::loadWithEnvironment')
turn=$(inclusive "$out" 'match3::Match3Engine::simulate')
rm -f "$out"
awk -v w="$whole" -v l="$load" -v t="$turn" 'BEGIN { r = w / (l + t)
    printf "%-22s each %9.0f  load %9.0f  turn %9.0f  %.3fx (at most 1.3) %s\n",
           "dtree_prediction", w / 8, l / 8, t / 8, r, r <= 1.3 ? "ok" : "OVER"
    exit r > 1.3 }' || opponent_status=1
# Answers of pending native requests: an "$async_result" of 1, 4 and 16 KiB of JSON parsed
# and delivered to a future with two listeners, at most 80 instructions a byte, each fourfold
# step at most 4.4 times the one before.
ane_count=${program%/*}/gemvale_ane_count
previous=""
ane_status=0
for kib in 1 4 16; do
    base=$(instructions_of "$ane_count" "$kib" 0)
    full=$(instructions_of "$ane_count" "$kib" 20)
    out=$("$ane_count" "$kib" 20)
    line=$(awk -v b="$base" -v f="$full" -v k="$kib" -v p="$previous" -v o="$out" 'BEGIN {
        each = (f - b) / 20; per = each / (k * 1024)
        step = p == "" ? 0 : each / p; bad = per > 80 || step > 4.4
        printf "%-22s per byte %6.1f instructions (at most 80), step %.2fx (at most 4.4) %s  | %s\n",
               "ane_answer_" k "k", per, step, bad ? "OVER" : "ok", o
        exit bad }') || ane_status=1
    echo "$line"
    previous=$(awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 20 }')
done
# Notification updates of 100, 400 and 1,600 records through the notification context: the
# payload written and its SHA-1, at most 40 instructions a payload byte, each fourfold step
# at most 4.4 times the one before.
notif_count=${program%/*}/gemvale_notif_count
previous=""
notif_status=0
for records in 100 400 1600; do
    base=$(instructions_of "$notif_count" "$records" 0)
    full=$(instructions_of "$notif_count" "$records" 10)
    out=$("$notif_count" "$records" 10)
    bytes=$(echo "$out" | awk '{print $NF}')
    line=$(awk -v b="$base" -v f="$full" -v n="$records" -v s="$bytes" -v p="$previous" \
        -v o="$out" 'BEGIN {
        each = (f - b) / 10; per = each / s
        step = p == "" ? 0 : each / p; bad = per > 40 || step > 4.4
        printf "%-22s per byte %6.1f instructions (at most 40), step %.2fx (at most 4.4) %s  | %s\n",
               "notif_update_" n, per, step, bad ? "OVER" : "ok", o
        exit bad }') || notif_status=1
    echo "$line"
    previous=$(awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 10 }')
done
# The scripts' QueryProducts of 100, 400 and 1,600 Google Play products, from the "inapp"
# context's answer to the Lua callback's table of handles: at most 3,000 instructions a
# product, each fourfold step at most 4.4 times the one before.
iap_count=${program%/*}/gemvale_iap_count
previous=""
iap_status=0
for products in 100 400 1600; do
    base=$(instructions_of "$iap_count" "$products" 0)
    full=$(instructions_of "$iap_count" "$products" 10)
    out=$("$iap_count" "$products" 10)
    line=$(awk -v b="$base" -v f="$full" -v n="$products" -v p="$previous" -v o="$out" 'BEGIN {
        each = (f - b) / 10; per = each / n
        step = p == "" ? 0 : each / p; bad = per > 3000 || step > 4.4
        printf "%-22s per product %6.1f instructions (at most 3000), step %.2fx (at most 4.4) %s  | %s\n",
               "iap_products_" n, per, step, bad ? "OVER" : "ok", o
        exit bad }') || iap_status=1
    echo "$line"
    previous=$(awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 10 }')
done
# AppMetrica events of the Yandex network: an event of 20, 80 and 320 plain properties copied,
# written as JSON and handed to the native call, at most 600 instructions a property, each
# fourfold step at most 4.4 times the one before.
metrica_count=${program%/*}/gemvale_metrica_count
previous=""
metrica_status=0
for props in 20 80 320; do
    base=$(instructions_of "$metrica_count" "$props" 0)
    full=$(instructions_of "$metrica_count" "$props" 20)
    out=$("$metrica_count" "$props" 20)
    line=$(awk -v b="$base" -v f="$full" -v n="$props" -v p="$previous" -v o="$out" 'BEGIN {
        each = (f - b) / 20; per = each / n
        step = p == "" ? 0 : each / p; bad = per > 600 || step > 4.4
        printf "%-22s per property %6.1f instructions (at most 600), step %.2fx (at most 4.4) %s  | %s\n",
               "metrica_send_" n, per, step, bad ? "OVER" : "ok", o
        exit bad }') || metrica_status=1
    echo "$line"
    previous=$(awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 20 }')
done
# The match module's method bridges: a field widget's getProgress and the controller's
# isSafeToLeave called from a Lua loop, less the same native work; at most 2,000 instructions
# a call.
bridge_count=${program%/*}/gemvale_match_bridge_count
bridge_status=0
lua_base=$(instructions_of "$bridge_count" lua 0)
lua_full=$(instructions_of "$bridge_count" lua 1000)
native_base=$(instructions_of "$bridge_count" native 0)
native_full=$(instructions_of "$bridge_count" native 1000)
out=$("$bridge_count" lua 1000)
awk -v lb="$lua_base" -v lf="$lua_full" -v nb="$native_base" -v nf="$native_full" -v o="$out" \
    'BEGIN { lua = (lf - lb) / 2000; native = (nf - nb) / 2000; each = lua - native
    printf "%-22s bridge %6.0f instructions a call (at most 2,000) %s, native %.0f  | %s\n",
           "lua_match_bridge", each, each <= 2000 ? "ok" : "OVER", native, o
    exit each > 2000 }' || bridge_status=1
# The scripts' player table of 1,000 entries in all (200 levels, each a record of two numbers
# and a list of one) converted into the saved object by ExtractData: at most 2,000
# instructions an entry.
player_data_count=${program%/*}/gemvale_player_data_count
player_data_status=0
base=$(instructions_of "$player_data_count" 0)
full=$(instructions_of "$player_data_count" 10)
out=$("$player_data_count" 10)
awk -v b="$base" -v f="$full" -v o="$out" 'BEGIN { per = (f - b) / 10 / 1000
    printf "%-22s per entry %6.0f instructions (at most 2,000) %s  | %s\n",
           "player_data_1000", per, per <= 2000 ? "ok" : "OVER", o
    exit per > 2000 }' || player_data_status=1
# The editor document on its 9 x 9 default level and the benchmarks' 48 x 48 level: a commit
# (the compressed form written and put into the full undo history) at most 1.15 times the
# compressed write alone and with no allocation beyond it; an undo (a snapshot read into the
# scratch level and swapped in) at most 1.15 times the read alone.
editor_count=${program%/*}/gemvale_editor_count
editor_status=0
editor_each() {
    local base full
    base=$(instructions_of "$editor_count" "$1" "$2" 0)
    full=$(instructions_of "$editor_count" "$1" "$2" 10)
    awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 10 }'
}
for level in default large; do
    commit=$(editor_each "$level" commit)
    save=$(editor_each "$level" save)
    undo=$(editor_each "$level" undo)
    parse=$(editor_each "$level" parse)
    commit_allocs=$("$editor_count" "$level" commit 10 | awk '{print $4}')
    save_allocs=$("$editor_count" "$level" save 10 | awk '{print $4}')
    line=$(awk -v n="$level" -v c="$commit" -v s="$save" -v u="$undo" -v p="$parse" \
        -v ca="$commit_allocs" -v sa="$save_allocs" 'BEGIN { rc = c / s; ru = u / p
        bad = rc > 1.15 || ru > 1.15 || ca > sa
        printf "%-22s commit %.3fx of the write, undo %.3fx of the read (at most 1.15), " \
               "allocations %d against %d %s\n", "editor_" n, rc, ru, ca, sa, bad ? "OVER" : "ok"
        exit bad }') || editor_status=1
    echo "$line"
done
# The canvas's tool table: createIcon of its 300 entries with an asset name at most 1.1 times
# the display collection's own create of the same names.
tool_icon_count=${program%/*}/gemvale_tool_icon_count
tool_icon_status=0
tool_icon_each() {
    local base full
    base=$(instructions_of "$tool_icon_count" "$1" 0)
    full=$(instructions_of "$tool_icon_count" "$1" 20)
    awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", (f - b) / 20 }'
}
icons=$(tool_icon_each icons)
plain=$(tool_icon_each plain)
names=$("$tool_icon_count" icons 1 | awk '{print $4}')
line=$(awk -v i="$icons" -v p="$plain" -v n="$names" 'BEGIN { r = i / p
    printf "%-22s %d icons %10.0f instructions, plain creates %10.0f: x%.3f (at most 1.1) %s\n",
           "tool_table_icons", n, i, p, r, r <= 1.1 ? "ok" : "OVER"
    exit r > 1.1 }') || tool_icon_status=1
echo "$line"
# The bad-word filter of another player's shown name against 2,000 words: the look-alike
# match of a 15-character name at most 25,000 instructions and no allocation after the first
# call, a translation of a three-word "text:" name at most 60,000 instructions.
nickname_count=${program%/*}/gemvale_nickname_count
nickname_status=0
for mode in match translate; do
    limit=$([ "$mode" = match ] && echo 25000 || echo 60000)
    base=$(instructions_of "$nickname_count" "$mode" 0)
    full=$(instructions_of "$nickname_count" "$mode" 100)
    out=$("$nickname_count" "$mode" 100)
    line=$(awk -v b="$base" -v f="$full" -v l="$limit" -v m="$mode" -v o="$out" 'BEGIN {
        each = (f - b) / 100; split(o, w, " "); allocs = m == "match" ? w[6] + 0 : 0
        bad = each > l || allocs > 0
        printf "%-22s each %10.0f instructions (limit %d) %s  | %s\n",
               "nickname_" m, each, l, bad ? "OVER" : "ok", o
        exit bad }') || nickname_status=1
    echo "$line"
done
# Match-making: a score distribution of 256 buckets read from its text form and the expected
# rating of a score, at most 30,000 instructions; one finished match of 30 moves queued for the
# replay host (its record, the replay serialised and in Base64), at most 400,000.
matchmaking_count=${program%/*}/gemvale_matchmaking_count
matchmaking_status=0
for mode in rating upload; do
    limit=$([ "$mode" = rating ] && echo 30000 || echo 400000)
    base=$(instructions_of "$matchmaking_count" "$mode" 0)
    full=$(instructions_of "$matchmaking_count" "$mode" 20)
    out=$("$matchmaking_count" "$mode" 20)
    line=$(awk -v b="$base" -v f="$full" -v l="$limit" -v m="$mode" -v o="$out" 'BEGIN {
        each = (f - b) / 20; bad = each > l
        printf "%-22s each %10.0f instructions (limit %d) %s  | %s\n",
               "matchmaking_" m, each, l, bad ? "OVER" : "ok", o
        exit bad }') || matchmaking_status=1
    echo "$line"
done
# The editor's play test of the demo level, 100 games stepped between frames against the same
# games played at once: at most 1.03 times the instructions (the same table either way).
test_run_count=${program%/*}/gemvale_test_run_count
test_run_status=0
test_run_each() {
    local base full
    base=$(instructions_of "$test_run_count" "$constants" data/levels/demo.match3 "$1" 0)
    full=$(instructions_of "$test_run_count" "$constants" data/levels/demo.match3 "$1" 100)
    awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", f - b }'
}
at_once=$(test_run_each run)
stepped=$(test_run_each stepped)
same=$([ "$("$test_run_count" "$constants" data/levels/demo.match3 run 100 | awk '{print $3}')" = \
    "$("$test_run_count" "$constants" data/levels/demo.match3 stepped 100 | awk '{print $3}')" ] &&
    echo 1 || echo 0)
line=$(awk -v r="$at_once" -v s="$stepped" -v same="$same" 'BEGIN { ratio = s / r
    bad = ratio > 1.03 || same != 1
    printf "%-22s stepped %.1f M against %.1f M at once: %.4fx (at most 1.03), %s %s\n",
           "test_run_demo", s / 1e6, r / 1e6, ratio, same ? "same table" : "TABLES DIFFER",
           bad ? "OVER" : "ok"
    exit bad }') || test_run_status=1
echo "$line"
# The scripts' world time: core.time.GetTimestamp() called from a Lua loop (at most 1,500
# instructions a call); and the friends' public profiles: a "fetch_public" answer of 50
# records with 1 KiB of public JSON each read into the scripts' table and pushed into Lua, the
# making of the answers subtracted (at most 200,000 instructions per profile).
time_friends_count=${program%/*}/gemvale_friends_time_count
time_friends_status=0
base=$(instructions_of "$time_friends_count" timestamp 0)
full=$(instructions_of "$time_friends_count" timestamp 20000)
line=$(awk -v b="$base" -v f="$full" -v o="$("$time_friends_count" timestamp 20000)" 'BEGIN {
    each = (f - b) / 20000
    printf "%-22s each %10.0f instructions (limit 1500) %s  | %s\n",
           "lua_get_timestamp", each, each <= 1500 ? "ok" : "OVER", o
    exit each > 1500 }') || time_friends_status=1
echo "$line"
base=$(instructions_of "$time_friends_count" profiles 4 build)
full=$(instructions_of "$time_friends_count" profiles 4)
line=$(awk -v b="$base" -v f="$full" -v o="$("$time_friends_count" profiles 4)" 'BEGIN {
    each = (f - b) / 4 / 50
    printf "%-22s per profile %10.0f instructions (limit 200000) %s  | %s\n",
           "friends_profiles_50x1KiB", each, each <= 200000 ? "ok" : "OVER", o
    exit each > 200000 }') || time_friends_status=1
echo "$line"
# The scripts' play test of the plain test level: 100 games through the editor module's
# RunTest (a Lua coroutine suspended on the test, the progress function told of every game,
# the table copied) against the stepped test alone on the same level and seeds: at most 1.02
# times the instructions (the same table either way).
lua_test_run_count=${program%/*}/gemvale_lua_test_run_count
lua_test_run_status=0
plain_level=tests/data/levels/play-plain.match3
lua_test_run_each() {
    local base full
    base=$(instructions_of "$lua_test_run_count" "$constants" "$plain_level" "$1" 0)
    full=$(instructions_of "$lua_test_run_count" "$constants" "$plain_level" "$1" 100)
    awk -v b="$base" -v f="$full" 'BEGIN { printf "%.0f", f - b }'
}
through_lua=$(lua_test_run_each lua)
stepped_alone=$(lua_test_run_each stepped)
lua_out=$("$lua_test_run_count" "$constants" "$plain_level" lua 100)
stepped_out=$("$lua_test_run_count" "$constants" "$plain_level" stepped 100)
same=$([ "$(echo "$lua_out" | awk '{print $2, $3}')" = \
    "$(echo "$stepped_out" | awk '{print $2, $3}')" ] && echo 1 || echo 0)
line=$(awk -v l="$through_lua" -v s="$stepped_alone" -v same="$same" 'BEGIN { ratio = l / s
    bad = ratio > 1.02 || same != 1
    printf "%-22s RunTest %.1f M against %.1f M stepped alone: %.4fx (at most 1.02), %s %s\n",
           "lua_run_test_plain", l / 1e6, s / 1e6, ratio, same ? "same table" : "TABLES DIFFER",
           bad ? "OVER" : "ok"
    exit bad }') || lua_test_run_status=1
echo "$line"
[ "$save_status" -eq 0 ] && [ "$friends_status" -eq 0 ] && [ "$purchase_status" -eq 0 ] &&
    [ "$amplitude_status" -eq 0 ] &&
    [ "$coupon_status" -eq 0 ] && [ "$console_status" -eq 0 ] && [ "$opponent_status" -eq 0 ] &&
    [ "$bridge_status" -eq 0 ] && [ "$player_data_status" -eq 0 ] &&
    [ "$editor_status" -eq 0 ] && [ "$tool_icon_status" -eq 0 ] && [ "$ane_status" -eq 0 ] &&
    [ "$nickname_status" -eq 0 ] && [ "$notif_status" -eq 0 ] && [ "$metrica_status" -eq 0 ] &&
    [ "$iap_status" -eq 0 ] &&
    [ "$test_run_status" -eq 0 ] && [ "$matchmaking_status" -eq 0 ] &&
    [ "$time_friends_status" -eq 0 ] && [ "$lua_test_run_status" -eq 0 ]
