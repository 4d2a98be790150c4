#!/usr/bin/env bash
# The application as a command: --help prints the usage, and a settings record that is
# missing or malformed stops the start with exit status 3 and an error naming the record.
# Run from the tree root:
#   tests/scripts/gemvale_cli_test.sh PATH/TO/gemvale
set -uo pipefail
app="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$app" --help 2>"$tmp/err"); rc=$?
[ $rc -eq 0 ] || fail "--help exits with $rc: $(cat "$tmp/err")"
grep -q "^usage: gemvale \[--headless\]" <<<"$help" || fail "--help prints no usage: $help"
grep -q "settings.json" <<<"$help" || fail "--help does not name the settings record"

"$app" --bogus tests/data/app-store >/dev/null 2>"$tmp/err"; rc=$?
[ $rc -eq 2 ] && grep -q "unknown option --bogus" "$tmp/err" || fail "bad option: $rc $(cat "$tmp/err")"

# A store without its settings record.
cp -r tests/data/app-store "$tmp/store"
rm "$tmp/store/settings.json"
"$app" "$tmp/store" --headless --frames 1 >/dev/null 2>"$tmp/err"; rc=$?
[ $rc -eq 3 ] || fail "missing record exits with $rc"
grep -qx "gemvale: the settings record $tmp/store/settings.json is missing" "$tmp/err" ||
  fail "missing record: $(cat "$tmp/err")"

# A client key of 30000 characters is refused by the record's check, not by a crash.
key=$(head -c 30000 /dev/zero | tr '\0' k)
sed "s/\"client_key\": \"[^\"]*\"/\"client_key\": \"$key\"/" tests/data/app-store/settings.json \
  >"$tmp/store/settings.json"
"$app" "$tmp/store" --headless --frames 1 >/dev/null 2>"$tmp/err"; rc=$?
[ $rc -eq 3 ] || fail "long client key exits with $rc"
grep -qx "gemvale: the settings record $tmp/store/settings.json: environment setting 'client_key' must be one line of 1 to 256 characters" "$tmp/err" ||
  fail "long client key: $(head -c 300 "$tmp/err")"

[ $failures -eq 0 ] && echo "all passed"
exit $((failures > 0))
