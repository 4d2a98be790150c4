#!/usr/bin/env bash
# One batch call of the web build through node's HTTP client, against the fake game server
# of the native build: web_batch_call_test.sh WEB_PROGRAM.js FAKE_SERVER. Exit 77 (skipped)
# when the native fake server is not built.
set -euo pipefail
program=$1 server=$2
[ -x "$server" ] || { echo "no fake game server at $server (build the native tests first)"; exit 77; }
out=$(mktemp)
# The server answers until it is stopped, by its process id.
"$server" >"$out" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 100); do
    grep -q '^port ' "$out" && break
    sleep 0.05
done
port=$(awk '/^port /{print $2}' "$out")
[ -n "$port" ] || { echo "the fake game server did not start"; exit 1; }
NODE_PATH=/usr/share/nodejs timeout 60 node --no-experimental-fetch "$program" "http://127.0.0.1:$port"
