#!/usr/bin/env bash
# Installs every Debian package the project needs (idempotent, non-interactive) and
# configures and builds one configuration: every target, or only the targets named.
#   scripts/setup.sh [normal|sanitize|clang|web|fuzz] [TARGET...]
#   scripts/setup.sh CONFIGURATION --packages   (only installs the configuration's packages)
#   scripts/setup.sh web --libraries            (and builds the web build's libraries)
#   (GEMVALE_JOBS=n limits parallel jobs)
# The fuzz configuration only installs its packages; scripts/fuzz.sh builds its targets in the
# Clang configuration's build and runs them.
# The web configuration builds with Debian's emscripten into build-web: zlib, libsodium,
# SQLite, Lua (as C++, like Debian's lua5.3-c++), libpng, libjpeg-turbo, libwebp, FreeType and
# HarfBuzz from Debian's source packages and GoogleTest from /usr/src/googletest, all for wasm, under
# build-web/deps; its tests run under node.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${GEMVALE_JOBS:-$(nproc)}"  # parallel build jobs

config="${1:-normal}"
[ $# -gt 0 ] && shift
only=""
case "${1:-}" in
  --packages | --libraries) only="$1"; shift ;;
esac
if [ "$only" = --libraries ] && [ "$config" != web ]; then
  echo "--libraries is for the web configuration (its libraries built for wasm), not '$config'" >&2
  exit 2
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
# The CI configurations compile in unity batches (cmake/UnityExclusions.txt); the normal build
# keeps its libraries file by file, so the programs it ships are built as a developer builds them.
unity=(-DGEMVALE_UNITY_LIBRARIES=ON -DGEMVALE_UNITY_TESTS=ON)
case "$config" in
  normal)   dir=build;      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEMVALE_UNITY_TESTS=ON) ;;
  sanitize) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DGEMVALE_SANITIZE=ON -DGEMVALE_BENCHMARKS=OFF
                                   "${unity[@]}") ;;
  # The Clang configuration is also the developer build, so the developer-only code (the
  # level compiler, developer flags and their powers) is built and tested, under the address and
  # undefined-behaviour checks; its libraries are instrumented for coverage as well and it links
  # the libFuzzer targets of fuzz/ from the same objects (scripts/fuzz.sh runs them).
  clang)    dir=build-clang; flags=(-DCMAKE_BUILD_TYPE=Debug -DGEMVALE_BENCHMARKS=OFF
                                    -DGEMVALE_DEVELOPER=ON -DGEMVALE_SANITIZE=ON -DGEMVALE_FUZZ=ON
                                    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14
                                    "${unity[@]}") ;;
  web)      dir=build-web;  flags=(-DCMAKE_BUILD_TYPE=Release -DGEMVALE_BENCHMARKS=OFF "${unity[@]}") ;;
  fuzz)     dir=build-clang; flags=() ;;
  *) echo "unknown configuration '$config' (expected normal, sanitize, clang, web or fuzz)" >&2; exit 2 ;;
esac

# The window tests run under a virtual X server (xvfb) and play the mouse and keys through
# XTEST (libxtst6); the editor's file dialogs are zenity's and its opener is xdg-open.
PACKAGES=(
  build-essential clang-14 lld cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  zlib1g-dev libsodium-dev libsqlite3-dev liblua5.3-dev libicu-dev libcurl4-openssl-dev
  libsdl2-dev libmpg123-dev libpng-dev libjpeg-dev libwebp-dev
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  xvfb libxtst6 zenity xdg-utils
)
# emscripten's tools run on node; dpkg-dev unpacks source packages; tclsh generates the
# SQLite amalgamation; headless chromium draws the golden scenes page (about 110 MB to fetch).
[ "$config" = web ] && PACKAGES+=(emscripten nodejs dpkg-dev tcl chromium)
# libFuzzer and the sanitizer runtimes of Clang.
[ "$config" = fuzz ] || [ "$config" = clang ] && PACKAGES+=(libclang-rt-14-dev)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
phase=$SECONDS
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "== packages ($config): $((SECONDS - phase)) s"
[ "$config" = fuzz ] || [ "$only" = --packages ] && exit 0

