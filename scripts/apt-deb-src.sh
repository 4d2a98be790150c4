#!/usr/bin/env bash
# The deb-src entry the web build needs for `apt-get source zlib sqlite3`, taken from the
# machine's own apt sources under APT_DIR (default /etc/apt): sources.list, then the *.list
# and *.sources files of sources.list.d in name order, as apt reads them; only files that
# exist are read.
#   scripts/apt-deb-src.sh [APT_DIR]
# Prints nothing when an enabled deb-src entry is already there. Otherwise prints a deb822
# entry for the first Debian mirror of a "deb" entry (a URI whose path ends in /debian; the
# security archive ends in /debian-security and is no mirror) and that entry's release (its
# first suite, "bookworm-updates" giving "bookworm"). Fails with a message, printing nothing,
# when the sources name no Debian mirror.
set -euo pipefail
apt_dir="${1:-/etc/apt}"

files=()
[ -f "$apt_dir/sources.list" ] && files+=("$apt_dir/sources.list")
for f in "$apt_dir"/sources.list.d/*; do
  case "$f" in *.list | *.sources) [ -f "$f" ] && files+=("$f") ;; esac
done

found=""
if [ ${#files[@]} -gt 0 ]; then
  found=$(awk '
    function mirror(uri) { return uri ~ /^https?:\/\/[^ ]+\/debian\/?$/ }
    function take(uri, suite) {
      if (uri_ == "" && mirror(uri)) { uri_ = uri; sub(/-.*/, "", suite); suite_ = suite }
    }
    function has(list, word,   n, i, w) {
      n = split(list, w, /[ \t]+/)
      for (i = 1; i <= n; i++) if (w[i] == word) return 1
      return 0
    }
    # One deb822 stanza is read: a deb-src type marks the sources done; a deb type offers
    # its URIs with its first suite.
    function stanza(   n, i, u, s) {
      if (tolower(enabled) != "no") {
        if (has(types, "deb-src")) src = 1
        if (has(types, "deb")) {
          split(suites, s, /[ \t]+/)
          n = split(uris, u, /[ \t]+/)
          for (i = 1; i <= n; i++) take(u[i], s[1])
        }
      }
      types = uris = suites = enabled = ""
    }
    FNR == 1 { stanza() }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^#/) next
      if ($0 ~ /^[ \t]*$/) { stanza(); next }
      if ($0 ~ /^[ \t]/) next
      name = tolower($0); sub(/:.*/, "", name)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
      if (name == "types") types = value
      else if (name == "uris") uris = value
      else if (name == "suites") suites = value
      else if (name == "enabled") enabled = value
      next
    }
    {
      sub(/#.*/, "")
      if (NF == 0) next
      if ($1 == "deb-src") { src = 1; next }
      if ($1 != "deb") next
      i = 2
      if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      take($i, $(i + 1))
    }
    END {
      stanza()
      if (src) print "present"
      else if (uri_ != "") print uri_ " " suite_
    }' "${files[@]}")
fi

case "$found" in
  present) ;;
  "")
    echo "apt-deb-src.sh: no Debian mirror in the apt sources of $apt_dir (sources.list," \
      "sources.list.d/*.list, sources.list.d/*.sources); add a deb-src entry for it by hand" >&2
    exit 1 ;;
  *)
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
      "${found% *}" "${found#* }" /usr/share/keyrings/debian-archive-keyring.gpg ;;
esac
