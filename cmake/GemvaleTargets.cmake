# Common compile settings and the per-layer library / test helpers.
# Sources are gathered per folder so that adding a class never touches this file.

add_library(gemvale_options INTERFACE)
target_compile_options(gemvale_options INTERFACE
  -Wall -Wextra -fwrapv -ffp-contract=off
  # GCC 12 reports std::variant members as maybe-uninitialized at -O2 (false positives).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
  $<$<BOOL:${GEMVALE_WERROR}>:-Werror>)
target_include_directories(gemvale_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
# Compressed debug sections: the objects and test programs of one build take about half the
# disk, for a few per cent more compile time.
if(NOT EMSCRIPTEN)
  target_compile_options(gemvale_options INTERFACE -gz)
  target_link_options(gemvale_options INTERFACE -gz)
  # A faster linker than GNU ld: the large test programs link in seconds instead of most of a
  # minute each, and the links at the end of a build sit on its critical path. LLVM's linker,
  # except where GCC links the C++ runtime in (see gemvale_host_runtime): there a program linked
  # by lld terminates on some exceptions its own code catches, so gold links it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT GEMVALE_SANITIZE)
    target_link_options(gemvale_options INTERFACE -fuse-ld=gold)
  else()
    target_link_options(gemvale_options INTERFACE -fuse-ld=lld)
  endif()
endif()
if(GEMVALE_DEVELOPER)
  target_compile_definitions(gemvale_options INTERFACE GEMVALE_DEVELOPER=1)
endif()
if(GEMVALE_SANITIZE)
  target_compile_options(gemvale_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_definitions(gemvale_options INTERFACE GEMVALE_POISON_DISPOSED=1)
  target_link_options(gemvale_options INTERFACE -fsanitize=address,undefined)
endif()
# The web build: wasm exceptions (zero-cost, unlike emscripten's JavaScript ones) and a heap
# that grows on demand.
if(EMSCRIPTEN)
  target_compile_options(gemvale_options INTERFACE -fwasm-exceptions)
  target_link_options(gemvale_options INTERFACE -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
endif()

# The code of the test programs themselves (cases, fixtures, rigs) in the optimised builds: at
# -O1, and with GCC without variable tracking, which costs the most on the long functions that
# test macros and golden tables make. Test code compiles two to three times faster; the code
# under test keeps the build's level, and what a case computes does not depend on the level
# (no contraction, no fast maths).
add_library(gemvale_test_code_options INTERFACE)
target_compile_options(gemvale_test_code_options INTERFACE
  $<$<CONFIG:Release,RelWithDebInfo>:-O1 $<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking>>)
# The web build's test programs and pages link at -O1: at the build's own level the linker
# optimises the whole program again (up to a hundred seconds for each large test program, all
# at the end of the build), while the code under test was optimised when it was compiled.
if(EMSCRIPTEN)
  target_link_options(gemvale_test_code_options INTERFACE -O1)
endif()

# What an executable that runs on the build machine links besides its libraries: under
# emscripten that is node, and the program sees the real file system through node's.
add_library(gemvale_host_runtime INTERFACE)
if(EMSCRIPTEN)
  target_link_options(gemvale_host_runtime INTERFACE -sNODERAWFS=1)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT GEMVALE_SANITIZE)
  # The headless tools are started once per game or level by bots and level tools. With the
  # C++ runtime linked in, a start skips the dynamic loader's resolving of the runtime's
  # symbols, which costs more instructions than reading the configuration and a level.
  target_link_options(gemvale_host_runtime INTERFACE -static-libstdc++ -static-libgcc)
endif()

# Sources of the given folders under root, with their subfolders ("folder/." for the folder's
# own files only). Files under a "sqlite/" folder, and test files
# that include a header from one, are left out without GEMVALE_SQLITE; files under an "sdl/"
# folder without GEMVALE_SDL, under an "egl/" folder in the web build. A "web/" folder holds
# browser variants: "dir/web/NameWeb.cpp" is compiled in the web build in place of
# "dir/Name.cpp", and never elsewhere.
function(gemvale_collect out root)
  set(files)
  foreach(dir IN LISTS ARGN)
    if(dir MATCHES "/\\.$")
      # "folder/." takes the files of the folder itself, not of its subfolders.
      string(REGEX REPLACE "/\\.$" "" dir ${dir})
      file(GLOB found RELATIVE ${root} CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    else()
      file(GLOB_RECURSE found RELATIVE ${root} CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    endif()
    list(APPEND files ${found})
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(web ${files})
  list(FILTER web INCLUDE REGEX "(^|/)web/[^/]+Web\\.cpp$")
  list(FILTER files EXCLUDE REGEX "(^|/)web/")
  if(EMSCRIPTEN)
    foreach(variant IN LISTS web)
      string(REGEX REPLACE "web/([^/]+)Web\\.cpp$" "\\1.cpp" native ${variant})
      if(native IN_LIST files)
        list(REMOVE_ITEM files ${native})
        list(APPEND files ${variant})
      endif()
    endforeach()
  endif()
  # The SDL host runtime and its tests exist only where SDL does (native builds).
  if(NOT GEMVALE_SDL)
    list(FILTER files EXCLUDE REGEX "(^|/)sdl/")
  endif()
  # The EGL context exists only in native builds; the web build's GPU is the browser's.
  if(EMSCRIPTEN)
    list(FILTER files EXCLUDE REGEX "(^|/)egl/")
  endif()
  if(NOT GEMVALE_SQLITE)
    list(FILTER files EXCLUDE REGEX "(^|/)sqlite/")
    foreach(file IN LISTS files)
      file(STRINGS ${root}/${file} uses REGEX "#include \"platform/sqlite/")
      if(uses)
        list(REMOVE_ITEM files ${file})
      endif()
    endforeach()
  endif()
  list(TRANSFORM files PREPEND ${root}/)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# gemvale_library(name DIRS <folders under src/> DEPS <targets>)
function(gemvale_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  gemvale_collect(sources ${CMAKE_SOURCE_DIR}/src ${ARG_DIRS})
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC gemvale_options ${ARG_DEPS})
  # A sanitizer build compiles the code under test at -O1: unoptimised instrumented code makes
  # the cases that play whole games several times slower, while the checks see the same
  # faults. The test programs stay at the build's level.
  if(GEMVALE_SANITIZE)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
  gemvale_unity(${name} GEMVALE_UNITY_LIBRARIES)
  set_property(GLOBAL APPEND PROPERTY gemvale_libraries ${name})
endfunction()

# gemvale_tests(name DIRS <folders under tests/> DEPS <targets> [HAND <test program> USING
# <folders under src/>]): one test executable per library. With HAND, the test files of these
# folders that include a header of the USING folders (a library above this one) are built into
# the named test program, which must be defined already, instead of this one.
function(gemvale_tests name)
  cmake_parse_arguments(ARG "" "HAND" "DIRS;DEPS;USING" ${ARGN})
  gemvale_collect(sources ${CMAKE_SOURCE_DIR}/tests ${ARG_DIRS})
  # The browser pages of the golden scenes are programs of their own (the web build's).
  list(FILTER sources EXCLUDE REGEX "/tests/(display|match3/game/field|match3/model|shell)/browser/")
  get_property(rigs GLOBAL PROPERTY gemvale_test_support_sources)
  if(rigs)
    list(REMOVE_ITEM sources ${rigs})
  endif()
  if(ARG_HAND)
    list(JOIN ARG_USING "|" above)
    set(handed)
    foreach(file IN LISTS sources)
      file(STRINGS ${file} uses REGEX "#include \"(${above})/")
      if(uses)
        list(APPEND handed ${file})
      endif()
    endforeach()
    if(handed)
      list(REMOVE_ITEM sources ${handed})
      target_sources(${ARG_HAND} PRIVATE ${handed})
      gemvale_unity(${ARG_HAND} GEMVALE_UNITY_TESTS)
    endif()
  endif()
  # A library's tests may come after the library itself.
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE GEMVALE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  target_link_libraries(${name} PRIVATE gemvale_test_support ${ARG_DEPS}
                                        GTest::gtest GTest::gmock GTest::gtest_main
                                        gemvale_host_runtime gemvale_test_code_options)
  # Each case is its own CTest test, labelled by library; under emscripten the listing and the
  # cases run through node (the toolchain's CROSSCOMPILING_EMULATOR). Cases are listed when
  # ctest starts, so a build never waits on running its tests.
  gemvale_unity(${name} GEMVALE_UNITY_TESTS)
  gtest_discover_tests(${name}
    EXTRA_ARGS --gtest_brief=1
    PROPERTIES LABELS ${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
endfunction()

# Unity builds: with GEMVALE_UNITY_LIBRARIES the libraries, with GEMVALE_UNITY_TESTS the test
# programs compile their files in batches, so the headers a batch shares are read and their
# inline code generated once (a clean build takes a fraction of the time). A batch holds files of
# one area (the first four levels of their path, such as src/match3/engine/field), picked by a
# hash of the file's path into about 16 a batch, so that a file added, removed or left out moves
# no other file into another batch unless its area's number of batches changes. Files that
# define helpers under the same names as another file (cmake/UnityExclusions.txt) compile alone.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/UnityExclusions.txt gemvale_unity_exclusions REGEX "^[^#]")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/cmake/UnityExclusions.txt)
function(gemvale_unity name option)
  if(NOT ${option})
    return()
  endif()
  get_target_property(sources ${name} SOURCES)
  set(batched)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    if(NOT relative IN_LIST gemvale_unity_exclusions AND relative MATCHES "^[^.].*\\.cpp$")
      list(APPEND batched ${relative})
    endif()
  endforeach()
  # The areas' file counts, then each file's batch: its area and hash bucket.
  foreach(relative IN LISTS batched)
    string(REGEX MATCH "^([^/]+/)?([^/]+/)?([^/]+/)?([^/]+/)?" area ${relative})
    string(MAKE_C_IDENTIFIER "${area}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
    set(key_${relative} ${key})
  endforeach()
  foreach(relative IN LISTS batched)
    set(key ${key_${relative}})
    math(EXPR buckets "(${count_${key}} + 15) / 16")
    string(MD5 hash ${relative})
    string(SUBSTRING ${hash} 0 4 hash)
    math(EXPR bucket "0x${hash} % ${buckets}")
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${relative} TARGET_DIRECTORY ${name}
      PROPERTIES UNITY_GROUP "${key}_${bucket}")
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# gemvale_test_rigs(name DIRS <folders under tests/> DEPS <targets> [EXCLUDE <files of the
# tree>]): the rigs of the given test folders as a static library, for the test programs of
# the layers above that use them (each program takes only the rigs it calls). EXCLUDE leaves
# out rigs that a library of their own holds.
function(gemvale_test_rigs name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  gemvale_collect(sources ${CMAKE_SOURCE_DIR}/tests ${ARG_DIRS})
  list(TRANSFORM ARG_EXCLUDE PREPEND ${CMAKE_SOURCE_DIR}/)
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  set_property(GLOBAL APPEND PROPERTY gemvale_test_support_sources ${sources})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PRIVATE gemvale_test_code_options)
  gemvale_unity(${name} GEMVALE_UNITY_TESTS)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PUBLIC GEMVALE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest)
endfunction()

# gemvale_benchmarks(name DEPS <targets>): every benchmarks/**/*.cpp in one executable.
function(gemvale_benchmarks name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/benchmarks/*.cpp)
  # benchmarks/count/ is its own program (gemvale_play_count).
  list(FILTER sources EXCLUDE REGEX "/benchmarks/count/")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/benchmarks)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main
                                        gemvale_host_runtime)
endfunction()