# A source entry for the Debian mirror the machine uses, so that apt-get source finds zlib
# and SQLite (none is added when one is there; no mirror named fails with a message).
ensure_deb_src() {
  local entry
  entry=$(scripts/apt-deb-src.sh /etc/apt) || exit 1
  [ -z "$entry" ] && return
  printf '%s\n' "$entry" | $SUDO tee /etc/apt/sources.list.d/gemvale-deb-src.sources >/dev/null
  $SUDO apt-get update -qq
}

# Compiles the C files named on stdin (paths relative to the current folder, base names
# unique) with emcc -O2 and the given flags, in parallel and several to a run (each run of emcc
# costs a start of its own), into the current folder, and archives them into the given library.
emcc_library() {
  local library="$1"
  shift
  xargs -n 16 -P "$jobs" emcc -O2 "$@" -c && emar rcs "$library" ./*.o
}

# zlib, libsodium, SQLite, Lua, the image and text libraries and GoogleTest built for wasm
# into $dir/deps (a prefix CMake searches). Done once per build dir; a deps dir that lacks a library added
# since is built again.
build_web_deps() {
  local deps="$PWD/$dir/deps" src="$PWD/$dir/deps-src"
  [ -f "$deps/.complete" ] && [ -f "$deps/lib/liblua5.3-c++.a" ] && [ -f "$deps/lib/libwebp.a" ] &&
    [ -f "$deps/lib/libharfbuzz.a" ] && [ -f "$deps/lib/libsodium.a" ] && return
  ensure_deb_src
  rm -rf "$deps" "$src"
  mkdir -p "$deps/include" "$deps/lib" "$src"
  (cd "$src" &&
    apt-get source -qq zlib libsodium sqlite3 lua5.3 libpng1.6 libjpeg-turbo libwebp freetype harfbuzz 2>&1 |
    grep -v '^W: Download is performed unsandboxed' || true)

  local zlib
  zlib=$(find "$src" -maxdepth 1 -type d -name 'zlib-*' | head -n1)
  (cd "$zlib" &&
    printf '%s\n' adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
      inflate inftrees trees uncompr zutil | xargs -P "$jobs" -I{} emcc -O2 -DHAVE_UNISTD_H -c {}.c -o {}.o &&
    emar rcs "$deps/lib/libz.a" ./*.o)
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$deps/include/"

  # libsodium's portable C code (its assembly and SIMD variants are for other targets), with
  # the version header its configure script would write.
  local sodium
  sodium=$(find "$src" -maxdepth 1 -type d -name 'libsodium-*' | head -n1)
  local sodium_version="${sodium##*-}"
  sed -e "s/@VERSION@/$sodium_version/; s/@SODIUM_LIBRARY_VERSION_MAJOR@/10/" \
    -e 's/@SODIUM_LIBRARY_VERSION_MINOR@/3/; s/@SODIUM_LIBRARY_MINIMAL_DEF@//' \
    "$sodium/src/libsodium/include/sodium/version.h.in" >"$sodium/src/libsodium/include/sodium/version.h"
  mkdir -p "$src/sodium-build"
  (cd "$src/sodium-build" &&
    find "$sodium/src/libsodium" -name '*.c' | emcc_library "$deps/lib/libsodium.a" \
      -DCONFIGURED=1 -DNATIVE_LITTLE_ENDIAN=1 -I"$sodium/src/libsodium/include/sodium")
  cp "$sodium/src/libsodium/include/sodium.h" "$deps/include/"
  cp -r "$sodium/src/libsodium/include/sodium" "$deps/include/"

  local sqlite
  sqlite=$(find "$src" -maxdepth 1 -type d -name 'sqlite3-*' | head -n1)
  mkdir -p "$src/sqlite-build"
  (cd "$src/sqlite-build" &&
    "$sqlite/configure" --disable-tcl >/dev/null &&
    make -s sqlite3.c >/dev/null &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
    emar rcs "$deps/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h "$deps/include/")

  # Lua compiled as C++ (errors are C++ exceptions, as in Debian's lua5.3-c++), without the
  # interpreter and compiler programs; Debian's luaconf.h asks for its multiarch header.
  local lua
  lua=$(find "$src" -maxdepth 1 -type d -name 'lua5.3-*' | head -n1)
  printf '#ifndef _LUA_DEB_MULTIARCH_\n#define _LUA_DEB_MULTIARCH_\n#define DEB_HOST_MULTIARCH "wasm32-emscripten"\n#endif\n' \
    >"$lua/src/lua5.3-deb-multiarch.h"
  (cd "$lua/src" &&
    ls ./*.c | grep -v -E '/(lua|luac)\.c$' | sed 's/\.c$//' |
      xargs -P "$jobs" -I{} em++ -x c++ -O2 -fwasm-exceptions -DLUA_COMPAT_5_2 -c {}.c -o {}.o &&
    emar rcs "$deps/lib/liblua5.3-c++.a" ./*.o)
  mkdir -p "$deps/include/lua5.3"
  cp "$lua/src/lua.h" "$lua/src/luaconf.h" "$lua/src/lualib.h" "$lua/src/lauxlib.h" \
    "$lua/src/lua5.3-deb-multiarch.h" "$deps/include/lua5.3/"

  # The image libraries, without their programs and without SIMD (emscripten has none of the
  # x86 or Arm code they carry). libpng takes its prebuilt default configuration.
  local png
  png=$(find "$src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n1)
  cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
  (cd "$png" &&
    printf '%s.c\n' png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset \
      pngtrans pngwio pngwrite pngwtran pngwutil | emcc_library "$deps/lib/libpng16.a" -I"$deps/include")
  cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$deps/include/"

  # libjpeg-turbo's configuration headers, written as its CMake build writes them for the
  # library Debian ships (libjpeg 6.2 interface, arithmetic coding, memory source and
  # destination) on a 32-bit target.
  local jpeg
  jpeg=$(find "$src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  local version="${jpeg##*-}"
  local number
  number=$(echo "$version" | awk -F. '{ printf "%d%03d%03d", $1, $2, $3 }')
  sed -e "s/@JPEG_LIB_VERSION@/62/; s/@VERSION@/$version/; s/@LIBJPEG_TURBO_VERSION_NUMBER@/$number/" \
    -e 's/@BITS_IN_JSAMPLE@/8/' \
    -e 's/^#cmakedefine \(C_ARITH_CODING_SUPPORTED\|D_ARITH_CODING_SUPPORTED\|MEM_SRCDST_SUPPORTED\) 1/#define \1 1/' \
    -e 's|^#cmakedefine \(.*\)$|/* #undef \1 */|' "$jpeg/jconfig.h.in" >"$jpeg/jconfig.h"
  sed -e 's/@BUILD@/wasm/; s/@INLINE@/__inline__ __attribute__((always_inline))/' \
    -e 's/@THREAD_LOCAL@/__thread/; s/@CMAKE_PROJECT_NAME@/libjpeg-turbo/' \
    -e "s/@VERSION@/$version/; s/@SIZE_T@/4/" -e 's/^#cmakedefine HAVE_BUILTIN_CTZL/#define HAVE_BUILTIN_CTZL/' \
    -e 's|^#cmakedefine \(.*\)$|/* #undef \1 */|' "$jpeg/jconfigint.h.in" >"$jpeg/jconfigint.h"
  sed -e 's/@COPYRIGHT_YEAR@/1991-2023/' "$jpeg/jversion.h.in" >"$jpeg/jversion.h"
  (cd "$jpeg" &&
    printf '%s.c\n' jcapimin jcapistd jccoefct jccolor jcdctmgr jchuff jcicc jcinit jcmainct jcmarker \
      jcmaster jcomapi jcparam jcphuff jcprepct jcsample jctrans jdapimin jdapistd jdatadst \
      jdatasrc jdcoefct jdcolor jddctmgr jdhuff jdicc jdinput jdmainct jdmarker jdmaster \
      jdmerge jdphuff jdpostct jdsample jdtrans jerror jfdctflt jfdctfst jfdctint jidctflt \
      jidctfst jidctint jidctred jquant1 jquant2 jutils jmemmgr jmemnobs jaricom jcarith \
      jdarith jsimd_none | emcc_library "$deps/lib/libjpeg.a")
  cp "$jpeg/jpeglib.h" "$jpeg/jconfig.h" "$jpeg/jmorecfg.h" "$jpeg/jerror.h" "$deps/include/"

  # libwebp's decoder and encoder (the tests write their fixtures with it), single-threaded.
  local webp
  webp=$(find "$src" -maxdepth 1 -type d -name 'libwebp-*' | head -n1)
  (cd "$webp" &&
    find src/dec src/dsp src/enc src/utils sharpyuv -name '*.c' | emcc_library "$deps/lib/libwebp.a" -I.)
  mkdir -p "$deps/include/webp"
  cp "$webp/src/webp/decode.h" "$webp/src/webp/encode.h" "$webp/src/webp/types.h" "$deps/include/webp/"

  # FreeType with only what the embedded TrueType faces need: the TrueType driver, the sfnt
  # tables and the anti-aliasing renderer (no compressed fonts, no other formats, no autofitter:
  # glyphs are drawn unhinted). The rest of the configuration is Debian's, so a glyph draws the
  # same bytes as with the native library.
  local freetype
  freetype=$(find "$src" -maxdepth 1 -type d -name 'freetype-*' | head -n1)
  printf 'FT_USE_MODULE( %s )\n' 'FT_Driver_ClassRec, tt_driver_class' \
    'FT_Module_Class, sfnt_module_class' 'FT_Renderer_Class, ft_smooth_renderer_class' \
    >"$freetype/include/freetype/config/ftmodule.h"
  sed -i -e 's,^#define \(FT_CONFIG_OPTION_USE_\(ZLIB\|LZW\)\)$,/* #undef \1 */,' \
    "$freetype/include/freetype/config/ftoption.h"
  mkdir -p "$src/ft-build"
  (cd "$src/ft-build" &&
    printf "$freetype/src/%s.c\n" base/ftsystem base/ftinit base/ftdebug base/ftbase base/ftbitmap \
      truetype/truetype sfnt/sfnt smooth/smooth |
      emcc_library "$deps/lib/libfreetype.a" -DFT2_BUILD_LIBRARY -I"$freetype/include")
  cp "$freetype/include/ft2build.h" "$deps/include/"
  cp -r "$freetype/include/freetype" "$deps/include/"

  # HarfBuzz as its one-file build, single-threaded, with its FreeType functions (hb-ft).
  local harfbuzz
  harfbuzz=$(find "$src" -maxdepth 1 -type d -name 'harfbuzz-*' | head -n1)
  mkdir -p "$src/hb-build"
  (cd "$src/hb-build" &&
    em++ -O2 -fno-exceptions -fno-rtti -DHB_NO_MT -DHAVE_FREETYPE -I"$deps/include" \
      -c "$harfbuzz/src/harfbuzz.cc" -o harfbuzz.o &&
    emar rcs "$deps/lib/libharfbuzz.a" harfbuzz.o)
  mkdir -p "$deps/include/harfbuzz"
  cp "$harfbuzz"/src/hb*.h "$deps/include/harfbuzz/"

  emcmake cmake -S /usr/src/googletest -B "$src/googletest-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -Dgtest_disable_pthreads=ON \
    -DCMAKE_CXX_FLAGS=-fwasm-exceptions >/dev/null
  cmake --build "$src/googletest-build" --parallel "$jobs" >/dev/null
  cmake --install "$src/googletest-build" >/dev/null

  touch "$deps/.complete"
}

