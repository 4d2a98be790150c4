#!/usr/bin/env bash
# The whole program as the Android application on the scripted native half (developer builds):
# the match store's demo started with --as-android on tests/data/ane/android.json opens each
# context it uses once, starts the Android support and gets the advertising id, starts the
# native debug bridge, starts AppMetrica and the Google Play purchases and has the waterfall's
# AdMob unit load a rewarded advertisement. Out of moves in "Single", the demo's rewarded ad for
# three more moves is served by the waterfall: by AdMob, by Yandex when AdMob has no ad, by
# neither (the match ends there) when no network has one. The shop lists the store's product
# and buys it (pending: without a game server its check fails). A bad script is refused naming
# the file and the key.
#   tests/scripts/android_run_test.sh GEMVALE
set -uo pipefail
app=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export XDG_DATA_HOME="$tmp/storage"
unset DISPLAY WAYLAND_DISPLAY

"$app" --as-android --fake-extension tests/data/ane/android.json --headless \
    tests/data/match-store >"$tmp/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the run exits with $rc"
for context in android-support admob yandex facebook vk ok debug firebase inapp; do
    n=$(grep -cxF "info native-script: Context '$context' opened" "$tmp/out")
    [ "$n" -eq 1 ] || fail "the context $context opened $n times"
done
for line in "info app: OS: Android 14" \
    "trace android-support: Android support ANE: initialized" \
    "trace android-support: Advertising id received" \
    "info debug: Debug ANE initialized" \
    "trace admob: Country code: de" \
    "trace admob: Ads initialized successfully" \
    "trace admob: Reward ad loaded successfully" \
    "trace yandex: Metrica initialized successfully" \
    "trace inapp: InApp ANE: initialized!" \
    "info lua-startup: Startup script done!"; do
    grep -qxF -- "$line" "$tmp/out" || fail "the log lacks: $line"
done
! grep -q "Unscripted native function" "$tmp/out" || fail "a context called an unscripted function"

# The first position of each fixed line in a case's log, each later than the one before.
in_order() {
    local name=$1 out=$2 last=0 n
    shift 2
    for line in "$@"; do
        n=$(grep -nxF -m1 -- "$line" "$out" | cut -d: -f1)
        if [ -z "$n" ] || [ "$n" -le "$last" ]; then
            fail "$name: the log lacks '$line' after the lines before it"
            return
        fi
        last=$n
    done
}

# A copy of the script whose networks' rewarded loads answer as given ("true" an ad, "false"
# none).
loads() {
    python3 - "$1" "$2" "$3" <<'PY'
import json, sys
script = json.load(open("tests/data/ane/android.json"))
for network, answer in (("admob", sys.argv[2]), ("yandex", sys.argv[3])):
    script["contexts"][network]["answers"]["rewarded_load"] = [
        {"later": {"after": 50, "status": 1, "format": 1, "data": answer}}]
json.dump(script, open(sys.argv[1], "w"))
PY
}

# The shop asks for the game's products by id, as Google Play needs, and the store's one
# product is listed and bought.
in_order shop "$tmp/out" 'trace lua-print: "demo: taps Shop"' "warning IAP: Got products! 1" \
    'trace lua-print: "demo: taps Buy"' \
    'trace lua-print: "shop: bought gems_pack_1 pending=true gems=0"'

offer='trace lua-print: "offer: Watch an ad: +3 moves / No thanks"'
# The single match's moves left after each turn: out of moves once, then three more bought, or
# none bought.
bought='"single: .* moves=([1-9][0-9]*,)*0,3,2,1,0 time='
unbought='"single: .* moves=([1-9][0-9]*,)*0 time='
# case | AdMob's load | Yandex's load | the network showing the ad, none for no show
for row in "both:true:true:admob" "yandex:false:true:yandex" "none:false:false:"; do
    IFS=: read -r name admob yandex shows <<<"$row"
    out="$tmp/out"
    if [ "$name" != both ]; then
        loads "$tmp/$name.json" "$admob" "$yandex"
        out="$tmp/$name.out"
        "$app" --as-android --fake-extension "$tmp/$name.json" --headless tests/data/match-store \
            >"$out" 2>&1 || fail "$name: the run exits with $?"
    fi
    if [ -n "$shows" ]; then
        in_order "$name" "$out" "$offer" "trace $shows-ad: Showing block rewarded-main" \
            "trace lua-print: \"ad: success $shows-rewarded-main\""
        n=$(grep -c "ad: success" "$out")
        [ "$n" -eq 1 ] || fail "$name: $n ads succeed"
        grep -qE "^trace lua-print: $bought" "$out" ||
            fail "$name: the single match has no bought moves"
    else
        in_order "$name" "$out" "$offer" 'trace lua-print: "ad: failed nil"'
        ! grep -q "Showing block" "$out" || fail "$name: a network shows an ad it has not loaded"
        grep -qE "^trace lua-print: $unbought" "$out" ||
            fail "$name: the single match goes on without an ad"
    fi
    grep -qxF 'trace lua-print: "matches: done"' "$out" || fail "$name: the demo does not finish"
done

printf '{"contexts": {"vk": {"answers": {"login": [{"later": {"after": -1}}]}}}}' >"$tmp/bad.json"
"$app" --as-android --fake-extension "$tmp/bad.json" tests/data/match-store >/dev/null \
    2>"$tmp/err"
rc=$?
[ $rc -eq 2 ] || fail "a bad script exits with $rc"
grep -qF "$tmp/bad.json: native script contexts.vk.answers.login[0].later.after:" "$tmp/err" ||
    fail "a bad script is not refused by file and key: $(cat "$tmp/err")"

if [ $failures -gt 0 ]; then
    for out in "$tmp"/*out; do
        echo "== $out"
        cat "$out"
    done
    exit 1
fi
echo "android run: ok"
