#!/usr/bin/env bash
# Installs every Debian package the project needs (idempotent, non-interactive) and
# configures and builds one configuration.
#   scripts/setup.sh [normal|sanitize|clang]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential clang-14 cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev nlohmann-json3-dev libsqlite3-dev liblua5.3-dev libicu-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

config="${1:-normal}"
case "$config" in
  normal)   dir=build;      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DGEMVALE_SANITIZE=ON -DGEMVALE_BENCHMARKS=OFF) ;;
  clang)    dir=build-clang; flags=(-DCMAKE_BUILD_TYPE=Debug -DGEMVALE_BENCHMARKS=OFF
                                    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14) ;;
  *) echo "unknown configuration '$config' (expected normal, sanitize or clang)" >&2; exit 2 ;;
esac
[ "${CI:-}" = "true" ] && flags+=(-DGEMVALE_WERROR=ON)

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