[ "${CI:-}" = "true" ] && flags+=(-DGEMVALE_WERROR=ON)

if [ "$config" = web ]; then
  # Debian's emscripten finds its JavaScript modules through NODE_PATH, also when the build
  # links later without this script. Node's own fetch cannot load a local .wasm file, so the
  # programs run with it off. A test process runs for a fraction of a second, but V8 compiles
  # the whole program again with its optimising compiler in the background and the process
  # waits for that at its exit (about 2.5 of its 3 s): baseline code only, where node knows
  # the option.
  export NODE_PATH=/usr/share/nodejs
  node_options="--no-experimental-fetch"
  node --liftoff-only -e 0 2>/dev/null && node_options+=";--liftoff-only"
  phase=$SECONDS
  build_web_deps
  echo "== web libraries: $((SECONDS - phase)) s"
  [ "$only" = --libraries ] && exit 0
  phase=$SECONDS
  emcmake cmake -S . -B "$dir" -G Ninja "${flags[@]}" \
    -DCMAKE_FIND_ROOT_PATH="$PWD/$dir/deps" \
    "-DCMAKE_CXX_LINKER_LAUNCHER=env;NODE_PATH=$NODE_PATH" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);$node_options" >/dev/null
else
  phase=$SECONDS
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
echo "== configure ($config): $((SECONDS - phase)) s"
phase=$SECONDS
cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
echo "== build ($config): $((SECONDS - phase)) s"
