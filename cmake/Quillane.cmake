# Helpers shared by every folder of the tree.
#
#   ql_library(<target> [CORE] [NO_UNITY] [SUBDIRS ...] [SOURCES ...] [LIBS ...] [PKG ...])
#     One library per folder. Without SOURCES it takes every *.cpp/*.h of the
#     folder and of the role subfolders SUBDIRS names (dialogs/, tools/,
#     commands/...: a big folder split by role stays one library, as its
#     parts use one another). A subfolder that is a layer of its own (a
#     headless core below its windows) has its own CMakeLists.txt instead. CORE marks headless libraries that the sanitizer
#     and fuzz builds include; other libraries are skipped there. PKG names
#     pkg-config modules to link. NO_UNITY keeps the library out of the unity
#     build (see QL_UNITY).
#
#   ql_test(<name> [CORE] [GUI] [WIDGETS] [NO_UNITY] LIBS ... [SOURCES ...])
#     A GoogleTest program from the *.cpp of the calling folder, registered
#     with CTest as one test that runs its cases in a shuffled order (fixed
#     seed, so a failure repeats). GUI tests run with QT_QPA_PLATFORM=offscreen.
#     WIDGETS gives the program the main of tests/support/widgetsmain.cpp,
#     which makes the QApplication that widgets need.
#
#   ql_fuzzer(<name> SOURCES ... LIBS ... [DEFINITIONS ...] [NEW_INPUTS <n>])
#     A fuzz target: its harness is compiled once into an object library that
#     the corpus replay test links in every build; in the QL_FUZZ build it is
#     also a libFuzzer program. `make test` replays its whole corpus and then
#     tries NEW_INPUTS new inputs with a fixed seed (default
#     QL_FUZZ_NEW_INPUTS); long runs are `make test-fuzz`.
#
#   ql_finalize()   once, after every folder: precompiled headers and the
#                   link graph the layering test reads.

set(QL_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)
# New inputs per fuzz target in the fixed-seed run of `make test`: enough to
# catch a reader that breaks on the first mutations of its corpus, small
# enough that the whole run costs a few CPU-minutes.
set(QL_FUZZ_NEW_INPUTS 3000 CACHE STRING "New inputs per fuzz target in the fixed-seed run")
# Seed of the shuffled test order: fixed so that one commit gives one answer;
# change it (or run a test program with --gtest_shuffle alone) to try others.
set(QL_TEST_SHUFFLE_SEED 1729 CACHE STRING "Random seed of the shuffled GoogleTest order")

# Qt needs position-independent code; giving it to every target also keeps
# the compile flags of a kind of target the same, which shared precompiled
# headers need.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Test and fuzz programs are checks, not hot loops: -O0 keeps them fully
# debuggable and compiles them in a third less time than -Og, and they are
# a large part of both builds (the sanitizer build's too). The code under
# test keeps the flags of its build.
set(QL_TEST_COMPILE_OPTIONS "")
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$" OR QL_SANITIZE OR QL_FUZZ OR QL_TSAN)
  set(QL_TEST_COMPILE_OPTIONS -O0)
