#!/usr/bin/env bash
# The deb-src lookup of scripts/setup.sh (scripts/apt-deb-src.sh) on apt folders of each
# form: the one-line list, the deb822 file, both, a deb-src entry already there, none.
#   tests/scripts/apt_deb_src_test.sh [scripts/apt-deb-src.sh]
set -uo pipefail
lookup="${1:-$(dirname "$0")/../../scripts/apt-deb-src.sh}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# Debian 12's own forms: the deb822 file of a fresh install and the one-line list.
DEB822='Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
ONELINE='# the machine'"'"'s list
deb http://security.debian.org/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://ftp.de.debian.org/debian/ bookworm main contrib
deb http://ftp.de.debian.org/debian/ bookworm-updates main'

entry() {
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$1" "$2" /usr/share/keyrings/debian-archive-keyring.gpg
}

# check NAME STATUS EXPECTED FILE=TEXT...: builds an apt folder of the files, runs the lookup.
check() {
  local name="$1" status="$2" expected="$3"
  shift 3
  local dir="$tmp/$name"
  mkdir -p "$dir"
  for file in "$@"; do
    mkdir -p "$(dirname "$dir/${file%%=*}")"
    printf '%s\n' "${file#*=}" >"$dir/${file%%=*}"
  done
  local out err rc
  out=$("$lookup" "$dir" 2>"$tmp/err")
  rc=$?
  err=$(cat "$tmp/err")
  if [ "$rc" -ne "$status" ] || [ "$out" != "$expected" ]; then
    echo "FAIL $name: status $rc (expected $status)"
    echo "  output: $out"
    echo "  expected: $expected"
    echo "  stderr: $err"
    failures=$((failures + 1))
  elif [ "$status" -ne 0 ] && ! grep -q "no Debian mirror in the apt sources of $dir" <<<"$err"; then
    echo "FAIL $name: no message: $err"
    failures=$((failures + 1))
  fi
}

check deb822-only 0 "$(entry http://deb.debian.org/debian bookworm)" \
  "sources.list.d/debian.sources=$DEB822"
check one-line-only 0 "$(entry http://ftp.de.debian.org/debian/ bookworm)" \
  "sources.list=$ONELINE"
check one-line-in-list-d 0 "$(entry http://ftp.de.debian.org/debian/ bookworm)" \
  "sources.list.d/mirror.list=$ONELINE"
# apt reads sources.list first, so its mirror is the one in use.
check both 0 "$(entry http://ftp.de.debian.org/debian/ bookworm)" \
  "sources.list=$ONELINE" "sources.list.d/debian.sources=$DEB822"
check release-from-updates 0 "$(entry http://deb.debian.org/debian bookworm)" \
  "sources.list=deb http://deb.debian.org/debian bookworm-updates main"
check deb-src-one-line 0 "" \
  "sources.list=$ONELINE
deb-src http://ftp.de.debian.org/debian/ bookworm main" "sources.list.d/debian.sources=$DEB822"
check deb-src-deb822 0 "" \
  "sources.list.d/debian.sources=${DEB822/Types: deb/Types: deb deb-src}"
check deb-src-written-before 0 "" \
  "sources.list.d/debian.sources=$DEB822" \
  "sources.list.d/gemvale-deb-src.sources=$(entry http://deb.debian.org/debian bookworm)"
# Entries that do not count: commented out, disabled, or in files apt does not read.
check deb-src-commented 0 "$(entry http://ftp.de.debian.org/debian/ bookworm)" \
  "sources.list=$ONELINE
# deb-src http://ftp.de.debian.org/debian/ bookworm main"
check deb-src-disabled 0 "$(entry http://deb.debian.org/debian bookworm)" \
  "sources.list.d/debian.sources=$DEB822" \
  "sources.list.d/src.sources=Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Enabled: no"
check other-file-names 0 "$(entry http://deb.debian.org/debian bookworm)" \
  "sources.list.d/debian.sources=$DEB822" \
  "sources.list.d/old.list.save=deb-src http://deb.debian.org/debian bookworm main"
# No mirror named: an empty folder, empty files, only the security archive.
check empty-folder 1 ""
check empty-files 1 "" "sources.list=" "sources.list.d/debian.sources="
check security-only 1 "" \
  "sources.list=deb http://security.debian.org/debian-security bookworm-security main"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
