# Common compile settings and the per-layer library / test helpers.
# Sources are gathered per folder so that adding a class never touches this file.

add_library(gemvale_options INTERFACE)
target_compile_options(gemvale_options INTERFACE
  -Wall -Wextra -fwrapv -ffp-contract=off
  # GCC 12 reports std::variant members as maybe-uninitialized at -O2 (false positives).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
  $<$<BOOL:${GEMVALE_WERROR}>:-Werror>)
target_include_directories(gemvale_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
if(GEMVALE_DEVELOPER)
  target_compile_definitions(gemvale_options INTERFACE GEMVALE_DEVELOPER=1)
endif()
if(GEMVALE_SANITIZE)
  target_compile_options(gemvale_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_definitions(gemvale_options INTERFACE GEMVALE_POISON_DISPOSED=1)
  target_link_options(gemvale_options INTERFACE -fsanitize=address,undefined)
endif()

function(gemvale_collect out root)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(REMOVE_DUPLICATES files)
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
endfunction()

# gemvale_tests(name DIRS <folders under tests/> DEPS <targets>): one test executable per layer.
function(gemvale_tests name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  gemvale_collect(sources ${CMAKE_SOURCE_DIR}/tests ${ARG_DIRS})
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_executable(${name} ${sources} ${support})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE GEMVALE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS ${name})
endfunction()

# gemvale_benchmarks(name DEPS <targets>): every benchmarks/**/*.cpp in one executable.
function(gemvale_benchmarks name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/benchmarks/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
