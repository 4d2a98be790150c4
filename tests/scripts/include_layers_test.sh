#!/usr/bin/env bash
# The include-layer check: on small trees it refuses an include of a library that the
# includer's library does not link (above it or beside it), a source in no library and a
# presenter's report handler that includes another family's handler, and lets through includes
# of its own and lower libraries; then the real tree passes it. Run from the
# tree root:
#   tests/scripts/include_layers_test.sh [tests/scripts/check_include_layers.py]
set -uo pipefail
check="${1:-tests/scripts/check_include_layers.py}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# tree NAME FILE=TEXT...: a tree of three libraries, low <- mid <- top, and side beside mid.
tree() {
  local dir="$tmp/$1"
  shift
  mkdir -p "$dir/src/low" "$dir/src/mid/deep" "$dir/src/top" "$dir/src/side"
  cat >"$dir/CMakeLists.txt" <<'EOF'
gemvale_library(low DIRS low DEPS Threads::Threads)
# mid sits on low.
gemvale_library(mid
  DIRS mid
  DEPS low $<$<NOT:$<BOOL:${EMSCRIPTEN}>>:ICU::uc>)
gemvale_library(top DIRS top DEPS mid)
gemvale_library(side DIRS side DEPS low)
gemvale_library(game DIRS match3/game DEPS top)
EOF
  for file in low/Low.h mid/Mid.h mid/deep/Deep.h top/Top.h side/Side.h; do
    echo '#pragma once' >"$dir/src/$file"
  done
  for file in "$@"; do
    mkdir -p "$(dirname "$dir/src/${file%%=*}")"
    printf '%s\n' "${file#*=}" >"$dir/src/${file%%=*}"
  done
  echo "$dir"
}

# expect NAME STATUS OUTPUT FILE=TEXT...
expect() {
  local name="$1" status="$2" expected="$3"
  shift 3
  local dir out rc
  dir=$(tree "$name" "$@")
  out=$(python3 "$check" "$dir" 2>&1)
  rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: exit status $rc, expected $status ($out)"
  [ "$out" = "$expected" ] || fail "$name: output
$out
expected
$expected"
}

expect downward 0 "" \
  'top/Top.cpp=#include "top/Top.h"
#include "mid/deep/Deep.h"
#include "low/Low.h"
#include <vector>
#include "Missing.h"'
expect upward 1 'src/mid/deep/Deep.cpp:2: includes top/Top.h of top, which mid does not link
1 include(s) outside the library layers' \
  'mid/deep/Deep.cpp=#include "mid/Mid.h"
  #  include "top/Top.h"'
expect sideways 1 'src/mid/Mid.cpp:1: includes side/Side.h of side, which mid does not link
src/side/Side.cpp:1: includes mid/Mid.h of mid, which side does not link
2 include(s) outside the library layers' \
  'mid/Mid.cpp=#include "side/Side.h"' 'side/Side.cpp=#include "mid/Mid.h"'
expect unowned 1 'src/stray/Stray.h: in no library'"'"'s folders
1 include(s) outside the library layers' \
  'stray/Stray.h=#pragma once'

# A presenter's report handler includes its own header, not another family's handler; the
# field itself includes them all.
expect handlers 1 'src/match3/game/field/cover/CoverReports.cpp:2: the handler includes match3/game/field/pickup/PickupReports.h, another family'"'"'s handler
1 include(s) outside the library layers' \
  'match3/game/field/pickup/PickupReports.h=#pragma once' \
  'match3/game/field/cover/CoverReports.h=#pragma once' \
  'match3/game/field/cover/CoverReports.cpp=#include "match3/game/field/cover/CoverReports.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "top/Top.h"' \
  'match3/game/field/GameFieldReports.cpp=#include "match3/game/field/cover/CoverReports.h"
#include "match3/game/field/pickup/PickupReports.h"'

# A library that links in a cycle is a broken build file, not a pass.
dir=$(tree cycle)
sed -i 's/gemvale_library(low DIRS low DEPS Threads::Threads)/gemvale_library(low DIRS low DEPS top)/' \
  "$dir/CMakeLists.txt"
out=$(python3 "$check" "$dir" 2>&1)
rc=$?
[ "$rc" -eq 2 ] && [ "$out" = "check_include_layers: libraries link in a cycle: low -> top -> mid -> low" ] ||
  fail "cycle: status $rc, output $out"

# "folder/." holds the folder's own files only: mid's subfolder then belongs to no library.
dir=$(tree flat 'mid/Mid.cpp=#include "mid/Mid.h"')
sed -i 's|  DIRS mid$|  DIRS mid/.|' "$dir/CMakeLists.txt"
out=$(python3 "$check" "$dir" 2>&1)
rc=$?
expected="src/mid/deep/Deep.h: in no library's folders
1 include(s) outside the library layers"
[ "$rc" -eq 1 ] && [ "$out" = "$expected" ] || fail "flat: status $rc, output $out"

# The tree itself.
out=$(python3 "$check" . 2>&1) || fail "the tree: $out"

[ "$failures" -eq 0 ] && echo "include layers: all checks passed"
exit $((failures > 0))
