# Helpers shared by every folder of the tree.
#
#   ql_library(<target> [CORE] [NO_UNITY] [SOURCES ...] [LIBS ...] [PKG ...])
#     One library per folder. Without SOURCES it takes every *.cpp/*.h of the
#     folder (not recursing). CORE marks headless libraries that the sanitizer
#     and fuzz builds include; other libraries are skipped there. PKG names
#     pkg-config modules to link. NO_UNITY keeps the library out of the unity
#     build (see QL_UNITY).
#
#   ql_test(<name> [CORE] [GUI] [NO_UNITY] LIBS ... [SOURCES ...])
#     A GoogleTest program from the *.cpp of the calling folder, registered
#     with CTest as one test. GUI tests run with QT_QPA_PLATFORM=offscreen.
#
#   ql_fuzzer(<name> SOURCES ... LIBS ... [DEFINITIONS ...] RUNS <n>)
#     A fuzz target: its harness is compiled once into an object library that
#     the corpus replay test links in every build; in the QL_FUZZ build it is
#     also a libFuzzer program. RUNS is the number of inputs `make test` tries
#     with a fixed seed.
#
#   ql_finalize()   once, after every folder: the list of fuzz programs.

set(QL_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)

function(ql_library target)
  cmake_parse_arguments(A "CORE;EXECUTABLE;NO_UNITY" "" "SOURCES;LIBS;PKG" ${ARGN})
  if(QL_CORE_ONLY AND NOT A_CORE)
    return()
  endif()
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  foreach(pkg IN LISTS A_PKG)
    string(MAKE_C_IDENTIFIER "${pkg}" pkgvar)
    pkg_check_modules(QLPKG_${pkgvar} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${target} PUBLIC PkgConfig::QLPKG_${pkgvar})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QL_ALL_LIBRARIES ${target})
  if(A_CORE)
    set_property(GLOBAL APPEND PROPERTY QL_CORE_LIBRARIES ${target})
  endif()
  if(A_NO_UNITY)
    set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
  endif()
endfunction()

# True when a library every test needs is missing from this build (the
# sanitizer build has the core libraries only).
function(_ql_libs_missing out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^(platform|common|quillane|ombrevane|tools)_" AND NOT TARGET ${lib})
      set(${out} ${lib} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(ql_test name)
  cmake_parse_arguments(A "CORE;GUI;NO_UNITY" "" "SOURCES;LIBS" ${ARGN})
  if(QL_CORE_ONLY AND NOT A_CORE)
    return()
  endif()
  _ql_libs_missing(missing ${A_LIBS})
  if(missing)
    message(STATUS "test ${name} skipped: ${missing} is not part of this build")
    return()
  endif()
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
      QL_TEST_DATA_DIR="${QL_TEST_DATA_DIR}"
      QL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen;QL_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(QL_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY QL_ALL_TESTS ${name})
  if(A_NO_UNITY)
    set_property(TARGET ${name} PROPERTY UNITY_BUILD OFF)
  endif()
endfunction()

function(ql_fuzzer name)
  cmake_parse_arguments(A "" "RUNS" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT A_RUNS)
    message(FATAL_ERROR "ql_fuzzer(${name}): RUNS is required")
  endif()
  _ql_libs_missing(missing ${A_LIBS})
  if(missing)
    message(STATUS "fuzzer ${name} skipped: ${missing} is not part of this build")
    return()
  endif()
  add_library(${name}_harness OBJECT ${A_SOURCES})
  # Object libraries pass their objects on only to what links them directly:
  # programs link the harness and ql_fuzz_support themselves.
  target_link_libraries(${name}_harness PUBLIC ${A_LIBS})
  target_include_directories(${name}_harness PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name}_harness PRIVATE QL_FUZZ_NAME="${name}" ${A_DEFINITIONS})
  set_target_properties(${name}_harness PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  set_property(GLOBAL APPEND PROPERTY QL_ALL_FUZZ_HARNESSES ${name}_harness)
  if(QL_FUZZ)
    add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/libfuzzer_main.cpp)
    target_link_libraries(${name} PRIVATE ${name}_harness ql_fuzz_support)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY QL_ALL_FUZZERS ${name})
    set_property(GLOBAL APPEND PROPERTY QL_FUZZ_MANIFEST "${name}\t${A_RUNS}\t$<TARGET_FILE:${name}>")
  endif()
endfunction()

# --- after every folder -------------------------------------------------------

function(ql_finalize)
  get_property(manifest GLOBAL PROPERTY QL_FUZZ_MANIFEST)
  if(manifest)
    list(JOIN manifest "\n" manifest)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.tsv CONTENT "${manifest}\n")
  endif()
endfunction()
