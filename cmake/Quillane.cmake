# Helpers shared by every folder of the tree.
#
#   ql_library(<target> [CORE] [SOURCES ...] [LIBS ...] [PKG ...])
#     One library per folder. Without SOURCES it takes every *.cpp/*.h of the
#     folder (not recursing). CORE marks headless libraries that the sanitizer
#     and fuzz builds include; other libraries are skipped there. PKG names
#     pkg-config modules to link.
#
#   ql_test(<name> [CORE] [GUI] LIBS ... [SOURCES ...])
#     A GoogleTest program from the *.cpp of the calling folder, registered
#     with CTest as one test. GUI tests run with QT_QPA_PLATFORM=offscreen.
#
#   ql_fuzzer(<name> SOURCES ... LIBS ...)   only in the QL_FUZZ build.

set(QL_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)

function(ql_library target)
  cmake_parse_arguments(A "CORE;EXECUTABLE" "" "SOURCES;LIBS;PKG" ${ARGN})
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
endfunction()

function(ql_test name)
  cmake_parse_arguments(A "CORE;GUI" "" "SOURCES;LIBS" ${ARGN})
  if(QL_CORE_ONLY AND NOT A_CORE)
    return()
  endif()
  foreach(lib IN LISTS A_LIBS)
    if(lib MATCHES "^(platform|common|quillane|ombrevane|tools)_" AND NOT TARGET ${lib})
      message(STATUS "test ${name} skipped: ${lib} is not part of this build")
      return()
    endif()
  endforeach()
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
endfunction()

function(ql_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QL_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY QL_ALL_FUZZERS ${name})
endfunction()
