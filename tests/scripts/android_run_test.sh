#!/usr/bin/env bash
# The whole program as the Android application on the scripted native half (developer builds):
# the match store's demo started with --as-android on tests/data/ane/android.json opens each
# context it uses once, starts the Android support and gets the advertising id, starts the
# native debug bridge, starts AppMetrica and the Google Play purchases and has the waterfall's
# AdMob unit load a rewarded advertisement; a bad script is refused naming the file and the key.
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

printf '{"contexts": {"vk": {"answers": {"login": [{"later": {"after": -1}}]}}}}' >"$tmp/bad.json"
"$app" --as-android --fake-extension "$tmp/bad.json" tests/data/match-store >/dev/null \
    2>"$tmp/err"
rc=$?
[ $rc -eq 2 ] || fail "a bad script exits with $rc"
grep -qF "$tmp/bad.json: native script contexts.vk.answers.login[0].later.after:" "$tmp/err" ||
    fail "a bad script is not refused by file and key: $(cat "$tmp/err")"

[ $failures -eq 0 ] || { cat "$tmp/out"; exit 1; }
echo "android run: ok"
