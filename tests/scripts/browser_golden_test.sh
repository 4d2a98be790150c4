#!/usr/bin/env bash
# The browser driver's verdicts against a stand-in chromium that logs console lines as
# chromium does: PASS is 0, FAIL and a page that gives no verdict (ending, or hanging past the
# timeout) are 1, no chromium on the PATH is 77 (skipped) but a missing one asked for by name
# is 1; the scene lines are printed.
set -u
driver="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/page.html"
cat >"$dir/chromium" <<'FAKE'
#!/usr/bin/env bash
say() { printf '[1:1:1228/211040.4:INFO:CONSOLE:3] "%s", source: file:///page.html (3)\n' "$1" >&2; }
printf '[1:1:1228/211040.1:ERROR:dbus/bus.cc:405] Failed to connect to the bus\n' >&2
case "$FAKE_PAGE" in
  pass) say "golden-scenes: a ok"; say "golden-scenes: PASS 1 of 1"; sleep 30 ;;
  fail) say "golden-scenes: a FAIL computed/a differs"; say "golden-scenes: FAIL 0 of 1 match"; sleep 30 ;;
  quiet) say "golden-scenes: a ok" ;;
  hang) say "unrelated"; sleep 30 ;;
  other) say "golden-scenes: PASS 1 of 1"; say "portal-bridge: FAIL ${!#}"; sleep 30 ;;
  frames) say "golden-frame: sub/x aGVsbG8g"; say "golden-frame: ../up aGVsbG8g"
          say "golden-frame: sub/x d29ybGQ="; say "golden-scenes: FAIL ${!#}"; sleep 30 ;;
esac
FAKE
chmod +x "$dir/chromium"

failures=0
expect() {  # expect PAGE STATUS TEXT [DRIVER OPTION...]
  local out rc
  out=$(FAKE_PAGE="$1" timeout 20 python3 "$driver" --chromium "$dir/chromium" --timeout 2 \
    "${@:4}" "$dir/page.html" 2>&1)
  rc=$?
  if [ "$rc" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL: page '$1' gave $rc (want $2) and printed:"
    echo "$out"
    failures=$((failures + 1))
  fi
}
expect pass 0 "golden-scenes: PASS 1 of 1"
expect fail 1 "golden-scenes: a FAIL computed/a differs"
expect quiet 1 "no verdict from the page within 2 s"
expect hang 1 "INFO:CONSOLE:3] \"unrelated\""
# Another prefix takes only its own lines; the query reaches the page's address.
expect other 1 "portal-bridge: FAIL file://$dir/page.html?answer=late" --prefix "portal-bridge: " \
  --query answer=late
# Kept frames: "frames" joins the query, the pieces of a name are joined in order and written
# as <name>.web.png under the folder; a name reaching out of the folder is dropped.
expect frames 1 "golden-scenes: FAIL file://$dir/page.html?frames" --keep-frames "$dir/kept"
[ "$(cat "$dir/kept/sub/x.web.png" 2>/dev/null)" = "hello world" ] && [ ! -e "$dir/up.web.png" ] ||
  { echo "FAIL: the kept frames are wrong: $(ls -R "$dir")"; failures=$((failures + 1)); }
out=$(FAKE_PAGE=frames timeout 20 python3 "$driver" --chromium "$dir/chromium" --timeout 2 \
  --keep-frames "$dir/kept" "$dir/page.html" 2>&1)
grep -qF "a frame with a bad name was dropped: '../up'" <<<"$out" ||
  { echo "FAIL: a bad frame name was not reported: $out"; failures=$((failures + 1)); }
# A stand-in server's port joins the query; it is stopped at the end; one naming no port fails.
cat >"$dir/server" <<'FAKE'
#!/usr/bin/env bash
echo "port $1"
exec sleep 30
FAKE
chmod +x "$dir/server"
expect other 1 "portal-bridge: FAIL file://$dir/page.html?answer=late&port=4321" \
  --prefix "portal-bridge: " --query answer=late --serve "$dir/server" 4321 --
expect other 1 "the server /bin/true named no port" --serve /bin/true --
if pgrep -f "$dir/server" >/dev/null; then
  echo "FAIL: a stand-in server is still running"
  failures=$((failures + 1))
fi

mkdir "$dir/bin"
python=$(python3 -c "import sys; print(sys.executable)")
out=$(env -u GEMVALE_CHROMIUM PATH="$dir/bin" "$python" "$driver" "$dir/page.html" 2>&1)
rc=$?
[ "$rc" -eq 77 ] && grep -qF "no chromium installed: skipped" <<<"$out" ||
  { echo "FAIL: no chromium gave $rc: $out"; failures=$((failures + 1)); }
out=$(GEMVALE_CHROMIUM="$dir/none" python3 "$driver" "$dir/page.html" 2>&1)
rc=$?
[ "$rc" -eq 1 ] && grep -qF "no chromium $dir/none" <<<"$out" ||
  { echo "FAIL: a chromium named but missing gave $rc: $out"; failures=$((failures + 1)); }
out=$(python3 "$driver" --chromium "$dir/chromium" "$dir/missing.html" 2>&1)
rc=$?
[ "$rc" -eq 1 ] && grep -qF "no page $dir/missing.html" <<<"$out" ||
  { echo "FAIL: a missing page gave $rc: $out"; failures=$((failures + 1)); }
if pgrep -f "$dir/chromium" >/dev/null; then
  echo "FAIL: a stand-in chromium is still running"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "browser driver: every verdict as expected"
exit "$failures"