endif()
# In the fuzz build, libFuzzer steers by the coverage of the code it feeds:
# the libraries and the harnesses. The test programs and the fuzzers' main
# are not fed, so they go without the coverage probes (they keep ASan and
# UBSan), which takes a third off compiling them and speeds up their runs.
if(QL_FUZZ)
  list(APPEND QL_TEST_COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()

function(ql_library target)
  cmake_parse_arguments(A "CORE;EXECUTABLE;NO_UNITY" "" "SUBDIRS;SOURCES;LIBS;PKG" ${ARGN})
  if(QL_CORE_ONLY AND NOT A_CORE)
    return()
  endif()
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    set(globs "")
    foreach(dir IN ITEMS ${CMAKE_CURRENT_SOURCE_DIR} LISTS A_SUBDIRS)
      if(NOT IS_ABSOLUTE ${dir})
        set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      endif()
      list(APPEND globs ${dir}/*.cpp ${dir}/*.h ${dir}/*.c)
    endforeach()
    file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  endif()
  if(NOT srcs)
    # A folder whose first classes are still to come: an empty library, so
    # that what links it already builds.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${target} has no sources yet.\n")
    endif()
    set(srcs ${stub})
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
  cmake_parse_arguments(A "CORE;GUI;WIDGETS;NO_UNITY" "" "SOURCES;LIBS" ${ARGN})
  # Test programs are named after their folder (tests/platform/image/codecs ->
  # test_platform_image_codecs, plus a suffix for a second program there), so
  # `ctest -R platform_image` finds every test of a library.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" expected "test_${folder}")
  if(NOT name STREQUAL expected AND NOT name MATCHES "^${expected}_")
    message(FATAL_ERROR "ql_test(${name}) in tests/${folder}: the name must be ${expected}[_suffix]")
  endif()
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
  if(A_WIDGETS)
    # Compiled once for every such program. Its object comes before the
    # archive of gtest_main, whose main is then not linked.
    if(NOT TARGET ql_widgets_main)
      add_library(ql_widgets_main OBJECT ${CMAKE_SOURCE_DIR}/tests/support/widgetsmain.cpp)
      target_link_libraries(ql_widgets_main PUBLIC Qt6::Widgets GTest::gtest)
      target_include_directories(ql_widgets_main PRIVATE ${CMAKE_SOURCE_DIR})
      target_compile_options(ql_widgets_main PRIVATE ${QL_TEST_COMPILE_OPTIONS})
      set_target_properties(ql_widgets_main PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    endif()
    list(APPEND A_LIBS ql_widgets_main Qt6::Widgets)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE ${QL_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${name} PRIVATE
      QL_TEST_DATA_DIR="${QL_TEST_DATA_DIR}"
      QL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Shuffled so that a test leaning on what another left behind shows up;
  # `make test` also sets GTEST_REPEAT=2, which catches a test that only
  # passes the first time in a process.
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle --gtest_random_seed=${QL_TEST_SHUFFLE_SEED})
  set(env "QT_QPA_PLATFORM=offscreen;QL_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(QL_SCANNER_HOST_PATH)
    list(APPEND env "QL_SCANNER_HOST=${QL_SCANNER_HOST_PATH}")
  endif()
  if(QL_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  if(QL_TSAN)
    # Qt's libraries are not instrumented: the suppressions name what TSan
    # then misreads inside them, never a race of ours.
    list(APPEND env "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp:halt_on_error=1:second_deadlock_stack=1")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY QL_ALL_TESTS ${name})
  if(A_NO_UNITY)
    set_property(TARGET ${name} PROPERTY UNITY_BUILD OFF)
  endif()
endfunction()

function(ql_fuzzer name)
  cmake_parse_arguments(A "" "NEW_INPUTS" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT A_NEW_INPUTS)
    set(A_NEW_INPUTS ${QL_FUZZ_NEW_INPUTS})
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
    target_compile_options(${name} PRIVATE ${QL_TEST_COMPILE_OPTIONS})
    set_property(GLOBAL APPEND PROPERTY QL_ALL_FUZZERS ${name})
    set_property(GLOBAL APPEND PROPERTY QL_FUZZ_MANIFEST "${name}\t${A_NEW_INPUTS}\t$<TARGET_FILE:${name}>")
  endif()
endfunction()

# --- link graph ---------------------------------------------------------------

# Every library `target` links, directly or through others: targets by name,
# plain libraries as written. Generator expressions are looked through (a
# name inside one counts as linked), which errs on the side of reporting.
function(ql_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen OR item STREQUAL "")
      continue()
    endif()
    list(APPEND seen ${item})
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    set(deps "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND deps ${iface})
    endif()
    foreach(dep IN LISTS deps)
      if(dep MATCHES "\\$<")
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+::[A-Za-z0-9_.+-]+|[A-Za-z][A-Za-z0-9_]*_[A-Za-z0-9_]+" names "${dep}")
        foreach(n IN LISTS names)
          if(TARGET ${n})
            list(APPEND queue ${n})
          endif()
        endforeach()
      else()
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# --- precompiled headers ------------------------------------------------------
#
# Parsing the standard library, Qt and GoogleTest headers is most of the
# compile time of a file here, so every target includes a precompiled header
# of the kind it links (QtCore only, QtGui, QtWidgets; tests add GoogleTest).
# Headless libraries never see widget headers. Each kind is compiled once, by
# a small host target, and the targets of that kind reuse it; that needs the
# same compile flags, so targets with flags of their own get their own copy.
option(QL_PCH "Use precompiled headers" ON)
set(QL_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# The headers of a kind (core, gui, widgets) for a role (lib, test).
function(_ql_pch_headers role kind out)
  set(headers "$<$<COMPILE_LANGUAGE:CXX>:${QL_PCH_DIR}/${kind}.h>")
  if(role STREQUAL "test")
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${QL_PCH_DIR}/test.h>")
  endif()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

function(_ql_pch_kind target out)
  ql_link_closure(${target} deps)
  set(kind "")
  if("Qt6::Widgets" IN_LIST deps)
    set(kind widgets)
  elseif("Qt6::Gui" IN_LIST deps)
    set(kind gui)
  elseif("Qt6::Core" IN_LIST deps)
    set(kind core)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# The host target of a kind of precompiled header: `role` is lib (static
# libraries), test (test and fuzz programs, which are position-independent
# executables and include GoogleTest) or prog (the other programs: both
# applications, the tools, the benchmarks).
function(_ql_pch_host role kind out)
  set(host ql_pch_${role}_${kind})
  if(NOT TARGET ${host})
    set(stub ${CMAKE_BINARY_DIR}/ql_pch/${host}.cpp)
    if(NOT EXISTS ${stub})
      set(text "// Compiles the shared precompiled header.\n")
      if(role STREQUAL "prog")
        string(APPEND text "int main() { return 0; }\n")
      endif()
      file(WRITE ${stub} "${text}")
    endif()
    if(kind STREQUAL "core")
      set(qtlib Qt6::Core)
    elseif(kind STREQUAL "gui")
      set(qtlib Qt6::Gui)
    else()
      set(qtlib Qt6::Widgets)
    endif()
    if(role STREQUAL "lib")
      add_library(${host} STATIC ${stub})
      target_link_libraries(${host} PRIVATE ${qtlib})
    elseif(role STREQUAL "prog")
      add_executable(${host} ${stub})
      target_link_libraries(${host} PRIVATE ${qtlib})
    else()
      add_executable(${host} ${stub})
      target_link_libraries(${host} PRIVATE ${qtlib} GTest::gtest GTest::gtest_main)
      target_compile_options(${host} PRIVATE ${QL_TEST_COMPILE_OPTIONS})
    endif()
    _ql_pch_headers(${role} ${kind} headers)
    target_precompile_headers(${host} PRIVATE ${headers})
    set_target_properties(${host} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF EXCLUDE_FROM_ALL ON)
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# Number of C++ files a target compiles itself.
function(_ql_cxx_count target out)
  get_target_property(srcs ${target} SOURCES)
  set(n 0)
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.(cpp|cc|cxx)$")
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# Gives each target of `targets` (in `role`) a precompiled header. Building
# one costs about as much as compiling four files, so a kind only gets one
# when enough files share it; targets with flags of their own (an
# optimisation level, a package's cflags) share nothing and need that many
# files themselves.
function(_ql_use_pch role)
  set(min_files 6)
  foreach(kind core gui widgets)
    set(files_${kind} 0)
    set(shared_${kind} "")
  endforeach()
  foreach(target IN LISTS ARGN)
    _ql_pch_kind(${target} kind)
    if(NOT kind)
      continue()
    endif()
    _ql_cxx_count(${target} files)
    _ql_pch_host(${role} ${kind} host)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(host_options ${host} COMPILE_OPTIONS)
    if("${options}" STREQUAL "${host_options}")
      list(APPEND shared_${kind} ${target})
      math(EXPR files_${kind} "${files_${kind}} + ${files}")
    elseif(files GREATER_EQUAL min_files)
      _ql_pch_headers(${role} ${kind} headers)
      target_precompile_headers(${target} PRIVATE ${headers})
    endif()
  endforeach()
  foreach(kind core gui widgets)
    if(files_${kind} GREATER_EQUAL min_files)
      _ql_pch_host(${role} ${kind} host)
      foreach(target IN LISTS shared_${kind})
        target_precompile_headers(${target} REUSE_FROM ${host})
      endforeach()
    endif()
  endforeach()
endfunction()

# --- moc ----------------------------------------------------------------------
#
# AUTOMOC runs moc on every header that declares a meta-object, and moc reads
# every header it can find through the include path: through Qt's folders
# that is the whole of QtCore, QtGui and QtWidgets again for each header,
# twenty times the work of the header itself, and moc needs none of it: it
# knows Qt's meta-object macros (Q_OBJECT, signals, Q_PROPERTY, Q_ENUM...)
# itself, and a header it cannot find it skips. Our targets run moc through
# a wrapper that keeps only the project's include folders (the source and
# build trees) on its command line: a tenth of the time, and every moc file
# of the tree the same as a run with all folders gives, but for the include
# a Qt base class asks for its own properties (Q_MOC_INCLUDE), which the
# base class's meta-object, compiled into Qt, already has. A class of ours
# whose meta-object names a type its header only declares fails to compile
# and then includes that type's header itself. A header whose meta-object
# would hang on a Qt macro moc does not know (a QT_CONFIG() test around a
# signal, say) needs Qt's folders back here.
# Targets none of whose files declare a meta-object or include moc output
# do without AUTOMOC, which saves its scan and an empty file to compile;
# where it stays, the file that gathers the moc output takes the target's
# precompiled header like the others (it includes the target's headers).
# That choice is made when cmake runs: the first Q_OBJECT of such a target,
# added to a file that already exists, needs a new cmake run (an undefined
# vtable or staticMetaObject when linking says so); a new file brings one.

function(_ql_moc_wrapper out)
  set(wrapper ${CMAKE_BINARY_DIR}/ql_pch/ql-moc)
  get_target_property(moc Qt6::moc LOCATION)
  file(WRITE ${wrapper}.in
       "#!/bin/sh\n"
       "# moc with the project's include folders only (cmake/Quillane.cmake).\n"
       "for arg in \"$@\"; do\n"
       "  shift\n"
       "  case $arg in\n"
       "    -I'${CMAKE_SOURCE_DIR}'|-I'${CMAKE_SOURCE_DIR}'/*|-I'${CMAKE_BINARY_DIR}'|-I'${CMAKE_BINARY_DIR}'/*)\n"
       "      set -- \"$@\" \"$arg\" ;;\n"
       "    -I*) ;;\n"
       "    *) set -- \"$@\" \"$arg\" ;;\n"
       "  esac\n"
       "done\n"
       "exec '${moc}' \"$@\"\n")
  file(COPY_FILE ${wrapper}.in ${wrapper} ONLY_IF_DIFFERENT)
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${out} ${wrapper} PARENT_SCOPE)
endfunction()

# `dir` and every folder added below it.
function(_ql_dirs_below dir out)
  set(dirs ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _ql_dirs_below(${sub} more)
    list(APPEND dirs ${more})
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Every target defined in `dir` and the folders below it.
function(_ql_targets_below dir out)
  _ql_dirs_below(${dir} dirs)
  set(targets "")
  foreach(d IN LISTS dirs)
    get_property(more DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# True when moc has work in `target`: one of its files, or a header in the
# folder of one of them (AUTOMOC looks at headers beside the sources),
# declares a meta-object or includes moc output. A source that does not
# exist yet (generated) counts as work.
function(_ql_needs_moc target out)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  set(files "")
  set(dirs "")
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx|c|h|hpp|hxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${src_dir} OUTPUT_VARIABLE src)
    if(NOT EXISTS ${src})
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    list(APPEND files ${src})
    cmake_path(GET src PARENT_PATH dir)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB headers ${dir}/*.h ${dir}/*.hpp ${dir}/*.hxx)
    list(APPEND files ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    file(STRINGS ${file} hit LIMIT_COUNT 1
         REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#[ \t]*include[ \t]*[\"<](.*/)?(moc_[^/]*|[^/]*\\.moc)[\">]")
    if(hit)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_ql_setup_moc)
  _ql_moc_wrapper(wrapper)
  _ql_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    _ql_needs_moc(${target} needed)
    if(needed)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${wrapper})
    else()
      set_property(TARGET ${target} PROPERTY AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# --- after every folder -------------------------------------------------------

function(ql_finalize)
  get_property(libs GLOBAL PROPERTY QL_ALL_LIBRARIES)
  get_property(core_libs GLOBAL PROPERTY QL_CORE_LIBRARIES)
  get_property(tests GLOBAL PROPERTY QL_ALL_TESTS)
  get_property(harnesses GLOBAL PROPERTY QL_ALL_FUZZ_HARNESSES)
  get_property(fuzzers GLOBAL PROPERTY QL_ALL_FUZZERS)

  foreach(t IN LISTS QL_NO_UNITY_TARGETS)
    if(TARGET ${t})
      set_property(TARGET ${t} PROPERTY UNITY_BUILD OFF)
    endif()
  endforeach()
  if(QL_NO_UNITY_FILES)
    # Source properties belong to a folder: set it in every one, as the
    # target that compiles a file may be defined elsewhere.
    _ql_dirs_below(${CMAKE_SOURCE_DIR} dirs)
    list(TRANSFORM QL_NO_UNITY_FILES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE files)
    set_property(SOURCE ${files} DIRECTORY ${dirs} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  endif()

  _ql_setup_moc()

  if(QL_PCH)
    # Harnesses are object libraries: position-independent like the
    # libraries, so they take the library kind.
    # The test helpers' library and the main of the widget tests are
    # compiled like a library and like a test program: they take those
    # headers rather than parse Qt and GoogleTest on their own.
    set(test_libs "")
    if(TARGET test_support)
      list(APPEND test_libs test_support)
    endif()
    set(test_objects "")
    if(TARGET ql_widgets_main)
      list(APPEND test_objects ql_widgets_main)
    endif()
    _ql_use_pch(lib ${libs} ${harnesses} ${test_libs})
    _ql_use_pch(test ${tests} ${fuzzers} ${test_objects})
    _ql_targets_below(${CMAKE_SOURCE_DIR} targets)
    set(programs "")
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE" AND NOT target MATCHES "^ql_pch_"
         AND NOT target IN_LIST tests AND NOT target IN_LIST fuzzers)
        list(APPEND programs ${target})
      endif()
    endforeach()
    _ql_use_pch(prog ${programs})
  endif()

  # The layering test reads what every core library links.
  set(graph "")
  foreach(t IN LISTS core_libs)
    ql_link_closure(${t} deps)
    list(JOIN deps "," deps)
    string(APPEND graph "${t}=${deps}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/ql-core-links.txt "${graph}")
  # ... and what the editor and the page layout link, which sit side by side.
  set(graph "")
  foreach(t IN ITEMS quillane_editor quillane_layout)
    if(TARGET ${t})
      ql_link_closure(${t} deps)
      list(JOIN deps "," deps)
      string(APPEND graph "${t}=${deps}\n")
    endif()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/ql-links.txt "${graph}")

  get_property(manifest GLOBAL PROPERTY QL_FUZZ_MANIFEST)
  if(manifest)
    list(JOIN manifest "\n" manifest)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.tsv CONTENT "${manifest}\n")
  endif()
endfunction()
